// The dialogs' sheets in three sizes and the tile games' hint sheet, the fields drawn behind their
// lists, and the emblems that sit on the left end of their title bars.
#include "content/art/art_screens.h"
#include "content/art/style.h"

namespace {

// A small medallion for a title bar.
std::unique_ptr<Canvas> Emblem(uint32_t emoji, uint32_t colour) {
  auto c = std::make_unique<Canvas>(64, 64);
  style::Medallion(c->cr(), 31, 30, 27, Hex(colour), emoji, false);
  return c;
}

}  // namespace

std::vector<ArtImage> DialogsArt() {
  return {
      {"dialog_small.png", [] { return style::DialogPanel(452, 262, 46); }},
      // The tile games' hints: low enough to sit over the lower rows alone, and above row 4 when
      // moved up, so the piece a hint is about stays in sight.
      {"hint_sheet.png", [] { return style::DialogPanel(452, 212, 46); }},
      {"dialog_medium.png", [] { return style::DialogPanel(492, 322, 46); }},
      {"dialog_large.png", [] { return style::DialogPanel(572, 452, 46); }},
      {"list_players.png", [] { return style::Field(322, 250); }},
      {"list_scores.png", [] { return style::Field(390, 290); }},
      {"emblem_trophy.png", [] { return Emblem(0x1F3C6, 0x8E2E1E); }},
      {"emblem_players.png", [] { return Emblem(0x1F465, 0x2E7378); }},
      {"emblem_options.png", [] { return Emblem(0x2699, 0x4E6A8A); }},
      {"emblem_question.png", [] { return Emblem(0x2753, 0x6A4A8A); }},
      {"emblem_letter.png", [] { return Emblem(0x1F4DC, 0x4E7A3A); }},
      {"emblem_quill.png", [] { return Emblem(0x2712, 0xB07A2E); }},
      {"emblem_hourglass.png", [] { return Emblem(0x23F3, 0x2E7378); }},
  };
}
