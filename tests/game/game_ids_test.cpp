// The game's id table against the table of ranges it was made from: every name with its
// number, nothing more, nothing twice, and the registry as a start-up leaves it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/id_registry.h"
#include "game/game_ids.h"

namespace {

// Numbers first to last, names in number order; "X1 to X12" runs a numbered series. Two ranges
// are made by rule (empty name lists here) and expanded below.
struct IdRange {
  // Both ends are inclusive, so a range holds last - first + 1 names: 301 to 305 is five.
  int first;
  int last;
  // Separated by commas, and a name's place sets its number, so a name put in or left out shifts
  // all that follow it in the range. Numbers in brackets, as in "(376-387)", are for the reader;
  // ExpandNames cuts them off.
  const char* names;
};

// Neighbouring string literals are joined into one, so a piece that goes on in the next line must
// end with its comma or, inside a series, with the space after "to". Numbers that fall between two
// ranges are meant to stay free; the second test lists them as gaps.
const IdRange kRanges[] = {
    {203, 203, "MUSIC_MAINMENU"},
    {301, 305, "BTN_CONTINUE, BTN_CLOSE, BTN_MENU_PAUSE, BTN_LEFTARROW, BTN_RIGHTARROW"},
    {307, 314,
     "BTN_OPTIONS, BTN_QUIT, BTN_MAIN_CHANGE_NAME, BTN_MAIN_PLAY, TEXT_WELCOME_PLAYER, "
     "STRING_WELCOME_PLAYER, NEW_PLAYER_NAME, RADIO_BUTTON_FAMILY"},
    {316, 321,
     "LISTBOX_USER, GRP_NEWPLAYER_TEXT, BTN_NEW, BTN_DELETE, USERLIST_DELETE_TITLE, "
     "USERLIST_DELETE"},
    {322, 331,
     "SLIDER_MUSIC, SLIDER_SOUND, CHECKBOX_FULLSCREEN, CHECKBOX_WIDESCREEN, "
     "CHECKBOX_3DACCELERATION, CHECKBOX_RELAXEDMODE, OPTIONS_3DACCEL_ERROR_TITLE, "
     "OPTIONS_3DACCEL_ERROR, OPTIONS_3DACCEL_WARNING_TITLE, OPTIONS_3DACCEL_WARNING"},
    {332, 336, "IMG_TOKENS_SMALL, IMG_TOKENS_LARGE, IMG_MAIN_MAP, IMG_MAP_RING, IMG_MAP_RING_MASK"},
    {338, 358,
     "PTARRAY_LOCATIONS, RECT_LOCATION_RING_MASK, PARTICLE_FOOTSTEPS, STRING_MAP_LOCATIONS, "
     "ANIEFFECT_MAP_LOCATION, ANIEFFECT_CONTINUE, ANIEFFECT_MAP_LOCATION_NAME, PARTICLE_LOCATION, "
     "ANIEFFECT_MAP_WINTOKEN, PARTICLE_WINTOKEN, ANIEFFECT_CONGRATULATIONS_GLOW, "
     "ANIEFFECT_CONGRATULATIONS, ANIEFFECT_ROUND_COMPLETE_GLOW, ANIEFFECT_ROUND_COMPLETE, "
     "ANIEFFECT_MAP_GLOW, STRING_MAP_CONTINUE, ANIEFFECT_MAP_COMPLETED, PARTICLE_MAP_QUESTION, "
     "INTARRAY_WIN_CENTERS, POINT_MAP_ALT_CONTINUE, ANIEFFECT_MAP_CONTINUE_GLOW"},
    {359, 372,
     "TEXT_ROUND, TEXT_TIME_TITLE, TEXT_TIME, STRING_TIME_RELAXED, TEXT_SCORE, ANI_QUICK_BONUS, "
     "RECT_QUICK_BONUS, BTN_HINT, BTN_FF, BTN_TIME2, BTN_TIME5, PARTICLE_HINT, "
     "PARTICLE_MISSED_CLICK, PARTICLE_FASTFORWARD"},
    {374, 399,
     "IMG_FOUND_LINE, FONT_BEIGE_BOTTOM, TEXT_OBJECT1 to TEXT_OBJECT12 (376-387), LINE_OBJECT1 to "
     "LINE_OBJECT12 (388-399)"},
    {400, 420,
     "ANI_HINT, IMG_WIN_CIRCLE, IMG_WIN_CHARACTERS, ANI_FINISHED, ANI_FINISHED_IMAGE, "
     "ANI_FINISHED_MINI, PT_PUZZLE_FINISHED_MINI, ANI_BONUS_TITLE, STRING_UNUSED_COIN_BONUS, "
     "ANI_BONUS_SCORE, PARTICLE_TIME_BONUS, ANI_BONUS_COIN, POINT_WIN_CHARACTER, "
     "POINTARRAY_WIN_SMILE, PARTICLE_COIN_GLINT, IMG_WIN_SMILE_1 to IMG_WIN_SMILE_6 (415-420)"},
    {423, 431,
     "BTN_MAINMENU, BTN_INSTRUCTIONS, BTN_HIGHSCORES, STRING_QUIT_CONFIRM_TITLE, "
     "STRING_QUIT_CONFIRM, STRING_EXIT_CONFIRM_TITLE, STRING_EXIT_CONFIRM, SLIDER_SOUND_VOLUME, "
     "SLIDER_MUSIC_VOLUME"},
    {434, 445,
     "RECT_HINT_CLICK, BTN_OK, BTN_CANCEL, BTN_YES, BTN_NO, TEXT_TITLE, TEXT_MESSAGE, "
     "POINT_SCENE_DIMENSIONS, RECT_SCENE_HINT_VISIBLE, BONUS_COIN, BONUS_COINS_SMALL, "
     "BONUS_COINS_LARGE"},
    {449, 452, "PARTICLE_OBJECT_FOUND, PARTICLE_SCORE_MOVE, PARTICLE_SCORE_ADD, FONT_WHITE_TOP"},
    {453, 472, ""},
    {473, 475, "IMG_PUZZLE_HINT_GLOW, GRP_PUZZLE_HINTFIRST_A, GRP_PUZZLE_HINTFIRST_B"},
    {477, 480,
     "IMG_PUZZLE_PIECES_MASK, IMG_PUZZLE_PIECES_OVERLAY, IMG_PUZZLE_PIECES_SHADOW1, "
     "IMG_PUZZLE_PIECES_SHADOW2"},
    {481, 534, ""},
    {535, 545,
     "RECT_PUZZLE_BOUNDS, POINT_SHADOW_OFFSET, POINT_PUZZLE_SOLUTION_ORIGIN, "
     "INT_PUZZLE_CORRECT_MARGIN, POINTARRAY_POSITIONS_RIGHT, POINTARRAY_POSITIONS_LEFT, "
     "PARTICLE_PUZZLE_LOCKED, GRP_MINIGAME_GOAL, POINT_HINT_M_UPPER, ANI_WOOD_WOBBLE, "
     "IMG_WOODEN_WOBBLE"},
    {546, 557,
     "PARTICLE_EXPLODE_TILE, PARTICLE_EXPLODE_TILE_2, PARTICLE_EXPLODE_TILE_3, IMG_TILE_M3_1 to "
     "IMG_TILE_M3_6 (549-554), IMG_TILE_M3_HORIZ, IMG_TILE_M3_4WAY, IMG_ANI_BONUS_ARROWS"},
    {562, 579,
     "PARTICLE_RED_ARROW_1 to PARTICLE_RED_ARROW_4 (562-565), PARTICLE_BLUE_ARROW_1, "
     "PARTICLE_BLUE_ARROW_2, RECT_TILEGRID_DIMENSIONS, POINT_PAINTING_OFFSET, POINT_MATCH_TILE, "
     "IMG_TILE_GRID, IMG_TILE_FACE, IMG_TILE_GRID_AREA, IMG_TILE_ANI, IMG_TILE_MATCH_1 to "
     "IMG_TILE_MATCH_5 (575-579)"},
    {581, 581, "GRP_TILE_MATCHBOX"},
    {583, 591,
     "IMG_STRIKE_BACKGROUND, IMG_STRIKE_CHECK, ANI_STRIKE_ADD, POINT_STRIKE_BACKGROUND, "
     "POINTARRAY_STRIKE_CHECKS, IMG_MEMORY_GRID, IMG_MEMORY_SPIN, IMG_MEMORY_BACKFACE, "
     "GRP_MINIGAME_HINT"},
    {592, 601,
     "FONT_POSTCARD_LOCATION, FONT_POSTCARD_WRITING, STRING_POSTCARDS, IMG_POSTCARD, "
     "IMG_POSTCARD_CHARACTER, BTN_POSTCARD_CONTINUE, POINT_POSTCARD_USER_NAME, "
     "STRING_POSTCARD_FIRST_BUTTON, IMAGE_SMALL_CHAR_CIRCLES, SMALL_CHAR_OFFSET"},
    {602, 621,
     "SUMMARY_TITLE_1 to SUMMARY_TITLE_7 (602-608), SUMMARY_TITLE_BEST_POINTS, "
     "SUMMARY_TITLE_BEST_TIME, SUMMARY_POINTS, SUMMARY_QUICK_FIND_BONUS, SUMMARY_TIME_BONUS, "
     "SUMMARY_UNUSED_COINS_BONUS, SUMMARY_TOTAL_POINTS, SUMMARY_BEST_POINTS, SUMMARY_YOUR_TIME, "
     "SUMMARY_BEST_TIME, SUMMARY_NEW_TOTAL, STRING_BEST_POINTS, STRING_BEST_TIME"},
    {622, 659,
     "IDR_OGG_WOOD_BREAK, IDR_OGG_M3_BONUS_OBJECT, IDR_OGG_M3_BONUS_GRANTED, "
     "IDR_OGG_MINIGAME_MATCH, IDR_OGG_MINIGAME_TILE_LAND, IDR_OGG_MINIGAME_TILE_SPIN, "
     "IDR_OGG_BAD_CLICK, IDR_OGG_TEXT_FLYOFF, IDR_OGG_COIN_FOUND, IDR_OGG_COIN_BONUS_TITLE, "
     "IDR_OGG_COIN_BONUS_COUNT, IDR_OGG_COIN_BONUS_REPLACE, IDR_OGG_FINISH_FLOURISH, "
     "IDR_OGG_TIME_BONUS_TITLE, IDR_OGG_TIME_BONUS_COUNTER, IDR_OGG_OBJECTNAME_FADEIN, "
     "IDR_OGG_SUMMARY_FLOURISH, IDR_OGG_SHOW_OBJECT, IDR_OGG_TIME_WARNING, IDR_OGG_GAME_LOST, "
     "IDR_OGG_HINT_POPUP, IDR_OGG_MORE_TIME, IDR_OGG_LESS_TIME, IDR_OGG_FOUND_OBJECT, "
     "IDR_OGG_SCORE_ADD, IDR_OGG_QUICKFIND_BONUS, IDR_OGG_POSTCARD_ZOOM, IDR_OGG_PAINTING_REVEAL, "
     "IDR_OGG_PUZZLE_DRAG, IDR_OGG_PUZZLE_DROP, IDR_OGG_PUZZLE_DROP_CORRECT, "
     "IDR_OGG_LOCATION_ZOOM, IDR_OGG_LOCATION_SHRINK, IDR_OGG_MEMENTO_ZOOM, "
     "IDR_OGG_MEMENTO_REWARD, IDR_OGG_FOOTSTEPS, IDR_OGG_CONTINUE_FADEIN, "
     "IDR_OGG_PAINTING_NAME_DROP"},
    {660, 668, "MUSIC_1 to MUSIC_9"},
    {669, 672, "ENV_BIG_INDOOR, ENV_OUTSIDE_NATURE, ENV_OUTSIDE_URBAN, ENV_RESTAURANT"},
    {673, 695,
     "IDR_OGG_BI_CONSERVATORY, IDR_OGG_BI_PRISONDOOR_1, IDR_OGG_BI_PRISONDOOR_2, "
     "IDR_OGG_BI_PRISONDOOR_3, IDR_OGG_BI_PRISON_FOOTSTEPS, IDR_OGG_BI_FOOTSTEPS, "
     "IDR_OGG_ON_SEAGULLS_1, IDR_OGG_ON_SEAGULLS_2, IDR_OGG_ON_SONGBIRDS_1, "
     "IDR_OGG_ON_SONGBIRDS_2, IDR_OGG_ON_WAVES_BREAK_1, IDR_OGG_ON_WAVES_BREAK_2, "
     "IDR_OGG_OU_FOOTSTEPS, IDR_OGG_OU_GLASSTINK_1, IDR_OGG_OU_GLASSTINK_2, IDR_OGG_OU_HORNS_1, "
     "IDR_OGG_OU_HORNS_2, IDR_OGG_OU_ICE, IDR_OGG_OU_POURING, IDR_OGG_RE_DISHES_1, "
     "IDR_OGG_RE_DISHES_2, IDR_OGG_RE_DISHES_3, IDR_OGG_RE_DISHES_4"},
    {696, 698, "ANIEFFECT_WIN_CONGRATULATIONS, ANIEFFECT_WIN_SCORE, ANIEFFECT_COMINGSOON"},
};

// Returns the names of one range in number order, so that index i belongs to the number first + i.
// The two ranges made by rule are recognised by their first number; the others are cut at the
// commas, and each series is written out in full.
std::vector<std::string> ExpandNames(const IdRange& range) {
  std::vector<std::string> names;
  // Tied to the row of kRanges that starts at 453: if that row moves, this number must move with
  // it. The twenty codes fill 453 to 472, TOR being 453 and YAR 472, so their order matters.
  if (range.first == 453) {
    for (const char* code :
         {"TOR", "VEK", "PIL", "RUD", "MOX", "OMB", "DRE", "KEL", "NAM", "QUI",
          "ZOR", "WYN", "FEL", "TAK", "HUV", "GAL", "BRY", "EDO", "IVA", "YAR"}) {
      names.push_back(std::string("IMG_PUZZLE_") + code);
    }
    return names;
  }
  // The nesting sets the numbers: 3 blocks of 9 places with 2 shapes each make 54 names, 481 to
  // 534. A block takes 18 numbers, so MASK_ starts at 481, OVERLAY_ at 499 and SHADOW_ at 517, and
  // the knob of a place comes directly before its hole.
  if (range.first == 481) {
    for (const char* block : {"MASK_", "OVERLAY_", "SHADOW_"}) {
      for (const char* place : {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "TOPSIDE",
                                "BOTTOMSIDE", "LEFTSIDE", "RIGHTSIDE", "MIDDLE"}) {
        names.push_back(std::string(block) + place + "_KNOB");
        names.push_back(std::string(block) + place + "_HOLE");
      }
    }
    return names;
  }
  std::stringstream items(range.names);
  std::string item;
  while (std::getline(items, item, ',')) {
    // Every item but the first still carries the space that followed its comma. front() needs a
    // non-empty item, so two commas must not stand side by side in the table.
    if (item.front() == ' ') item.erase(0, 1);
    // The spaces on both sides are part of the search, so a name that merely contains these
    // letters isn't taken for a series.
    const size_t to = item.find(" to ");
    if (to == std::string::npos) {
      names.push_back(item);
      continue;
    }
    // "TEXT_OBJECT1 to TEXT_OBJECT12 (376-387)": the prefix, then the first and last numbers.
    const std::string from = item.substr(0, to);
    std::string until = item.substr(to + 4);
    // Drops a bracketed note such as " (376-387)". For "MUSIC_9" there is no space, find returns
    // npos and the whole text is kept.
    until = until.substr(0, until.find(' '));
    // Only the digits at the very end are the counter. "IMG_TILE_M3_1" keeps the 3 in its middle
    // and yields the prefix "IMG_TILE_M3_".
    size_t digits = from.size();
    while (digits > 0 && isdigit(static_cast<unsigned char>(from[digits - 1]))) --digits;
    const std::string prefix = from.substr(0, digits);
    const int a = std::stoi(from.substr(digits));
    // Relies on both ends of a series having the same prefix, since its length is cut from the
    // second name: "TEXT_OBJECT12" less 11 letters leaves 12. std::stoi throws if no digits are
    // left.
    const int b = std::stoi(until.substr(prefix.size()));
    // The numbers are written without leading zeros, and the last one is included: 1 to 12 gives
    // twelve names.
    for (int i = a; i <= b; ++i) names.push_back(prefix + std::to_string(i));
  }
  return names;
}

// Turns the ranges into the map from name to number that the registry is compared with. It checks
// the table on the way, using EXPECT because gtest's ASSERT macros can't be used in a function
// that returns a value.
std::map<std::string, int> ExpectedIds() {
  std::map<std::string, int> ids;
  for (const IdRange& range : kRanges) {
    const std::vector<std::string> names = ExpandNames(range);
    // Catches a forgotten or extra name, which would shift the numbers after it. For 374 to 399
    // that is 2 single names and two series of 12, which makes 26. The range's first number is
    // printed to find the row.
    EXPECT_EQ(static_cast<int>(names.size()), range.last - range.first + 1) << range.first;
    for (size_t i = 0; i < names.size(); ++i) {
      // emplace leaves an existing entry as it is and returns false in second, so a name listed
      // twice is reported instead of silently replacing the earlier number.
      EXPECT_TRUE(ids.emplace(names[i], range.first + static_cast<int>(i)).second) << names[i];
    }
  }
  return ids;
}

// Gives each test a registry filled as at start-up. The registry and the registrar are reached
// through static and free functions, not through an object of the test, so both ends of a test
// have to put them back.
class GameIdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names left by earlier tests in the same process would break the exact map comparison, so the
    // registry is emptied first. RegisterGameIds is not called here but handed over, and that has
    // to happen before RegisterEngineIds runs.
    IdRegistry::Reset();
    SetGameIdRegistrar(RegisterGameIds);
    RegisterEngineIds();
  }
  void TearDown() override {
    // The registrar goes too, or a later test that registers the engine's ids would still have the
    // game's function set.
    SetGameIdRegistrar(nullptr);
    IdRegistry::Reset();
  }
};

}  // namespace

TEST_F(GameIdsTest, EveryNameOfTheTableIsRegisteredWithItsNumberAndNothingElse) {
  const std::map<std::string, int> expected = ExpectedIds();
  // The span from 203 to 698 has 496 numbers and 115 of them are gaps, which leaves 381. A wrong
  // total ends the test here, as the comparisons below would only repeat the same mistake.
  ASSERT_EQ(expected.size(), 381u);
  // Checked one by one so that a failure names the id; comparing the maps alone would print them
  // whole.
  for (const auto& [name, id] : expected) EXPECT_EQ(IdRegistry::Find(name.c_str()), id) << name;

  // A copy, so the engine's two names can be taken out without touching the registry itself.
  std::map<std::string, int> game = IdRegistry::GetMap();
  game.erase("IDR_WAVE_BUTTON_CLICK");
  game.erase("IDS_3DHARDWARE_CONFIRM");
  // Equality works both ways: it also fails on a registered name that the ranges don't list.
  EXPECT_EQ(game, expected);
  // Erasing a missing name goes unnoticed, so this size, 381 and the engine's 2, shows that both
  // were really there.
  EXPECT_EQ(IdRegistry::GetMap().size(), 383u);
}

// Walks kGameIdTable itself, where two names with one number can be seen directly, then proves
// that the range is fully accounted for by names and gaps.
TEST_F(GameIdsTest, NumbersAreUniqueWithinTheGameRangeAndClearOfTheEnginesAndTheGaps) {
  std::set<int> numbers;
  for (const GameIdEntry& entry : kGameIdTable) {
    // insert returns false in second when the number is already in the set, and the message gives
    // the later of the two names.
    EXPECT_TRUE(numbers.insert(entry.id).second) << entry.name;
    EXPECT_GE(entry.id, 203);
    EXPECT_LE(entry.id, 698);
  }
  EXPECT_EQ(numbers.size(), 381u);
  EXPECT_EQ(IdRegistry::Find("IDR_WAVE_BUTTON_CLICK"), IdRegistry::kButtonClickSoundId);
  EXPECT_EQ(IdRegistry::Find("IDS_3DHARDWARE_CONFIRM"), IdRegistry::kHardwareConfirmId);
  // The numbers the code keeps for itself (logo, messages, effects) are never registered.
  std::vector<int> gaps = {306, 315, 337, 373, 421, 422, 432, 433, 446, 447, 448, 476, 580, 582};
  // These 97 numbers, the 4 added by the next loop and the 14 listed singly make the 115 gaps.
  for (int n = 204; n <= 300; ++n) gaps.push_back(n);
  for (int n = 558; n <= 561; ++n) gaps.push_back(n);
  for (int gap : gaps) EXPECT_EQ(numbers.count(gap), 0u) << gap;
  // Closes the count: 381 names and 115 gaps are 496, the size of the whole range. As the two
  // don't overlap, a number that is neither a name nor a listed gap would make the sum fall short.
  EXPECT_EQ(numbers.size() + gaps.size(), static_cast<size_t>(698 - 203 + 1));
}

// The same number has to come out by two ways, as a constant in ids:: and by name from the
// registry. BTN_OK is tried by both; the others are picked mostly at the edges of ranges, where a
// shifted list would show, such as 453, 481, 534 and 698.
TEST_F(GameIdsTest, CodeConstantsMeetTheLayoutNames) {
  EXPECT_EQ(IdRegistry::Lookup("BTN_OK"), 435);
  EXPECT_EQ(IdRegistry::Lookup("IMG_PUZZLE_TOR"), 453);
  EXPECT_EQ(IdRegistry::Lookup("ANIEFFECT_COMINGSOON"), 698);
  EXPECT_EQ(ids::BTN_OK, 435);
  EXPECT_EQ(ids::MASK_TOPLEFT_KNOB, 481);
  EXPECT_EQ(ids::SHADOW_MIDDLE_HOLE, 534);
  EXPECT_EQ(ids::LINE_OBJECT12, 399);
  // Names are exact: a misspelt one is a layout item of its own with an automatic number.
  EXPECT_GE(IdRegistry::Lookup("btn_ok"), IdRegistry::kFirstAutomaticId);
}
