// The dialogs' sheets in three sizes and the fields drawn behind their lists.
#include "content/art/art_screens.h"
#include "content/art/style.h"

std::vector<ArtImage> DialogsArt() {
  return {
      {"dialog_small.png", [] { return style::DialogPanel(452, 262, 46); }},
      {"dialog_medium.png", [] { return style::DialogPanel(492, 322, 46); }},
      {"dialog_large.png", [] { return style::DialogPanel(572, 452, 46); }},
      {"list_players.png", [] { return style::Field(322, 250); }},
      {"list_scores.png", [] { return style::Field(390, 290); }},
  };
}
