// The level, location and sound tables against the tables they were written from, names
// resolved through the game's id registration, and the turn rules built on them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/data/id_registry.h"
#include "game/game_ids.h"
#include "game/level_progression.h"

namespace {

// Looks a name up in a map that RegisterGameIds fills afresh on each call, so no test depends on
// ids another one registered. The name is streamed into the failure message because the callers
// pass many names through this one check.
int IdOf(const std::string& name) {
  IdRegistry::Map ids;
  RegisterGameIds(ids);
  auto it = ids.find(name);
  EXPECT_NE(it, ids.end()) << name;
  // EXPECT_NE records a failure but does not leave the function, so the end iterator can still
  // arrive here. Returning -1 keeps it from being dereferenced and lets the remaining names be
  // checked.
  return it == ids.end() ? -1 : it->second;
}

// The expected sounds of one place, held as resource names and not numbers, so renumbering the ids
// leaves the rows valid as long as the names stay registered.
struct LocationSounds {
  const char* code;
  const char* ambience;  // null: none
  // Order and repeats both count, since the test compares slot by slot: DRE lists
  // IDR_OGG_BI_FOOTSTEPS at 0 and again at 2, and its expected count is 7.
  std::vector<const char*> effects;
};

// A row's position is its location number, the same number the level table holds: PIL is row 2,
// and level 1 plays at location 2. Moving a row therefore breaks the comparison even if its
// contents are right. HUV and IVA are the silent places, with neither ambience nor effects.
const LocationSounds kLocations[kLocationCount] = {
    {"TOR",
     "ENV_BIG_INDOOR",
     {"IDR_OGG_BI_PRISONDOOR_1", "IDR_OGG_BI_PRISONDOOR_2", "IDR_OGG_BI_PRISONDOOR_3",
      "IDR_OGG_BI_PRISON_FOOTSTEPS", "IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_BI_FOOTSTEPS"}},
    {"VEK",
     "ENV_OUTSIDE_NATURE",
     {"IDR_OGG_ON_SEAGULLS_1", "IDR_OGG_ON_SEAGULLS_2", "IDR_OGG_ON_WAVES_BREAK_1",
      "IDR_OGG_ON_WAVES_BREAK_2", "IDR_OGG_ON_SONGBIRDS_1", "IDR_OGG_ON_SONGBIRDS_2"}},
    {"PIL",
     "ENV_RESTAURANT",
     {"IDR_OGG_ON_SONGBIRDS_1", "IDR_OGG_ON_SONGBIRDS_2", "IDR_OGG_OU_GLASSTINK_1",
      "IDR_OGG_OU_GLASSTINK_2", "IDR_OGG_RE_DISHES_1", "IDR_OGG_RE_DISHES_2", "IDR_OGG_RE_DISHES_3",
      "IDR_OGG_RE_DISHES_4", "IDR_OGG_OU_ICE", "IDR_OGG_OU_POURING"}},
    {"RUD",
     "ENV_BIG_INDOOR",
     {"IDR_OGG_BI_CONSERVATORY", "IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_BI_PRISON_FOOTSTEPS",
      "IDR_OGG_BI_PRISONDOOR_2", "IDR_OGG_BI_PRISONDOOR_3", "IDR_OGG_BI_FOOTSTEPS"}},
    {"MOX",
     "ENV_OUTSIDE_URBAN",
     {"IDR_OGG_BI_CONSERVATORY", "IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_OU_HORNS_1", "IDR_OGG_OU_HORNS_2",
      "IDR_OGG_BI_FOOTSTEPS"}},
    {"OMB",
     "ENV_BIG_INDOOR",
     {"IDR_OGG_BI_CONSERVATORY", "IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_BI_FOOTSTEPS"}},
    {"DRE",
     "ENV_BIG_INDOOR",
     {"IDR_OGG_BI_FOOTSTEPS", "IDR_OGG_BI_CONSERVATORY", "IDR_OGG_BI_FOOTSTEPS",
      "IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_ON_SONGBIRDS_1", "IDR_OGG_ON_SONGBIRDS_2",
      "IDR_OGG_OU_POURING"}},
    {"KEL",
     "ENV_OUTSIDE_URBAN",
     {"IDR_OGG_ON_SEAGULLS_1", "IDR_OGG_ON_SEAGULLS_2", "IDR_OGG_OU_HORNS_1", "IDR_OGG_OU_HORNS_2",
      "IDR_OGG_OU_POURING"}},
    {"NAM",
     "ENV_OUTSIDE_URBAN",
     {"IDR_OGG_OU_HORNS_1", "IDR_OGG_OU_HORNS_2", "IDR_OGG_ON_SEAGULLS_1",
      "IDR_OGG_ON_SEAGULLS_2"}},
    {"QUI",
     "ENV_OUTSIDE_URBAN",
     {"IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_OU_HORNS_1", "IDR_OGG_OU_HORNS_2", "IDR_OGG_BI_FOOTSTEPS"}},
    {"ZOR",
     "ENV_OUTSIDE_NATURE",
     {"IDR_OGG_ON_SONGBIRDS_1", "IDR_OGG_ON_SONGBIRDS_2", "IDR_OGG_OU_FOOTSTEPS",
      "IDR_OGG_OU_POURING"}},
    {"WYN",
     "ENV_OUTSIDE_URBAN",
     {"IDR_OGG_OU_HORNS_1", "IDR_OGG_OU_HORNS_2", "IDR_OGG_BI_FOOTSTEPS", "IDR_OGG_BI_CONSERVATORY",
      "IDR_OGG_ON_SONGBIRDS_1", "IDR_OGG_ON_SONGBIRDS_2", "IDR_OGG_ON_SEAGULLS_1",
      "IDR_OGG_ON_SEAGULLS_2"}},
    {"FEL",
     "ENV_OUTSIDE_NATURE",
     {"IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_ON_SEAGULLS_1", "IDR_OGG_ON_SEAGULLS_2",
      "IDR_OGG_ON_SONGBIRDS_1", "IDR_OGG_ON_SONGBIRDS_2", "IDR_OGG_OU_POURING"}},
    {"TAK",
     "ENV_RESTAURANT",
     {"IDR_OGG_RE_DISHES_1", "IDR_OGG_RE_DISHES_2", "IDR_OGG_RE_DISHES_3", "IDR_OGG_RE_DISHES_4",
      "IDR_OGG_OU_ICE", "IDR_OGG_OU_POURING", "IDR_OGG_OU_GLASSTINK_1", "IDR_OGG_OU_GLASSTINK_2"}},
    {"HUV", nullptr, {}},
    {"GAL",
     "ENV_RESTAURANT",
     {"IDR_OGG_RE_DISHES_1", "IDR_OGG_RE_DISHES_2", "IDR_OGG_RE_DISHES_3", "IDR_OGG_RE_DISHES_4",
      "IDR_OGG_OU_ICE", "IDR_OGG_OU_POURING", "IDR_OGG_OU_GLASSTINK_1", "IDR_OGG_OU_GLASSTINK_2"}},
    {"BRY",
     "ENV_RESTAURANT",
     {"IDR_OGG_OU_ICE", "IDR_OGG_OU_POURING", "IDR_OGG_OU_GLASSTINK_1", "IDR_OGG_OU_GLASSTINK_2"}},
    {"EDO",
     "ENV_OUTSIDE_URBAN",
     {"IDR_OGG_BI_FOOTSTEPS", "IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_OU_HORNS_1", "IDR_OGG_OU_HORNS_2"}},
    {"IVA", nullptr, {}},
    {"YAR",
     "ENV_RESTAURANT",
     {"IDR_OGG_OU_FOOTSTEPS", "IDR_OGG_BI_FOOTSTEPS", "IDR_OGG_BI_PRISONDOOR_2",
      "IDR_OGG_BI_CONSERVATORY", "IDR_OGG_OU_GLASSTINK_1", "IDR_OGG_OU_GLASSTINK_2"}},
};

}  // namespace

TEST(LevelProgressionTest, LevelLocationsAreThreeRoundsThroughTheTwentyPlaces) {
  // Each row is one round and each column a turn within it. Level 45 is round 2, column 5, so it
  // is expected at location 13.
  const int expected[3][kLocationCount] = {
      {0, 2, 19, 13, 6, 15, 16, 14, 9, 4, 12, 7, 18, 10, 3, 5, 11, 8, 17, 1},
      {14, 12, 15, 19, 3, 16, 9, 11, 13, 1, 18, 8, 2, 6, 7, 10, 17, 0, 5, 4},
      {19, 3, 0, 17, 7, 13, 1, 2, 12, 9, 11, 5, 15, 18, 10, 8, 14, 16, 4, 6},
  };
  for (int round = 0; round < 3; ++round) {
    // Declared inside the loop so that each round starts empty; a place may come back in another
    // round but not within its own.
    std::set<int> places;
    for (int i = 0; i < kLocationCount; ++i) {
      const int level = round * kLocationCount + i;
      EXPECT_EQ(LevelLocations[level], expected[round][i]) << level;
      places.insert(LevelLocations[level]);
    }
    // Inserting a duplicate leaves the set's size unchanged, so this fails on a repeated place
    // even if the same slip were made in both the game's table and the expected one.
    EXPECT_EQ(places.size(), static_cast<size_t>(kLocationCount)) << "round " << round;
  }
}

TEST(LevelProgressionTest, LocationCodesAmbienceAndEffectSoundsMatchTheirTable) {
  for (int location = 0; location < kLocationCount; ++location) {
    const LocationSounds& want = kLocations[location];
    EXPECT_STREQ(LocationCodes[location], want.code);
    // The picture's name is derived from the code: location 0 has code TOR and so must give the id
    // of IMG_PUZZLE_TOR.
    EXPECT_EQ(GetPuzzleImageId(location), IdOf(std::string("IMG_PUZZLE_") + want.code));
    // A place without ambience is stored as 0. The null test must come first, because IdOf builds
    // a std::string from its argument and that may not be null.
    EXPECT_EQ(LocationAmbience[location], want.ambience ? IdOf(want.ambience) : 0) << want.code;
    // Fatal, unlike the checks around it: with a different count the slot comparisons below would
    // only add noise, so the test stops at this place.
    ASSERT_EQ(CountLocationEffectSounds(location), static_cast<int>(want.effects.size()))
        << want.code;
    for (size_t i = 0; i < want.effects.size(); ++i) {
      EXPECT_EQ(LocationEffectSounds[location][i], IdOf(want.effects[i])) << want.code << " " << i;
    }
    // Slots after the last effect must be 0. OMB has three effects, so its slots from 3 up to the
    // maximum are checked here.
    for (size_t i = want.effects.size(); i < kMaxLocationEffectSounds; ++i) {
      EXPECT_EQ(LocationEffectSounds[location][i], 0) << want.code << " " << i;
    }
  }
}

// Playing order is not numeric order: MUSIC_4 comes second, with 28 seconds. The loop runs to the
// game's own track count, so both local lists need at least that many entries.
TEST(LevelProgressionTest, MapPlaylistIsNineTracksWithTheirPlayTimes) {
  const char* tracks[] = {"MUSIC_1", "MUSIC_4", "MUSIC_8", "MUSIC_9", "MUSIC_6",
                          "MUSIC_2", "MUSIC_3", "MUSIC_5", "MUSIC_7"};
  const int seconds[] = {35, 28, 26, 33, 34, 30, 33, 35, 34};
  for (int i = 0; i < kMapMusicTrackCount; ++i) {
    EXPECT_EQ(MapMusicTracks[i], IdOf(tracks[i])) << i;
    EXPECT_EQ(MapMusicSeconds[i], seconds[i]) << i;
  }
}

TEST(LevelProgressionTest, TurnsPickMiniGamesRoundsAndPlaces) {
  // Level 0: location 0; its match-three of round 0 shows level 1's place.
  EXPECT_EQ(GetTurnLocation(0, false), 0);
  EXPECT_EQ(GetMiniGameKind(0), kMiniGameMatch3);
  EXPECT_EQ(GetMiniGameRound(0), 0);
  EXPECT_EQ(GetTurnLocation(0, true), 2);
  // The samples here and below fit a cycle of four over the level number: remainder 0 is
  // match-three, 1 jigsaw, 2 similar and 3 memory. Level 58 leaves 2, so the cycle holds up to the
  // end of the table.
  for (int level : {1, 5, 9}) EXPECT_EQ(GetMiniGameKind(level), kMiniGameJigsaw) << level;
  for (int level : {2, 6, 58}) EXPECT_EQ(GetMiniGameKind(level), kMiniGameSimilar) << level;
  for (int level : {3, 7, 11}) EXPECT_EQ(GetMiniGameKind(level), kMiniGameMemory) << level;
  // A round spans four levels, one of each kind: 59 / 4 is 14 in whole numbers, which makes
  // fifteen rounds counted from 0.
  EXPECT_EQ(GetMiniGameRound(59), 14);
  // The last scene plays at location 6; its mini-game never comes, and nothing past the table
  // is read for it.
  EXPECT_EQ(GetTurnLocation(59, false), 6);
  EXPECT_EQ(GetTurnLocation(59, true), -1);
  // Completion needs both the last level and its scene won. The next two checks each take away one
  // of these conditions.
  EXPECT_TRUE(IsGameComplete(59, true));
  EXPECT_FALSE(IsGameComplete(59, false));
  EXPECT_FALSE(IsGameComplete(58, true));
  // Levels run from 0 to 59, so -1 and 60 are the nearest values outside on either side. Both give
  // -1, which cannot be mistaken for location 0.
  EXPECT_EQ(GetTurnLocation(-1, false), -1);
  EXPECT_EQ(GetTurnLocation(60, false), -1);
  EXPECT_EQ(GetPuzzleImageId(20), -1);
  // An invalid place counts as having no effects, 0 and not -1, so a loop bounded by the count
  // simply does not run.
  EXPECT_EQ(CountLocationEffectSounds(-1), 0);
}
