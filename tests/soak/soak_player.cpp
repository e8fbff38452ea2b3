// soak-player SECONDS [SEED] [-no3d] [--no-frame-limit]: a scripted player. It starts the real
// game on a fresh user folder (SDL's dummy video driver gives it a window without a display) and
// plays it for that many seconds of wall time: from the main menu into hidden-object levels and
// every kind of mini-game, clicking through the window's message queue what a player would click
// (the listed objects, coins, a few misses, tiles, cards, jigsaw pieces dragged to their places),
// pausing into the game menu and back, and leaving through the main menu so that every level is
// saved on the way out. Every choice comes from the seed.
//
// At the end it reports and checks: the resident size at the end within 10% of the size after
// the first minute (a third of a shorter run), taken no earlier than the end of the first tour
// of the levels it plays (the engine keeps every layout it has read, and the images a layout
// loads at once, for the rest of the run, so the first visit of each place grows the memory by
// design; a leak shows as growth over the repeated visits that follow), and no frame over 50 ms
// of work outside a loading (the two seconds after a screen change; --no-frame-limit leaves
// frames unchecked). The wall time of the frames is reported too, which on a shared machine
// also holds the time other programs took. Exit code 0 when both hold; a sanitizer report ends
// the process on its own.
#include <cxxabi.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/core/services.h"
#include "engine/ui/text_entry.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/hidden_object_board.h"
#include "game/hidden_object_level.h"
#include "game/level_screens.h"
#include "game/main_menu.h"
#include "game/new_player_dialog.h"
#include "game/new_player_mode_dialog.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/turn_screens.h"
#include "minigames/jigsaw_board.h"
#include "minigames/jigsaw_screen.h"
#include "minigames/memory_board.h"
#include "minigames/memory_screen.h"
#include "minigames/mini_game_screens.h"
#include "minigames/tile_game_screen.h"
#include "minigames/tile_grid_board.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/window.h"

GameApplication& GetGameApplication() {
  static GameApplication application;
  return application;
}

namespace {

using Clock = std::chrono::steady_clock;
using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;

constexpr int kLoadingMs = 2000;
// 0: frames are not checked (a build whose code runs several times slower than the game's).
int g_frameLimitMs = 50;

int AnswerYes(platform::WindowHandle, const char*, const char*, uint32_t flags) {
  return (flags & platform::MB_YESNO) ? platform::IDYES : platform::IDOK;
}

// The main thread's processor time: a frame's own work, which the other programs of a busy
// machine do not lengthen as they lengthen its wall time.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The main thread's page faults and the times it was made to give way, so far: a slow frame
// that took many faults spent its time mapping memory rather than in the game's own code.
struct ThreadCounts {
  long faults = 0, preempted = 0;
};
ThreadCounts ThreadCountsNow() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_minflt + usage.ru_majflt, usage.ru_nivcsw};
}

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class Player {
 public:
  Player(double seconds, unsigned seed) : seconds_(seconds) {
    SeedRandom(seed);
    // The levels played over and over. A short run: two locations and the four kinds of
    // mini-game (levels 4 to 7); a run of twenty minutes or more: every location's scene and
    // its level's mini-game (levels 0 to 19 hold each location once).
    const int first = seconds < 1200 ? 4 : 0;
    const int last = seconds < 1200 ? 7 : 19;
    for (int level = first; level <= last; ++level) {
      if (seconds >= 1200 || level % 2 == 0) tour_.push_back({level, false});
      tour_.push_back({level, true});
    }
  }

  int Run();

 private:
  Engine& GetEngine() { return GetGameApplication().GetEngine(); }
  Dialog* TopDialog() { return GetEngine().GetTopDialog(); }
  // The class of the screen on top, to tell which one a slow frame was drawn on.
  std::string ScreenName() {
    Dialog* top = TopDialog();
    if (top == nullptr) return "no screen";
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*top).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*top).name();
    std::free(name);
    return text;
  }
  template <typename T>
  T* Top() {
    return dynamic_cast<T*>(TopDialog());
  }
  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  bool TimeUp() const { return Elapsed() >= seconds_; }

  // Runs the main loop's passes for a while, timing every frame.
  void Pump(int ms);
  void Loading() { loadingUntil_ = Clock::now() + std::chrono::milliseconds(kLoadingMs); }
  // A click of the left button at a point of the window's client area, through its queue.
  void Click(int x, int y);
  void Drag(int x0, int y0, int x1, int y1);
  void ClickLayerPoint(const Layer* layer, int x, int y);

  void MakePlayer();
  void PlayTurn(int turn);
  void PlayScene(HiddenObjectLevel* level);
  void PlayTiles(TileGameScreen* screen);
  void PlayMemory(MemoryScreen* screen);
  void PlayJigsaw(JigsawScreen* screen);
  // Answers whatever stands above the level (first-time hints, notes) with its OK.
  bool CloseDialogsAbove(GameLevel* level);
  void PauseAndResume(GameLevel* level);

  struct Turn {
    int level;
    bool miniGame;
  };
  std::vector<Turn> tour_;
  // When the tour had been played once (-1 before), and when the reference size was taken.
  double touredAt_ = -1, sampledAt_ = 0;
  double seconds_;
  Clock::time_point start_;
  Clock::time_point loadingUntil_;
  Dialog* lastTop_ = nullptr;
  long frames_ = 0, slowFrames_ = 0, slowWallFrames_ = 0;
  double slowest_ = 0, slowestWall_ = 0;
  long firstMinuteKb_ = 0;
  double nextReport_ = 60;
  int scenes_ = 0, miniGames_ = 0, clicks_ = 0, found_ = 0;
};

void Player::Pump(int ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  const double sampleAt = seconds_ >= 180 ? 60 : seconds_ / 3;
  while (Clock::now() < end) {
    platform::Message m;
    if (platform::PeekMessage(&m, true)) {
      platform::TranslateMessage(&m);
      platform::DispatchMessage(&m);
      continue;
    }
    const Clock::time_point before = Clock::now();
    const double cpuBefore = ThreadCpuMs();
    const ThreadCounts countsBefore = ThreadCountsNow();
    GetEngine().Tick();
    const double cpuMs = ThreadCpuMs() - cpuBefore;
    const Clock::time_point after = Clock::now();
    ++frames_;
    if (TopDialog() != lastTop_) {
      lastTop_ = TopDialog();
      Loading();
    }
    const double wallMs = std::chrono::duration<double, std::milli>(after - before).count();
    if (after > loadingUntil_) {
      if (wallMs > slowestWall_) slowestWall_ = wallMs;
      if (cpuMs > slowest_) slowest_ = cpuMs;
      if (wallMs > g_frameLimitMs) ++slowWallFrames_;
      if (g_frameLimitMs > 0 && cpuMs > g_frameLimitMs) {
        ++slowFrames_;
        const ThreadCounts counts = ThreadCountsNow();
        std::fprintf(stderr,
                     "slow frame: %.1f ms of work (%.1f ms wall, %ld page faults, %ld times "
                     "preempted) at %.1f s on %s\n",
                     cpuMs, wallMs, counts.faults - countsBefore.faults,
                     counts.preempted - countsBefore.preempted, Elapsed(), ScreenName().c_str());
      }
    }
    if (firstMinuteKb_ == 0 && touredAt_ >= 0 && Elapsed() >= sampleAt) {
      firstMinuteKb_ = ResidentKb();
      sampledAt_ = Elapsed();
    }
    if (Elapsed() >= nextReport_) {
      std::printf("soak: %4.0f s, resident %ld kB (heap in use %zu kB), %d scenes, %d mini-games\n",
                  Elapsed(), ResidentKb(), mallinfo2().uordblks / 1024, scenes_, miniGames_);
      std::fflush(stdout);
      nextReport_ += 60;
    }
  }
}

void Player::Click(int x, int y) {
  const platform::WindowHandle window = GetGameApplication().GetMainWindow()->GetHandle();
  platform::headless::PostMouse(window, WM_MOUSEMOVE, 0, x, y);
  platform::headless::PostMouse(window, WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
  platform::headless::PostMouse(window, WM_LBUTTONUP, 0, x, y);
  ++clicks_;
}

void Player::Drag(int x0, int y0, int x1, int y1) {
  const platform::WindowHandle window = GetGameApplication().GetMainWindow()->GetHandle();
  platform::headless::PostMouse(window, WM_MOUSEMOVE, 0, x0, y0);
  platform::headless::PostMouse(window, WM_LBUTTONDOWN, platform::MK_LBUTTON, x0, y0);
  Pump(60);
  for (int step = 1; step <= 6; ++step) {
    const int x = x0 + (x1 - x0) * step / 6, y = y0 + (y1 - y0) * step / 6;
    platform::headless::PostMouse(window, WM_MOUSEMOVE, platform::MK_LBUTTON, x, y);
    Pump(30);
  }
  platform::headless::PostMouse(window, WM_LBUTTONUP, 0, x1, y1);
  ++clicks_;
}

void Player::ClickLayerPoint(const Layer* layer, int x, int y) {
  IntPoint origin{};
  layer->GetScreenPosition(&origin);
  Click(origin.x + x, origin.y + y);
}

void Player::MakePlayer() {
  auto* menu = Top<MainMenu>();
  if (menu == nullptr || GetPlayerList().currentId != -1) return;
  menu->OnCommand(ids::BTN_MAIN_PLAY);
  Pump(600);
  if (auto* name = Top<NewPlayerDialog>()) {
    auto* entry =
        dynamic_cast<TextEntry*>(name->GetPage()->GetContent()->FindChild(ids::NEW_PLAYER_NAME));
    for (char c : std::string("Soak"))
      if (entry) entry->DispatchChar(c, 1, 0);
    name->OnEnterKey();
  }
  Pump(600);
  if (auto* character = Top<NewPlayerModeDialog>()) character->OnCommand(ids::BTN_OK);
  Pump(600);
}

bool Player::CloseDialogsAbove(GameLevel* level) {
  for (int i = 0; i < 4 && TopDialog() != level; ++i) {
    if (Dialog* top = TopDialog()) top->OnCommand(ids::BTN_OK);
    Pump(500);
  }
  return TopDialog() == level;
}

void Player::PauseAndResume(GameLevel* level) {
  level->OnCommand(ids::BTN_MENU_PAUSE);
  Pump(700);
  if (Dialog* top = TopDialog(); top != nullptr && top != level) top->OnCommand(ids::BTN_OK);
  Pump(700);
  CloseDialogsAbove(level);
}

void Player::PlayScene(HiddenObjectLevel* level) {
  ++scenes_;
  HiddenObjectBoard* board = level->GetSceneBoard();
  const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
  for (int step = 0; Clock::now() < end && !TimeUp(); ++step) {
    if (!CloseDialogsAbove(level)) return;
    if (step == 5) PauseAndResume(level);
    SceneObjectList* scene = board->GetScene();
    const SceneObject* target = nullptr;
    if (scene != nullptr && Random(5) != 0) {
      // A listed object still to find, or a coin now and then.
      for (int place = 0; place < scene->ObjectCount() && !target; ++place) {
        const SceneObject* o = scene->ObjectAt(place);
        if (o->active && o->HoldsCoin() && Random(3) == 0) target = o;
      }
      const int left = scene->RemainingCount();
      if (!target && left > 0) target = scene->GetRemaining(Random(left));
    }
    if (target != nullptr) {
      ClickLayerPoint(board, (target->left + target->right) / 2,
                      (target->top + target->bottom) / 2);
      ++found_;
    } else {
      ClickLayerPoint(board, Random(780), Random(500));  // a miss
    }
    Pump(900);
    if (TopDialog() != level && !Top<GameLevel>()) return;  // won: the summary follows
  }
}

void Player::PlayTiles(TileGameScreen* screen) {
  ++miniGames_;
  TileGridBoard* board = screen->GetTileBoard();
  const Clock::time_point end = Clock::now() + std::chrono::seconds(8);
  for (int step = 0; Clock::now() < end && !TimeUp(); ++step) {
    if (!CloseDialogsAbove(screen)) return;
    if (step == 8) PauseAndResume(screen);
    TileGrid* grid = board ? board->GetGrid() : nullptr;
    if (grid == nullptr) return;
    for (int tries = 0; tries < 50; ++tries) {
      const int r = Random(kTileRows), c = Random(kTileColumns);
      if (!grid->IsPresent(r, c)) continue;
      const IntPoint centre = grid->CellCentre(r, c);
      ClickLayerPoint(board, centre.x, centre.y);
      break;
    }
    Pump(450);
  }
}

void Player::PlayMemory(MemoryScreen* screen) {
  ++miniGames_;
  MemoryBoard* board = screen->GetMemoryBoard();
  const Clock::time_point end = Clock::now() + std::chrono::seconds(8);
  for (int step = 0; Clock::now() < end && !TimeUp(); ++step) {
    if (!CloseDialogsAbove(screen)) return;
    if (step == 8) PauseAndResume(screen);
    if (board == nullptr) return;
    MemoryGame& game = board->GetGame();
    const int r = Random(MemoryGame::kRows), c = Random(MemoryGame::kColumns);
    const IntPoint card = game.CardPosition(r, c);
    ClickLayerPoint(board, card.x + game.GetCardWidth() / 2, card.y + game.GetCardHeight() / 2);
    Pump(500);
  }
}

void Player::PlayJigsaw(JigsawScreen* screen) {
  ++miniGames_;
  JigsawBoard* board = screen->GetJigsawBoard();
  const Clock::time_point end = Clock::now() + std::chrono::seconds(8);
  for (int step = 0; Clock::now() < end && !TimeUp(); ++step) {
    if (!CloseDialogsAbove(screen)) return;
    if (step == 6) PauseAndResume(screen);
    if (board == nullptr) return;
    JigsawPieceList& loose = board->GetLoose();
    if (loose.IsEmpty()) return;
    // The top piece, carried from its middle to its place.
    const JigsawPiece* piece = loose.Tail();
    const IntPoint target = board->TargetOf(*piece);
    IntPoint origin{};
    board->GetScreenPosition(&origin);
    const int dx = board->GetCellWidth() / 2, dy = board->GetCellHeight() / 2;
    Drag(origin.x + piece->x + dx, origin.y + piece->y + dy, origin.x + target.x + dx,
         origin.y + target.y + dy);
    Pump(500);
  }
}

void Player::PlayTurn(int turn) {
  PlayerProfile& profile = GetCurrentProfile();
  const Turn& next = tour_[turn % tour_.size()];
  profile.level = next.level;
  profile.miniGameTurn = next.miniGame;
  // As the map starts a turn, resuming the level's save when there is one.
  const bool resume = Random(2) == 0;
  Loading();
  const bool started = profile.miniGameTurn ? StartMiniGameTurn(profile.level, resume)
                                            : StartSceneTurn(profile.level, resume);
  if (!started) return;
  Pump(2500);
  if (std::getenv("CL_SOAK_TRACE"))
    std::fprintf(stderr, "turn %d: level %d%s, top %s\n", turn, profile.level,
                 profile.miniGameTurn ? " (mini-game)" : "",
                 TopDialog() ? typeid(*TopDialog()).name() : "none");
  if (auto* level = Top<HiddenObjectLevel>()) {
    PlayScene(level);
  } else if (auto* tiles = Top<TileGameScreen>()) {
    PlayTiles(tiles);
  } else if (auto* memory = Top<MemoryScreen>()) {
    PlayMemory(memory);
  } else if (auto* jigsaw = Top<JigsawScreen>()) {
    PlayJigsaw(jigsaw);
  } else {
    // A first-time note over the level.
    if (Dialog* top = TopDialog()) top->OnCommand(ids::BTN_OK);
    Pump(1500);
  }
  // Whatever came after (a summary, a postcard, the map) is left for the main menu, which
  // closes the level and so saves it when it is unfinished.
  Pump(1200);
  Loading();
  ShowMainMenuScreen();
  Pump(1500);
}

int Player::Run() {
  start_ = Clock::now();
  Loading();
  Pump(6500);  // the splash and the main menu's arrival
  MakePlayer();
  if (GetPlayerList().currentId == -1) {
    std::fprintf(stderr, "soak: no player could be made\n");
    return 3;
  }
  for (int turn = 0; !TimeUp(); ++turn) {
    if (turn == static_cast<int>(tour_.size())) touredAt_ = Elapsed();
    PlayTurn(turn);
  }
  const long endKb = ResidentKb();
  const double growth = firstMinuteKb_ > 0 ? 100.0 * (endKb - firstMinuteKb_) / firstMinuteKb_ : 0;
  std::printf(
      "soak: %.0f s, %ld frames, %d scenes, %d mini-games, %d clicks (%d aimed at objects); "
      "resident %ld kB at %.0f s, %ld kB at the end (%+.1f%%); outside loading the "
      "slowest frame took %.1f ms of work and %.1f ms of wall time",
      Elapsed(), frames_, scenes_, miniGames_, clicks_, found_, firstMinuteKb_, sampledAt_, endKb,
      growth, slowest_, slowestWall_);
  if (g_frameLimitMs > 0)
    std::printf(" (over %d ms: %ld of work, %ld of wall time)\n", g_frameLimitMs, slowFrames_,
                slowWallFrames_);
  else
    std::printf(" (frames not judged)\n");
  bool ok = true;
  if (growth > 10.0) {
    std::fprintf(stderr, "soak: the resident size grew by %.1f%%\n", growth);
    ok = false;
  }
  if (slowFrames_ > 0) {
    std::fprintf(stderr, "soak: %ld frames over %d ms\n", slowFrames_, g_frameLimitMs);
    ok = false;
  }
  if (firstMinuteKb_ == 0) {
    std::fprintf(stderr, "soak: too short a run to play the levels through once\n");
    ok = false;
  }
  if (scenes_ == 0 || miniGames_ == 0) {
    std::fprintf(stderr, "soak: no scene or no mini-game was played\n");
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak-player SECONDS [SEED] [-no3d] [--no-frame-limit]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  unsigned seed = 1;
  std::string line = argv[0];
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--no-frame-limit")
      g_frameLimitMs = 0;
    else if (argv[i][0] == '-')
      line += std::string(" ") + argv[i];
    else
      seed = static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10));
  }
  // A fresh user: the game's data and settings in a folder of this run's own.
  std::string user = (std::filesystem::temp_directory_path() / "cl-soak-XXXXXX").string();
  if (mkdtemp(user.data()) == nullptr) return 2;
  setenv("XDG_DATA_HOME", (user + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (user + "/config").c_str(), 1);
  // Its own single-instance lock too, so that soaks and other runs of the game go side by side.
  const std::string runtime = user + "/runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  platform::SetMessageBoxHook(&AnswerYes);
  SetMiniGameScreenFactory(&CreateMiniGameScreen);
  GameApplication& app = GetGameApplication();
  app.SetEntryValues(nullptr, line.c_str(), platform::SW_SHOWNORMAL);
  app.InitPaths();
  platform::OpenSettings(GetMakerKey().CStr(), GetProductKey().CStr());
  if (!app.RegisterWindowClass() || !app.Init()) {
    std::fprintf(stderr, "soak: start-up failed\n");
    return 1;
  }
  const int result = Player(seconds, seed).Run();
  std::error_code error;
  std::filesystem::remove_all(user, error);
  std::fflush(stdout);
  // The application's own exit path would wait for the window to close; the process ends here.
  std::_Exit(result);
}
