#pragma once
// The art of the demo's widget, text, effects and sound screens, drawn in code at build time by
// make_demo_images: button and check-box strips, slider parts, list icons and scroll buttons,
// panels, a tooltip, a link, a medal, sparkles and two sprite sheets. Strips keep the engine's
// 2-pixel gutters between frames.
#include <cstdint>
#include <string>
#include <vector>

struct DemoArtImage {
  std::string name;  // the file name in Data/Demo
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // R, G, B, A, top row first
};

std::vector<DemoArtImage> DrawDemoArt();
