#pragma once
// A library above platform/ that includes SDL: the include-direction check must refuse it.
#include <SDL.h>
