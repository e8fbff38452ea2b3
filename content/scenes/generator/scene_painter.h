#pragma once
// Paints a location's background from its description: a room (walls with a pattern, a
// wainscot, a floor in perspective, and furniture) or an outdoor place (sky, hills, water,
// ground, trees, houses, ...), under the scene's soft light.
//
// Palette keys, with defaults: wall wall2 trim floor floor2 wood cloth (rooms); sky sky2 sun
// hill hill2 ground ground2 water leaf roof stone (outdoors); light shade (both).
//
// Room features: window X Y W H; shelf X Y W; table X Y W H; fireplace X Y W H; door X Y W H;
// rug CX CY RX RY; painting X Y W H; cabinet X Y W H; barrel X Y R; counter X Y W H;
// lamp X Y; column X Y W H; beam Y (a ceiling beam).
// Outdoor features: sun X Y R; moon X Y R; cloud X Y W; hills Y AMPLITUDE DEPTH(0-1);
// water Y; ground Y; tree X Y S; pine X Y S; house X Y W H; tower X Y W H; lighthouse X Y W H;
// pier X Y W; boat X Y S; stall X Y W H; tent X Y W H; fence X Y W; path X Y W; rock X Y S;
// bush X Y S; bridge X Y W H; flowers X Y W H N.
// Both: glow X Y R (a warm light); prop NAME X Y SIZE (a picture painted in).
#include <memory>

#include "content/art/canvas.h"
#include "content/scenes/generator/scene_description.h"

std::unique_ptr<Canvas> PaintBackground(const SceneDescription& scene, const Catalogue& catalogue,
                                        int width, int height);
