// The controls every screen shares: wooden buttons, check boxes, slider parts, fields, scroll
// arrows, and the six player characters (the choice dialog's radio buttons and the list icons).
#include "content/art/art_screens.h"
#include "content/art/style.h"

const Character kCharacters[6] = {
    {0x1F475, 0xC8506A, "Grandmother"}, {0x1F474, 0x3C7FB0, "Grandfather"},
    {0x1F469, 0xD98A2E, "Mother"},      {0x1F468, 0x4E9A4A, "Father"},
    {0x1F467, 0x9A5CC0, "Daughter"},    {0x1F415, 0x2E9A94, "Dog"},
};

namespace {

// A radio button of the character dialog: not chosen, chosen.
std::unique_ptr<Canvas> CharacterChoice(int index) {
  const int size = 104;
  auto c = std::make_unique<Canvas>(style::StripWidth(2, size), size);
  for (int i = 0; i < 2; ++i) {
    style::Medallion(c->cr(), style::FrameLeft(i, size) + size / 2.0, size / 2.0 - 2, 40,
                     Hex(kCharacters[index].colour), kCharacters[index].emoji, i == 1);
  }
  return c;
}

// The six characters as small list icons.
std::unique_ptr<Canvas> CharacterIcons() {
  const int size = 28;
  auto c = std::make_unique<Canvas>(style::StripWidth(6, size), size);
  for (int i = 0; i < 6; ++i) {
    style::Medallion(c->cr(), style::FrameLeft(i, size) + size / 2.0, size / 2.0 - 0.5, 12.5,
                     Hex(kCharacters[i].colour), kCharacters[i].emoji, false);
  }
  return c;
}

}  // namespace

std::vector<ArtImage> ControlsArt() {
  std::vector<ArtImage> list = {
      {"button.png", [] { return style::ButtonStrip(160, 44); }},
      {"button_menu.png", [] { return style::ButtonStrip(236, 54); }},
      {"checkbox.png", [] { return style::CheckBoxStrip(26); }},
      {"slider_thumb.png", [] { return style::SliderThumbStrip(22, 30); }},
      {"slider_track.png", [] { return style::SliderTrack(246, 12); }},
      {"field_name.png", [] { return style::Field(300, 36); }},
      {"arrow_up.png", [] { return style::ArrowStrip(26, true); }},
      {"arrow_down.png", [] { return style::ArrowStrip(26, false); }},
      {"characters_small.png", CharacterIcons},
  };
  for (int i = 0; i < 6; ++i) {
    list.push_back(
        {"character_" + std::to_string(i + 1) + ".png", [i] { return CharacterChoice(i); }});
  }
  return list;
}
