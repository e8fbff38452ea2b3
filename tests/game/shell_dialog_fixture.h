#pragma once
// The game's dialogs on an engine started for real behind the headless window, reading layouts
// that each test writes into a data root of its own (the packed archive is closed), so that a
// test can give a dialog a layout that lacks an id or carries a hostile format. The player
// list, the profile and the high scores start empty, with their files in a folder of the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_paths.h"
#include "game/high_score_table.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "platform/files.h"
#include "tests/core/started_engine_fixture.h"

// The dialog under the ones a test pushes (the main menu's place), recording what it is told.
class BaseDialog : public Dialog {
 public:
  void OnCreate() override {}
  void OnNotify(int sourceId, int code, int a, int b) override {
    notifications.push_back({sourceId, code, a, b});
  }
  struct Notification {
    int source, code, a, b;
  };
  std::vector<Notification> notifications;
};

// A 24-bit BMP file of that size, one colour.
inline std::vector<uint8_t> Bmp(int width, int height) {
  const int row = (width * 3 + 3) / 4 * 4;
  const uint32_t size = 54 + static_cast<uint32_t>(row * height);
  std::vector<uint8_t> b(size, 0);
  auto put = [&](int at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (size_t i = 54; i < b.size(); i += 3) {
    if (i + 2 < b.size()) b[i] = 0x40, b[i + 1] = 0x80, b[i + 2] = 0xC0;
  }
  return b;
}

// Writes a whole file.
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Empties the three game objects, as a fresh start finds them.
inline void ResetGameObjects() {
  PlayerList& players = GetPlayerList();
  while (players.GetCount() > 0) players.Remove(players.GetEntry(0)->id);
  players.currentId = -1;
  PlayerProfile& profile = GetCurrentProfile();
  profile.name = "";
  profile.character = 0;
  profile.Reset(-1);
  GetHighScoreTable().Reset();
}

class ShellDialogTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    SetGameIdRegistrar(&RegisterGameIds);
    StartedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    engine_.SetCursorSuppressed(true);
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() /
            ("cl-shell-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Data");
    fs::create_directories(root_ / "saves");
    // The demo's font and control strips give the test layouts something to draw.
    const std::string program = platform::GetExecutablePath();
    const fs::path bin = program.substr(0, program.rfind('/'));
    for (const char* name :
         {"Fonts/Regular16.png", "Fonts/Regular16.txt", "Demo/button.png", "Demo/checkbox.png",
          "Demo/thumb.png", "Demo/icons.png", "Demo/radio.png", "Demo/up.png", "Demo/down.png"}) {
      fs::create_directories((root_ / "Data" / name).parent_path());
      fs::copy_file(bin / "Data" / name, root_ / "Data" / name,
                    fs::copy_options::overwrite_existing);
    }
    engine_.GetResourceManager()->OpenArchive(nullptr);
    SetDataRoot((root_.string() + "/").c_str());
    SetGameFoldersForTesting(String((root_ / "saves").string() + "/"),
                             String(root_.string() + "/"));
    ResetGameObjects();
    base_ = new BaseDialog;
    engine_.PushScreen(base_, false, false, false);
  }

  void TearDown() override {
    ResetGameObjects();
    SetGameFoldersForTesting(String(), String());
    StartedEngineTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  // A layout file under the data root, e.g. Write("Data\\NotifyDlg.xml", ...); the body is
  // wrapped in a Layer with the demo font as FONT_T.
  void Write(const std::string& relative, const std::string& body) {
    std::string path = relative;
    for (char& c : path) c = c == '\\' ? '/' : c;
    std::ofstream((root_ / path).string())
        << "<?xml version=\"1.0\"?>\n<Layer Path=\"Data\">\n"
        << "<Font ID=\"FONT_T\" SrcImage=\"Fonts\\Regular16.png\" "
           "SrcData=\"Fonts\\Regular16.txt\"/>\n"
        << body << "\n</Layer>\n";
  }

  static std::string ButtonXml(const char* id, int x, int y) {
    return std::string("<Button ID=\"") + id + "\" Src=\"Demo\\button.png\" States=\"4\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" FontID=\"FONT_T\"/>\n";
  }

  void Frame() {
    Layer::RequestRedraw();
    engine_.Tick();
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 16) {
      clock_.Advance(16);
      Frame();
    }
  }
  Dialog* Top() const { return engine_.GetTopDialog(); }
  template <typename T>
  T* TopAs() const {
    return dynamic_cast<T*>(engine_.GetTopDialog());
  }

  std::filesystem::path root_;
  BaseDialog* base_ = nullptr;
};
