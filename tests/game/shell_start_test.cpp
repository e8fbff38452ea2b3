// The game's first screens end to end: the real application object started on the headless
// window with a manual clock, the content the build packed, and input posted to the window's
// message queue: the splash, the main menu with its music, a first player made by name and
// character, the options, and Quit; then a second start finds the player and the settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/app_settings.h"
#include "engine/core/application_base.h"
#include "engine/core/main_window.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/link_button.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "game/game_application.h"
#include "game/game_hooks.h"
#include "game/main_menu.h"
#include "game/map_dialog.h"
#include "game/new_player_dialog.h"
#include "game/new_player_mode_dialog.h"
#include "game/options_dlg.h"
#include "game/splash_dialog.h"
#include "game/splash_screen.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "platform/startup_mark.h"
#include "platform/window.h"
#include "sound/sound_manager.h"
#include "tests/game/shell_dialog_fixture.h"

namespace {

namespace fs = std::filesystem;

// The program folder, where the optional logo files are looked for.
std::string GetDataRootForLogo() {
  return GetExecutableFolder().CStr();
}

class ShellStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cl-shell-start-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    platform::UseHeadlessWindows();
    platform::UseClock(&clock_);
    GetDisplayState() = DisplayState{};
    GetAppSettings() = AppSettings{};
    ResetGameObjects();
    SplashDialog::ResetMusicStarted();
  }
  void TearDown() override {
    platform::ReleaseSingleInstance(GetTitle().CStr());
    platform::ShutdownWindowSystem();
    platform::UseClock(nullptr);
    ResetGameObjects();
    fs::remove_all(dir_);
  }

  // The entry function's steps, in a window on the software path.
  bool Start(GameApplication& app) {
    app_ = &app;
    app.SetEntryValues(nullptr, "corvantis-lindmere -no3d", platform::SW_SHOW);
    app.InitPaths();
    platform::OpenSettingsFiles((dir_ / "user.txt").string(), (dir_ / "machine.txt").string());
    RegistryWriteInt(nullptr, "FullScreen", 0);
    if (!app.RegisterWindowClass()) return false;
    return app.Init();
  }
  platform::WindowHandle Window() const { return app_->GetMainWindow()->GetHandle(); }
  Engine& GetEngine() const { return app_->GetEngine(); }

  // What the main loop does while the clock runs on: every waiting message, then a tick.
  void Pump() {
    platform::Message m;
    while (platform::PeekMessage(&m, true)) {
      platform::TranslateMessage(&m);
      platform::DispatchMessage(&m);
    }
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 16) {
      clock_.Advance(16);
      Pump();
      GetEngine().Tick();
    }
  }
  template <typename T>
  T* Top() const {
    return dynamic_cast<T*>(GetEngine().GetTopDialog());
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint8_t> pixels(800 * 600 * 4);
    EXPECT_TRUE(GetEngine().GetRenderer()->ReadBackBuffer(pixels.data(), 800 * 4));
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }

  void Mouse(uint32_t message, unsigned keys, int x, int y) {
    platform::headless::PostMouse(Window(), message, keys, x, y);
    Pump();
  }
  // The engine acts on a new position when it is reported twice.
  void MoveTo(int x, int y, unsigned keys) {
    platform::Point screen{x, y};
    platform::ClientToScreen(Window(), &screen);
    platform::headless::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 2; ++i) Mouse(platform::WM_MOUSEMOVE, keys, x, y);
  }
  // A click in the middle of what the layer drew in the last frame.
  void Click(Layer* layer) {
    ASSERT_NE(layer, nullptr);
    Rect r;
    layer->GetDrawnRect(&r);
    ASSERT_LT(r.left, r.right);
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    MoveTo(x, y, 0);
    Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    Mouse(platform::WM_LBUTTONUP, 0, x, y);
    Run(32);
  }
  static Layer* Control(PageDialog* dialog, int id) {
    return dialog ? dialog->GetPage()->GetContent()->FindChild(id) : nullptr;
  }

  fs::path dir_;
  platform::ManualClock clock_{1000};
  GameApplication* app_ = nullptr;
  int dragged_ = -1;  // the music volume the first run left
};

TEST_F(ShellStartTest, SplashMenuFirstPlayerOptionsAndQuitThroughTheWindow) {
  {
    GameApplication app;
    ASSERT_TRUE(Start(app));
    Run(1200);
    auto* splash = Top<SplashDialog>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->ShowsDistributorLogo());
    EXPECT_EQ(Pixel(20, 20), 0xFBD139u);    // the built-in screen's background
    EXPECT_NE(Pixel(400, 230), 0xFBD139u);  // its logo
    const SoundManager* sound = GetEngine().GetSoundManager();
    EXPECT_NE(sound->GetStream(ids::MUSIC_MAINMENU), 0u);

    Run(3000);
    auto* menu = Top<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->HasFailed()) << menu->GetFrontPage()->GetMissing();
    EXPECT_EQ(sound->GetMusicStream(), sound->GetStream(ids::MUSIC_MAINMENU));

    Click(menu->GetFrontPage()->GetContent()->FindChild(ids::BTN_MAIN_PLAY));
    Run(600);
    auto* name = Top<NewPlayerDialog>();
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->HasFailed()) << name->GetPage()->GetMissing();
    platform::headless::PostText(Window(), "Wren");
    platform::headless::PostKey(Window(), platform::VK_RETURN, false);
    Pump();
    Run(600);
    auto* character = Top<NewPlayerModeDialog>();
    ASSERT_NE(character, nullptr);
    EXPECT_STREQ(character->GetName().CStr(), "Wren");
    EXPECT_FALSE(character->HasFailed()) << character->GetPage()->GetMissing();
    RadioButtonGroup* family =
        character->GetPage()->GetContent()->FindRadioGroup(ids::RADIO_BUTTON_FAMILY);
    ASSERT_NE(family, nullptr);
    ASSERT_EQ(family->GetMembers().size(), 6u);
    Click(family->GetMembers()[5]);
    Click(Control(character, ids::BTN_OK));
    // The new player is greeted, and Play goes on to the map.
    EXPECT_NE(std::string(menu->GetWelcomeText().CStr()).find("Wren"), std::string::npos);
    Run(600);
    EXPECT_NE(Top<MapDialog>(), nullptr);
    ASSERT_EQ(GetPlayerList().GetCount(), 1);
    EXPECT_EQ(GetPlayerList().currentId, 0);
    EXPECT_EQ(GetPlayerList().GetCharacter(0), 5);
    // Back to a main menu for the options and Quit.
    GameHooks::CreateMainMenu();
    Run(600);
    menu = Top<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(std::string(menu->GetWelcomeText().CStr()).find("Wren"), std::string::npos);

    Click(menu->GetFrontPage()->GetContent()->FindChild(ids::BTN_OPTIONS));
    Run(600);
    auto* options = Top<OptionsDlg>();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->HasFailed()) << options->GetPage()->GetMissing();
    auto* relaxed = dynamic_cast<CheckBox*>(Control(options, ids::CHECKBOX_RELAXEDMODE));
    Click(relaxed);
    EXPECT_TRUE(relaxed->IsChecked());
    auto* music = dynamic_cast<Slider*>(Control(options, ids::SLIDER_MUSIC));
    ASSERT_NE(music, nullptr);
    // The thumb dragged 60 pixels to the left sets the music volume while it moves.
    ASSERT_NE(music->GetThumb(), nullptr);
    Rect thumb;
    music->GetThumb()->GetDrawnRect(&thumb);
    const int x = (thumb.left + thumb.right) / 2;
    const int y = (thumb.top + thumb.bottom) / 2;
    MoveTo(x, y, 0);
    Mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    MoveTo(x - 60, y, platform::MK_LBUTTON);
    const int dragged = GetAppSettings().musicVolume;
    dragged_ = dragged;
    EXPECT_LT(dragged, 50);
    EXPECT_EQ(dragged, music->GetValue());
    EXPECT_EQ(sound->GetMusicVolume(), dragged);  // heard at once
    Mouse(platform::WM_LBUTTONUP, 0, x - 60, y);
    Click(Control(options, ids::BTN_OK));
    Run(600);
    EXPECT_EQ(Top<MainMenu>(), menu);
    EXPECT_TRUE(GetCurrentProfile().relaxed);

    Click(menu->GetFrontPage()->GetContent()->FindChild(ids::BTN_QUIT));
    EXPECT_EQ(app.Run(), 0);
  }
  const fs::path saves = fs::path(getenv("XDG_DATA_HOME")) / "Quentwick";
  bool sawList = false;
  for (const auto& entry : fs::recursive_directory_iterator(saves)) {
    sawList = sawList || entry.path().filename() == "list.usr";
  }
  EXPECT_TRUE(sawList);

  // A second start: the player, the relaxed mode and the music volume are back.
  platform::ReleaseSingleInstance(GetTitle().CStr());
  ResetGameObjects();
  SplashDialog::ResetMusicStarted();
  GetAppSettings() = AppSettings{};
  {
    GameApplication app;
    ASSERT_TRUE(Start(app));
    EXPECT_EQ(GetPlayerList().currentId, 0);
    EXPECT_STREQ(GetCurrentProfile().name.CStr(), "Wren");
    EXPECT_TRUE(GetCurrentProfile().relaxed);
    EXPECT_EQ(GetAppSettings().musicVolume, dragged_);
    Run(4500);
    auto* menu = Top<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(std::string(menu->GetWelcomeText().CStr()).find("Wren"), std::string::npos);
    app.Quit();
    app.Run();
  }
}

std::vector<std::string> g_opened;
bool RecordUrl(const std::string& url) {
  g_opened.push_back(url);
  return true;
}

// The partner logo sits with its lower right corner at (272, 527) and opens its address only
// when it is an http or https one, and then only through the link opener, never a shell.
TEST_F(ShellStartTest, ThePartnerLogoLinksOnlyToWebAddresses) {
  GameApplication app;
  ASSERT_TRUE(Start(app));
  const fs::path logo = fs::path(GetDataRootForLogo()) / "MenuLogo.BMP";
  WriteFile(logo, Bmp(100, 40));
  LinkButton::SetUrlOpener(&RecordUrl);
  const std::string key = std::string("Software\\Quentwick\\") + GetProductKey().CStr();
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {{"https://partner.example/games?id=7", true},
                        {"http://partner.example/", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"https://partner.example/$(reboot)", false},
                        {"", false}};
  for (const Case& c : cases) {
    // The machine-wide hive is read-only to the program: written here as a user hive first.
    platform::OpenSettingsFiles((dir_ / "machine.txt").string(), "");
    platform::SettingsWriteString(key, "PartnerURL", c.url);
    platform::OpenSettingsFiles((dir_ / "user.txt").string(), (dir_ / "machine.txt").string());
    auto* menu = new MainMenu();
    GetEngine().PushScreen(menu, false, false, false);
    LinkButton* link = menu->GetLogo();
    ASSERT_NE(link, nullptr) << c.url;
    IntPoint at;
    link->GetPosition(&at);
    EXPECT_EQ(at.x, 172);
    EXPECT_EQ(at.y, 487);
    g_opened.clear();
    link->OnClick();
    EXPECT_EQ(g_opened.size(), c.opens ? 1u : 0u) << c.url;
    if (c.opens && !g_opened.empty()) {
      EXPECT_EQ(g_opened[0], c.url);
    }
    CloseTopDialog(false, 1);
  }
  LinkButton::SetUrlOpener(nullptr);
  fs::remove(logo);
  app.Quit();
  app.Run();
}

// The start-up benchmark's end point: the main menu marks it once, when its fade-in from the
// splash has ended, and not while it is still coming in or when it is shown again later.
TEST_F(ShellStartTest, TheMainMenuMarksTheEndOfTheStartUpOnceItsFadeEnds) {
  const fs::path marks = dir_ / "startup-marks";
  setenv("CL_STARTUP_MARK_FILE", marks.c_str(), 1);
  auto marked = [&marks] {
    std::ifstream in(marks);
    std::string name;
    long long ns = 0;
    int count = 0;
    while (in >> name >> ns) count += name == platform::kMainMenuShown;
    return count;
  };
  GameApplication app;
  ASSERT_TRUE(Start(app));
  int frames = 0;
  while (frames < 600 && !(Top<MainMenu>() && GetEngine().GetSwitchState() == 0)) {
    EXPECT_EQ(marked(), 0) << "marked before the menu was fully shown, frame " << frames;
    Run(16);
    ++frames;
  }
  ASSERT_NE(Top<MainMenu>(), nullptr);
  EXPECT_EQ(marked(), 1);
  GameHooks::CreateMainMenu();
  Run(1000);
  EXPECT_EQ(marked(), 1);
  unsetenv("CL_STARTUP_MARK_FILE");
  app.Quit();
  app.Run();
}

}  // namespace
