#pragma once
// A lower library that reaches up: the include-direction check must refuse it.
#include "graphics/image.h"
