#pragma once
// The two tile games' screens on the started engine, with their board and panel layouts written
// by the test: the board rectangle of the game's own layouts, pieces and objects as plain
// images, the menu button on the panel.
#include <string>

#include "tests/minigames/minigame_screen_fixture.h"

class TileScreenTest : public MiniGameScreenTest {
 protected:
  static constexpr const char* kBoardConstants =
      "<Constant ID=\"RECT_TILEGRID_DIMENSIONS\" Type=\"RECT\" Left=\"106\" Top=\"66\" "
      "Right=\"694\" Bottom=\"402\"/>\n"
      "<Constant ID=\"POINT_PAINTING_OFFSET\" Type=\"POINT\" x=\"0\" y=\"0\"/>\n";

  // extra: more of the board's layout (constants, sounds).
  void WriteMatch3Layouts(const std::string& extra) {
    std::string board = kBoardConstants + extra;
    const char* pieces[8] = {"IMG_TILE_M3_1",     "IMG_TILE_M3_2",   "IMG_TILE_M3_3",
                             "IMG_TILE_M3_4",     "IMG_TILE_M3_5",   "IMG_TILE_M3_6",
                             "IMG_TILE_M3_HORIZ", "IMG_TILE_M3_4WAY"};
    for (int k = 0; k < 8; ++k) {
      WriteImage("Data/Test/piece" + std::to_string(k) + ".tga", 136, k < 6 ? 182 : 228);
      board += std::string("<Image ID=\"") + pieces[k] + "\" Src=\"Test\\piece" +
               std::to_string(k) + ".tga\"/>\n";
    }
    Write("Data\\GameBoardMatch3.xml", board);
    Write("Data\\GameBoardMatch3Bottom.xml", ButtonXml("BTN_MENU_PAUSE", 686, 526));
    Write("Data\\GameNoMoreMovesLost.xml", ButtonXml("BTN_OK", 350, 300));
  }

  void WriteMatch70Layouts(const std::string& extra) {
    std::string board = kBoardConstants + extra +
                        "<Constant ID=\"POINT_MATCH_TILE\" Type=\"POINT\" x=\"300\" y=\"450\"/>\n";
    for (int k = 0; k < 5; ++k) {
      WriteImage("Data/Test/objects" + std::to_string(k) + ".tga", 359, 359);
      board += "<Image ID=\"IMG_TILE_MATCH_" + std::to_string(k + 1) + "\" Src=\"Test\\objects" +
               std::to_string(k) + ".tga\"/>\n";
    }
    Write("Data\\GameBoardMatch70.xml", board);
    Write("Data\\GameBoardMatch70Bottom.xml", ButtonXml("BTN_MENU_PAUSE", 686, 526));
    Write("Data\\GameStrikesLost.xml", ButtonXml("BTN_OK", 350, 300));
  }
};
