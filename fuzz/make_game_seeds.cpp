// Writes the seed inputs of the game files' fuzz targets with the game's own writers: profiles,
// player lists and high-score tables saved by their classes, scene documents in the shape of the
// content's (clutter, findable objects of each difficulty, a multi-part object, coin places and
// the background last), and level saves of each board taken from rounds set up as the boards set
// them up. Run at build time; "make_game_seeds <folder>" makes <folder>/<target>/ for each.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "fuzz/game_files.h"
#include "fuzz/scene_input.h"
#include "game/game_level.h"
#include "game/high_score_table.h"
#include "game/level_save_header.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "minigames/jigsaw_piece.h"
#include "minigames/match3_grid.h"
#include "minigames/match70_grid.h"
#include "minigames/memory_game.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The folder is made on demand, so callers need no setup; create_directories throws when it can't
// make it, while a failed write comes back as false.
bool Put(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  return fuzz::WriteBytes((folder / name).string(), bytes);
}

// The game's classes save to a path and not to a buffer, so their output is fetched from disk here
// and then stored under the seed's own name.
Bytes ReadBack(const String& path) {
  Bytes bytes;
  platform::ReadWholeFile(path.CStr(), &bytes);
  return bytes;
}

// Attributes left at their defaults (empty display, null difficulty, group 0) are omitted
// altogether rather than written empty. Values go in unescaped, so callers must pass text without
// quotes, ampersands or angle brackets.
std::string Element(const std::string& id, int x, int y, const std::string& display = "",
                    const char* difficulty = nullptr, int group = 0) {
  std::string s =
      "  <Object ID=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
  if (!display.empty()) s += " Display=\"" + display + "\"";
  if (difficulty != nullptr) s += std::string(" Difficulty=\"") + difficulty + "\"";
  if (group != 0) s += " Group=\"" + std::to_string(group) + "\"";
  return s + "/>\n";
}

// A scene of the content's shape with the given numbers of findable objects.
std::string Scene(const std::string& code, int easy, int medium, int hard, int coins) {
  std::string s = "<?xml version=\"1.0\"?>\n<!-- " + code + " -->\n<scene>\n";
  for (int i = 0; i < 4; ++i) s += Element(code + "_DECOR_0" + std::to_string(i), 90 * i, 240);
  // Runs on across the three kinds, so ids don't repeat: with 10 easy and 8 medium objects the
  // first hard one is number 18.
  int n = 0;
  const struct {
    int count;
    const char* name;
  } kinds[] = {{easy, "EASY"}, {medium, "MEDIUM"}, {hard, "HARD"}};
  for (const auto& kind : kinds) {
    for (int i = 0; i < kind.count; ++i, ++n) {
      // The remainders keep x below 760 and y below 560 while scattering the objects: number 14
      // gets x = 938 % 760 = 178 and y = 574 % 560 = 14.
      s += Element(code + "_OBJ" + std::to_string(n), (67 * n) % 760, (41 * n) % 560,
                   "Thing " + std::to_string(n), kind.name);
    }
  }
  // Three parts share one display name and differ in group. The level save target accepts only
  // groups 0 and 1 as list entries, so of these parts just the first can stand in the list.
  s += Element(code + "_VASE_A", 300, 200, "Vase", "MEDIUM", 1);
  s += Element(code + "_VASE_B", 340, 260, "Vase", "HARD", 2);
  s += Element(code + "_VASE_C", 380, 220, "Vase", nullptr, 3);
  for (int i = 0; i < coins; ++i) s += Element("BONUS_COIN", 120 * i + 20, 500 - 30 * i);
  return s + Element(code + "_BACKGROUND", 0, 0) + "</scene>\n";
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A level save of a board: the header with its fields, the board's record, the trailer.
template <typename Write>
Bytes LevelSave(int kind, int level, int playerId, Write write) {
  // Adapts the callable to the interface the header expects. The header is given a pointer to this
  // object, so it must live until the archive has serialized the header.
  struct Board : Serializable {
    explicit Board(Write write) : write(write) {}
    void Serialize(SaveArchive* archive) override { write(*archive); }
    Write write;
  } board(write);
  LevelSaveHeader header(&board);
  header.kind = kind;
  header.level = level;
  header.playerId = playerId;
  header.points = 1200 + level;
  header.bonus = 300;
  header.findValue = 150;
  header.secondsLeft = 400 - level;
  SaveArchive archive;
  archive.OpenWriteMemory();
  archive.Serialize(&header);
  // The bytes are copied out while the archive is still open, as GetWriteData points into memory
  // the archive manages.
  Bytes bytes(archive.GetWriteData(), archive.GetWriteData() + archive.GetWriteLength());
  archive.Close();
  return bytes;
}

void Records(const fs::path& seeds) {
  // Must come before any path is asked for: it points the game's paths at a scratch folder. Its
  // destructor deletes that folder, so whatever is to be kept has to be read back before this
  // function returns.
  const fuzz::GameDataFolder folder;
  String path;
  UserFilePath(0, &path);
  const struct {
    int level;
    bool miniGameTurn;
    const char* name;
    int hintBits;
  } profiles[] = {{0, false, "Player 1", 0}, {33, true, "Ada", 0x2b}, {59, true, "Zed", -1}};
  // All three profiles are read from the same path, so each has to be read back before the next
  // one is saved.
  for (const auto& p : profiles) {
    PlayerProfile profile;
    profile.Reset(0);
    profile.name = p.name;
    // The remainder keeps the character below kCharacterCount whatever the level.
    profile.character = p.level % kCharacterCount;
    profile.level = p.level;
    profile.miniGameTurn = p.miniGameTurn;
    profile.totalScore = 1000 * p.level;
    profile.coinsHeld[kCoinTime120] = 2;
    profile.hintBits = p.hintBits;
    profile.Save();
    Put(seeds / "profile", "level" + std::to_string(p.level) + ".usr", ReadBack(path));
  }

  PlayerListFilePath(&path);
  PlayerList list;
  list.Save();
  Put(seeds / "player_list", "empty.usr", ReadBack(path));
  PlayerProfile profile;
  HighScoreTable scores(&profile);
  // No Save follows, so the seed below holds what CreatePlayer itself left on disk.
  for (const char* name : {"Ada", "Bo", "Cy"}) list.CreatePlayer(name, 4, &profile, &scores);
  Put(seeds / "player_list", "three.usr", ReadBack(path));
  list.DeletePlayer(1, &profile, &scores);
  list.SelectByIndex(1);
  list.Save();
  Put(seeds / "player_list", "gap.usr", ReadBack(path));

  HighScoreFilePath(&path);
  // The table was already passed to the player list's calls above, so it is cleared before it is
  // saved as the empty seed.
  scores.Reset();
  scores.Save();
  Put(seeds / "high_scores", "empty.dat", ReadBack(path));
  profile.Reset(0);
  profile.name = "Ada";
  // The table was built on this profile's address, so changing the profile's fields between calls
  // changes the player state the table sees.
  for (int level = 0; level < 12; ++level) {
    profile.level = level;
    profile.totalScore += 900;
    // Levels 0, 3, 6 and 9 are recorded without a time, the others with 100 plus the level, so
    // both forms end up in the seed.
    scores.RecordScene(800 + level, level % 3 == 0 ? HighScoreTable::kNoTime : 100 + level);
    profile.level = level + 1;
    scores.RecordMiniGame(500 + level, 60);
    // Set after both records, so it counts from the next round on: level 5 is recorded under id 4
    // % 4 = 0.
    profile.id = level % 4;
  }
  scores.DetachPlayer(2, "Gone", 1);
  scores.Save();
  Put(seeds / "high_scores", "played.dat", ReadBack(path));
}

void SceneSaves(const fs::path& seeds) {
  const struct {
    const char* code;
    int easy, medium, hard, coins, level;
  } scenes[] = {{"TOR", 10, 8, 6, 6, 0}, {"VEK", 14, 4, 0, 3, 33}, {"PIL", 4, 4, 6, 8, 59}};
  for (const auto& s : scenes) {
    const std::string text = Scene(s.code, s.easy, s.medium, s.hard, s.coins);
    Put(seeds / "scene", std::string(s.code) + "_Scene.xml", Text(text));
    std::unique_ptr<SceneObjectList> scene = fuzz::ParseScene(text);
    // A scene that doesn't parse still leaves its text as a scene seed; just the level save is
    // skipped.
    if (!scene) continue;
    // Seeding from the level makes the random choices below repeatable from build to build.
    SeedRandom(static_cast<unsigned>(s.level + 1));
    SceneObject* list[SceneObjectList::kListSize];
    if (!scene->SelectLevelObjects(SceneObjectList::kListSize, 0, s.level, list)) continue;
    // The first argument grows with the level: 0, 33 and 59 give 0, 1 and 2.
    scene->AssignCoins(s.level / 20, 1, 1, 1, 1, 1, 1);
    // Two found: the first list entry and the first coin.
    list[0]->active = false;
    for (int place = 0; place < scene->ObjectCount(); ++place) {
      SceneObject* o = scene->ObjectAt(place);
      if (o->HoldsCoin()) {
        o->active = false;
        break;
      }
    }
    Bytes seed = Text(text);
    // The level save target cuts its input at the first zero byte, with the scene before it and
    // the save after it. The XML text holds none, so the cut falls here.
    seed.push_back(0);
    const Bytes save =
        LevelSave(kLevelScene, s.level, 0, [&](SaveArchive& a) { scene->WriteState(a, list); });
    seed.insert(seed.end(), save.begin(), save.end());
    Put(seeds / "level_save", std::string(s.code) + "_0.sav", seed);
  }
}

// Plays a round's start until it settles, then saves it. Level / 4 picks the round just as the
// minigame save target does from the header, so the record meets a board of the same round.
template <typename Grid>
void TileSave(const fs::path& seeds, int kind, int level, const char* name) {
  SeedRandom(static_cast<unsigned>(level + kind));
  Grid grid;
  grid.SetGeometry(Rect{100, 100, 100 + 12 * 40, 100 + 7 * 40});
  if (!grid.SetRound(level / 4) || !grid.StartLevel(false)) return;
  grid.StartIntro();
  // The limit of 3000 ticks keeps a grid that never settles from hanging the build.
  for (int i = 0; i < 3000 && grid.IsBusy(); ++i) grid.Tick(16);
  Put(seeds / "minigame_save", name,
      LevelSave(kind, level, 0, [&](SaveArchive& a) { grid.Serialize(a); }));
}

void MiniGameSaves(const fs::path& seeds) {
  TileSave<Match3Grid>(seeds, kLevelMatch3, 0, "match3_0.sav");
  TileSave<Match3Grid>(seeds, kLevelMatch3, 41, "match3_41.sav");
  TileSave<Match70Grid>(seeds, kLevelSimilar, 5, "match70_5.sav");
  TileSave<Match70Grid>(seeds, kLevelSimilar, 50, "match70_50.sav");
  // Levels 2 and 55 give rounds 0 and 13.
  for (int level : {2, 55}) {
    SeedRandom(static_cast<unsigned>(level));
    MemoryGame game;
    game.SetRound(level / 4);
    game.DealCards();
    Put(seeds / "minigame_save", "memory_" + std::to_string(level) + ".sav",
        LevelSave(kLevelMemory, level, 0, [&](SaveArchive& a) { game.Serialize(a); }));
  }
  JigsawPieceList loose, placed;
  for (int i = 0; i < kJigsawPieces; ++i) {
    // Pieces are numbered row by row: the remainder gives the column and the quotient the row. The
    // first 20 go to the loose list, the rest to the placed one.
    auto* piece = new JigsawPiece(i % kJigsawColumns, i / kJigsawColumns, 80, 80, 0);
    piece->x = 40 + 23 * i;
    piece->y = 60 + 11 * i;
    (i < 20 ? loose : placed).PushBack(piece);
  }
  // Loose before placed is the order in which the target reads the two lists back; swapping them
  // here would exchange their contents.
  Put(seeds / "minigame_save", "jigsaw_7.sav", LevelSave(kLevelJigsaw, 7, 0, [&](SaveArchive& a) {
        loose.Serialize(&a);
        placed.Serialize(&a);
      }));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_game_seeds <folder>\n");
    return 2;
  }
  const fs::path seeds(argv[1]);
  Records(seeds);
  SceneSaves(seeds);
  MiniGameSaves(seeds);
  return 0;
}
