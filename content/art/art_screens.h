#pragma once
// Every screen's list of images. A screen's images are drawn by one run of make_art, so the
// build draws screens in parallel and redraws only when the generator changes. To add art, add
// an entry to a screen's list, or a new list and its name in kArtScreens and CMakeLists.txt.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/canvas.h"

struct ArtImage {
  std::string file;  // written as PNG, or JPEG for ".jpg", or 24-bit BMP for ".bmp"
  std::function<std::unique_ptr<Canvas>()> draw;
  bool grey = false;  // a one-channel PNG of the picture's red (masks)
};

struct ArtScreen {
  const char* name;
  std::vector<ArtImage> (*images)();
};

std::vector<ArtImage> SplashArt();     // the executable's splash resources
std::vector<ArtImage> ControlsArt();   // buttons, check boxes, sliders, fields, characters
std::vector<ArtImage> MainMenuArt();   // the main menu's painting and its board
std::vector<ArtImage> DialogsArt();    // dialog panels and their pictures
std::vector<ArtImage> LevelArt();      // the level screens: HUD, object list, coins
std::vector<ArtImage> MiniGamesArt();  // the tile games' pieces, wood, arrows and panels
std::vector<ArtImage> MapArt();        // the map, its tokens, ring, footprints and sparkles
std::vector<ArtImage> RewardArt();     // the postcard, its stamps and the win screen
std::vector<ArtImage> PuzzlesArt();    // memory's cards and the jigsaw's piece shapes

// The six player characters: a person or an animal on a medallion of its own colour.
struct Character {
  uint32_t emoji;
  uint32_t colour;
  const char* name;
};
extern const Character kCharacters[6];
