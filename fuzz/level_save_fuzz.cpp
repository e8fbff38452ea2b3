// Level saves ("<player>_<level>.sav"), read as a level resumes: the header and trailer checked
// on the bytes alone, then the board's state read into the board of the header's kind, which
// takes it only when it fits. A state taken must be one the board could have saved, and must
// play on. Kind 1 (level_save): the hidden-object scene's state, for the scene document that
// comes first in the input, before a zero byte. Kind 2 (minigame_save): the mini-games' boards
// (match three, match seventy, memory and the jigsaw's piece lists), the input the file alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "fuzz/game_files.h"
#include "game/game_level.h"
#include "game/level_save_header.h"
#include "minigames/jigsaw_piece.h"
#include "minigames/match3_grid.h"
#include "minigames/match70_grid.h"
#include "minigames/memory_game.h"

#if CL_FUZZ_SAVE_KIND == 1
#include "fuzz/scene_input.h"
#endif

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The board's part of the record, as GameLevel hands it to its board.
template <typename Read>
struct BoardRecord : Serializable {
  explicit BoardRecord(Read read) : read(read) {}
  void Serialize(SaveArchive* archive) override { fits = read(*archive); }
  Read read;
  bool fits = false;
};

// The header of a file whose trailer holds; false otherwise, as a resume refuses it.
bool ReadHeader(const std::vector<uint8_t>& bytes, LevelSaveHeader* header) {
  return header->CheckBytes(bytes);
}

// Reads the whole record through the board's reader; true when the board took it.
template <typename Read>
bool ReadRecord(const std::vector<uint8_t>& bytes, Read read) {
  BoardRecord<Read> board(read);
  LevelSaveHeader record(&board);
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  archive.Serialize(&record);
  // The archive reseeds the generator; an input must play the same every time.
  SeedRandom(static_cast<unsigned>(bytes.size()));
  return board.fits && archive.IsChecksumOk() && !archive.ReadPastEnd();
}

#if CL_FUZZ_SAVE_KIND == 1
void Run(const uint8_t* data, size_t size) {
  size_t split = 0;
  while (split < size && data[split] != 0) ++split;
  if (split == size) return;
  std::unique_ptr<SceneObjectList> scene =
      fuzz::ParseScene(std::string_view(reinterpret_cast<const char*>(data), split));
  if (!scene) return;
  const std::vector<uint8_t> bytes = fuzz::WithTrailer(data + split + 1, size - split - 1, nullptr);
  LevelSaveHeader header(nullptr);
  if (!ReadHeader(bytes, &header) || header.kind != kLevelScene) return;
  SceneObject* list[SceneObjectList::kListSize];
  if (!ReadRecord(bytes, [&](SaveArchive& a) { return scene->SerializeState(a, list); })) return;
  // What was taken is a level's list: twelve different selected objects, and nothing selected
  // that the list does not show (or the level could never be finished knowingly).
  std::set<const SceneObject*> listed;
  for (SceneObject* entry : list) {
    Check(entry != nullptr && entry->selected && entry->findable && entry->group <= 1);
    listed.insert(entry);
  }
  Check(listed.size() == SceneObjectList::kListSize);
  for (int place = 0; place < scene->ObjectCount(); ++place) {
    const SceneObject* o = scene->ObjectAt(place);
    if (o->selected && o->group <= 1) Check(listed.count(o) == 1);
    if (o->coinPlace) Check(o->id == SceneObjectList::kBonusCoinId || o->HoldsCoin());
  }
  // The resumed level plays on.
  fuzz::FakeSceneSurface surface;
  scene->DrawScene(&surface, true);
  fuzz::ClickAround(*scene, surface);
  const int left = scene->RemainingCount();
  for (int n = 0; n < left; ++n) Check(scene->GetRemaining(n) != nullptr);
  Check(scene->AllFound() == (left == 0));
  IntPoint at;
  for (int n = 0; n < scene->ActiveCoinCount(); ++n) scene->CoinPosition(&at, n);
}
#elif CL_FUZZ_SAVE_KIND == 2
void SettleGrid(TileGrid& grid) {
  for (int i = 0; i < 3000 && grid.IsBusy(); ++i) grid.Tick(16);
}

// How the round ended, as the screen hears it.
struct RoundEnd : TileGridListener {
  bool ended = false;
  void OnTileRoundWon() override { ended = true; }
  void OnTileRoundLost() override { ended = true; }
};

// A resumed tile round: settled, then every cell clicked once, left to settle after each.
void PlayTiles(TileGrid& grid, int round, const std::vector<uint8_t>& bytes) {
  RoundEnd end;
  grid.SetListener(&end);
  grid.SetGeometry(Rect{100, 100, 100 + 12 * 40, 100 + 7 * 40});
  if (!grid.SetRound(round)) grid.SetRound(0);
  if (!ReadRecord(bytes, [&](SaveArchive& a) { return grid.Serialize(a); })) return;
  Check(grid.StartLevel(true));
  grid.StartIntro();
  SettleGrid(grid);
  grid.SetPlaying(true);
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      if (!grid.IsPresent(row, column) || grid.IsBusy()) continue;
      grid.OnCellClick(row, column);
      SettleGrid(grid);
    }
  }
  int r = 0, c = 0;
  grid.FindIdleHintCell(&r, &c);
  // An unfinished round saves again as a record that reads back into it (a won or lost round
  // is not saved: the level ends).
  if (end.ended) return;
  SaveArchive writer;
  writer.OpenWriteMemory();
  Check(grid.Serialize(writer));
  const std::vector<uint8_t> record(writer.GetWriteData(),
                                    writer.GetWriteData() + writer.GetWriteLength());
  SaveArchive reader;
  reader.OpenReadMemory(record.data(), static_cast<int>(record.size()));
  Check(grid.Serialize(reader));
}

void PlayMemory(int round, const std::vector<uint8_t>& bytes) {
  MemoryGame game;
  if (!game.SetRound(round)) game.SetRound(0);
  game.SetGeometry(IntPoint{100, 100}, 75, 68, 60, 54);
  if (!ReadRecord(bytes, [&](SaveArchive& a) { return game.Serialize(a); })) return;
  Check(game.PairsLeft() > 0 && !game.AllMatched());
  game.SetPlaying(true);
  int now = 0;
  game.RestartReveal();
  for (int i = 0; i < 400; ++i, now += 30) game.Update(30, now);
  game.UseHintCoin(now);
  for (int row = 0; row < MemoryGame::kRows; ++row) {
    for (int column = 0; column < MemoryGame::kColumns; ++column) {
      const IntPoint p = game.CardPosition(row, column);
      game.Click(p.x + 5, p.y + 5);
      for (int i = 0; i < 100; ++i, now += 30) game.Update(30, now);
    }
  }
  SaveArchive writer;
  writer.OpenWriteMemory();
  Check(game.Serialize(writer));
}

void ReadJigsaw(const std::vector<uint8_t>& bytes) {
  JigsawPieceList loose, placed;
  ReadRecord(bytes, [&](SaveArchive& a) {
    loose.Serialize(&a);
    if (loose.ReadFailed()) return false;
    placed.Serialize(&a);
    return !placed.ReadFailed();
  });
  // The lists as the board keeps them: found, reordered and moved between.
  for (JigsawPiece* p = loose.First(); p; p = loose.Next()) {
    volatile const JigsawPiece* found = loose.Find(p->column, p->row);
    (void)found;
  }
  loose.RaiseEdges();
  if (loose.Count() > 1) loose.SwapAt(0, loose.Count() - 1);
  while (JigsawPiece* p = loose.Tail()) {
    loose.Remove(p, false);
    placed.InsertSorted(p);
  }
  Check(loose.IsEmpty());
}

void Run(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes = fuzz::WithTrailer(data, size, nullptr);
  LevelSaveHeader header(nullptr);
  if (!ReadHeader(bytes, &header)) return;
  // The boards pick their round from the level as they do on screen.
  const int round = header.level / 4;
  switch (header.kind) {
    case kLevelMatch3: {
      Match3Grid grid;
      PlayTiles(grid, round, bytes);
      break;
    }
    case kLevelSimilar: {
      Match70Grid grid;
      PlayTiles(grid, round, bytes);
      break;
    }
    case kLevelMemory:
      PlayMemory(round, bytes);
      break;
    case kLevelJigsaw:
      ReadJigsaw(bytes);
      break;
    default:
      break;
  }
}
#else
#error "CL_FUZZ_SAVE_KIND names the saves"
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  Run(data, size);
  return 0;
}
