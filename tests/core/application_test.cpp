// Start-up, settings and exit of the application frame, run against settings files of the test's
// own and SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app_settings.h"
#include "engine/core/application.h"
#include "engine/core/registry.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "platform/instance.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

// An application without a first dialog, so start-up and exit can run with no screens of a game.
// It counts the OnStartup calls and returns a distinct 42 from OnExit.
class TestApplication : public Application {
 public:
  TestApplication() : Application(16) {}
  Dialog* CreateFirstDialog() override { return nullptr; }
  void OnSplashFinished() override {}
  void OnStartup() override { startupCalls++; }
  int OnExit() override { return 42; }
  int startupCalls = 0;
};

// Global because the hook is a plain function pointer and can carry no state; SetUp empties it for
// each test.
std::vector<std::string> g_boxes;
// Answers at once, Yes to a yes/no question and OK to the rest, so no test waits for a user.
int RecordBox(platform::WindowHandle, const char* text, const char*, uint32_t flags) {
  g_boxes.push_back(text);
  return (flags & platform::MB_YESNO) ? platform::IDYES : platform::IDOK;
}

// Each test process gets its own title (so its own single-instance lock), data folder and
// settings files.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseSdlWindows();
    dir_ = fs::temp_directory_path() / ("cl-app-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Has to be set before Prepare calls InitPaths, or the data folder would be looked for under
    // the real user's home.
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    title_ = "Lindmere Test " + std::to_string(getpid());
    platform::RegisterResourceString(64, title_.c_str());
    platform::SetMessageBoxHook(&RecordBox);
    g_boxes.clear();
    // No application exists yet, so these accessors reach the fallback instances. They last as
    // long as the process, and values left by an earlier test would otherwise still be there.
    GetDisplayState() = DisplayState{};
    GetAppSettings() = AppSettings{};
    SetRegistryDefaultsInForce(false);
  }
  void TearDown() override {
    // The title holds only the process id, so tests run in one process share it. Without this
    // release, the next test's Init could take itself for a second instance.
    platform::ReleaseSingleInstance(title_);
    platform::SetMessageBoxHook(nullptr);
    fs::remove_all(dir_);
  }

  // Runs the entry's own steps up to the settings store, as WinMain does.
  void Prepare(TestApplication& app, const char* commandLine) {
    // The settings files are opened last and Init is left to the test. Values a test writes
    // between Prepare and Init are therefore the ones start-up reads.
    app.SetEntryValues(nullptr, commandLine, platform::SW_SHOW);
    app.InitPaths();
    // A failed ASSERT in a helper returns from the helper alone; the calling test still runs on.
    ASSERT_TRUE(app.RegisterWindowClass());
    platform::OpenSettingsFiles((dir_ / "user.txt").string(), (dir_ / "machine.txt").string());
  }

  // Builds the path at which the registry functions keep the product's values; a null subkey means
  // the product's own key.
  static std::string Key(const char* subkey = nullptr) {
    std::string key = std::string("Software\\Quentwick\\") + GetProductKey().CStr();
    if (subkey) key += std::string("\\") + subkey;
    return key;
  }

  // Reads the store directly, past the registry readers, so neither a caller's default nor the
  // defaults-in-force switch can hide what was written. A value that is absent, of another kind or
  // not four bytes long gives -999, which no test here stores.
  static int StoredInt(const char* name, const char* subkey = nullptr) {
    platform::ValueKind kind;
    std::vector<uint8_t> data;
    if (!platform::SettingsReadValue(platform::Hive::kCurrentUser, Key(subkey), name, &kind,
                                     &data) ||
        kind != platform::ValueKind::kDword || data.size() != 4) {
      return -999;
    }
    // The lowest byte comes first: FA 00 00 00 is 250.
    return data[0] | (data[1] << 8) | (data[2] << 16) | (data[3] << 24);
  }

  fs::path dir_;
  std::string title_;
};

TEST(ApplicationBaseTest, SwitchesAreTokensComparedWithoutCase) {
  struct Case {
    const char* line;
    int width, height;
    bool wide;
  } cases[] = {
      {"prog -ScreenWidth 1280 -SCREENHEIGHT 720", 1280, 720, false},
      {"prog -screenwidth 1024", 1024, 0, false},
      {"prog -Widescreen -ScreenWidth", 0, 0, true},
      {"prog  -widescreen   -ScreenHeight  600", 0, 600, true},
      {"prog -ScreenWidthX 5", 0, 0, false},
  };
  // A switch has to match a whole token, so -ScreenWidthX does not count as -ScreenWidth. A
  // missing switch and one with no value after it both give 0, and repeated spaces make no empty
  // tokens.
  for (const Case& c : cases) {
    TestApplication app;
    app.SetEntryValues(nullptr, c.line, 1);
    EXPECT_EQ(app.GetSwitchValue("-ScreenWidth"), c.width) << c.line;
    EXPECT_EQ(app.GetSwitchValue("-ScreenHeight"), c.height) << c.line;
    EXPECT_EQ(app.HasSwitch("-Widescreen"), c.wide) << c.line;
  }
}

TEST(ApplicationBaseTest, WideDisplaysAreWiderThanAboutOnePointFiveThree) {
  struct Case {
    int w, h;
    bool wide;
  } cases[] = {{800, 600, false}, {1280, 1024, false}, {1024, 768, false},
               {1440, 900, true}, {1920, 1080, true},  {1280, 720, true}};
  // 1280x1024 is 1.25 and 800x600 is 1.33, while the narrowest wide case, 1440x900, is 1.6. The
  // limit lies between; the exact ratio is not pinned here.
  for (const Case& c : cases) EXPECT_EQ(Application::IsWideDisplay(c.w, c.h), c.wide) << c.w;
}

TEST(ApplicationBaseTest, ProductKeyAndBaseName) {
  // The colon is dropped, as the key also serves as a folder name.
  EXPECT_STREQ(ComputeProductKey(String("Corvantis: Lindmere")).CStr(), "Corvantis Lindmere");
  EXPECT_STREQ(BaseNameOf(String("/opt/games/corvantis-lindmere")).CStr(), "corvantis-lindmere");
  // The dot belongs to a folder, so only one after the last separator may start an extension.
  // Slash and backslash both count as separators.
  EXPECT_STREQ(BaseNameOf(String("/opt/my.games/corvantis")).CStr(), "corvantis");
  EXPECT_STREQ(BaseNameOf(String("C:\\Games\\Lindmere.exe")).CStr(), "Lindmere");
}

TEST_F(ApplicationTest, CommonDataFolderIsPrivateAndUnderTheUserDataHome) {
  TestApplication app;
  Prepare(app, "prog");
  std::string folder = GetCommonDataFolder().CStr();
  EXPECT_EQ(folder, (dir_ / "data" / "Quentwick" / GetProductKey().CStr()).string() + "/");
  auto perms = fs::status(folder).permissions();
  // Masks out the owner's bits: no permission may be left for the group or for others.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_STREQ(GetCrashReportPath().CStr(), (folder + "Error.txt").c_str());
  EXPECT_STREQ(GetVersionText().CStr(), "");  // computed by Init
}

TEST_F(ApplicationTest, RegistryReadersKeepKindsApart) {
  TestApplication app;
  Prepare(app, "prog");
  ASSERT_TRUE(RegistryWriteString(nullptr, "MusicVolume", "abcd"));
  ASSERT_TRUE(RegistryWriteInt(nullptr, "Name", 7));
  ASSERT_TRUE(RegistryWriteInt(nullptr, "Two", 2));
  EXPECT_EQ(RegistryReadInt(nullptr, "MusicVolume", 50), 50);  // four bytes of text are no number
  EXPECT_STREQ(RegistryReadString(nullptr, "Name", "dflt").CStr(), "dflt");
  // The default of true applies to a missing value; a stored 2 is present and reads as false.
  EXPECT_FALSE(RegistryReadBool(nullptr, "Two", true));  // only a stored 1 is true
  EXPECT_EQ(RegistryReadInt("3DSettings", "Missing", 6), 6);
  // Zeroed and longer than the text, so the comparison finds a terminator whether or not the
  // stored bytes include one.
  char raw[8] = {};
  EXPECT_TRUE(RegistryReadRaw(raw, sizeof raw, nullptr, "MusicVolume"));
  EXPECT_STREQ(raw, "abcd");
  // With defaults in force the stored 7 is passed over and the caller's 3 comes back. The switch
  // has to go off again before the deletion is checked, as the 9 below would otherwise come back
  // even if the value were still stored.
  SetRegistryDefaultsInForce(true);
  EXPECT_EQ(RegistryReadInt(nullptr, "Name", 3), 3);
  SetRegistryDefaultsInForce(false);
  EXPECT_TRUE(RegistryWriteString(nullptr, "Name", nullptr));  // deletes the value
  EXPECT_EQ(RegistryReadInt(nullptr, "Name", 9), 9);
}

TEST_F(ApplicationTest, InitReadsClampsAndExitWritesBackInOrder) {
  TestApplication app;
  Prepare(app, "prog -no3d");
  // Both volumes lie outside 0 to 100: 250 is read as 100 and -5 as 0. Exit then writes the
  // clamped numbers over the stored ones.
  RegistryWriteInt(nullptr, "SoundsVolume", 250);
  RegistryWriteInt(nullptr, "MusicVolume", -5);
  RegistryWriteInt(nullptr, "SoundsOn", 0);
  RegistryWriteInt(nullptr, "FullScreen", 0);
  RegistryWriteInt(nullptr, "HardwareAcceleration", 1);
  // Shows the first message box as the reason for a failed start, with a guard for a failure that
  // showed none.
  ASSERT_TRUE(app.Init()) << (g_boxes.empty() ? "" : g_boxes[0]);
  EXPECT_EQ(app.startupCalls, 1);
  EXPECT_EQ(GetAppSettings().soundsVolume, 100);
  EXPECT_EQ(GetAppSettings().musicVolume, 0);
  EXPECT_FALSE(GetAppSettings().soundsOn);
  EXPECT_FALSE(GetDisplayState().fullScreen);
  // The command line wins over the stored 1, and the result is kept: exit writes 0 back.
  EXPECT_FALSE(GetDisplayState().hardwareAcceleration);  // "-no3d"
  EXPECT_STREQ(GetVersionText().CStr(), "v.1.0.0.7");
  EXPECT_TRUE(app.Quit());
  // Run returns 0 here, not the 42 that OnExit gives.
  EXPECT_EQ(app.Run(), 0);  // the window's destruction posted the quit; Exit ran
  EXPECT_EQ(StoredInt("SoundsVolume"), 100);
  EXPECT_EQ(StoredInt("MusicVolume"), 0);
  EXPECT_EQ(StoredInt("SoundsOn"), 0);  // never written, still as stored
  EXPECT_EQ(StoredInt("HardwareAcceleration"), 0);
  EXPECT_EQ(StoredInt("FullScreen"), 0);
  // Nothing stored this value beforehand, so the 1 is the default, written at exit.
  EXPECT_EQ(StoredInt("UseDDTM", "3DSettings"), 1);
}

TEST_F(ApplicationTest, UseRegistryDefaultsGivesADefaultRunAndIsReset) {
  TestApplication app;
  Prepare(app, "prog");
  RegistryWriteInt(nullptr, "UseRegistryDefaults", 1);
  RegistryWriteInt(nullptr, "SoundsVolume", 10);
  RegistryWriteInt(nullptr, "FullScreen", 0);
  RegistryWriteInt(nullptr, "HardwareAcceleration", 0);
  ASSERT_TRUE(app.Init());
  // Init clears the flag in the store itself, so the default run happens once. The volumes still
  // come out as 100 and 50 in this run, and exit replaces the stored 10 with 100.
  EXPECT_EQ(StoredInt("UseRegistryDefaults"), 0);
  EXPECT_EQ(GetAppSettings().soundsVolume, 100);
  EXPECT_EQ(GetAppSettings().musicVolume, 50);
  EXPECT_TRUE(GetDisplayState().hardwareAcceleration);
  app.Quit();
  app.Run();
  EXPECT_EQ(StoredInt("SoundsVolume"), 100);
  SetRegistryDefaultsInForce(false);
}

TEST_F(ApplicationTest, ShiftHeldTurnsHardwareAccelerationOffAndSwitchesGiveTheDisplaySize) {
  TestApplication app;
  Prepare(app, "prog -ScreenWidth 1280 -screenheight 720 -WIDESCREEN");
  RegistryWriteInt(nullptr, "HardwareAcceleration", 1);
  RegistryWriteInt(nullptr, "FullScreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  // Sets the modifier state that start-up reads, as if the key were down. It belongs to the whole
  // process, so it is cleared right after Init.
  SDL_SetModState(KMOD_LSHIFT);
  ASSERT_TRUE(app.Init());
  SDL_SetModState(KMOD_NONE);
  const DisplayState& ds = GetDisplayState();
  // Shift wins over the stored 1 just as -no3d does, and exit makes the change last.
  EXPECT_FALSE(ds.hardwareAcceleration);
  EXPECT_TRUE(ds.sizeFromSwitches);
  EXPECT_EQ(ds.displayWidth, 1280);
  EXPECT_EQ(ds.displayHeight, 720);
  EXPECT_TRUE(ds.wideScreenSwitch);
  EXPECT_TRUE(ds.displayIsWide);
  app.Quit();
  app.Run();
  EXPECT_EQ(StoredInt("HardwareAcceleration"), 0);
}

// The layers reach the application's one settings object through their accessors: what the
// display code and the engine change there is what exit writes, and what start-up read is what
// they see.
TEST_F(ApplicationTest, ExitWritesWhatTheLayersChangedInTheOneSettingsObject) {
  TestApplication app;
  Prepare(app, "prog -no3d");
  RegistryWriteInt(nullptr, "FullScreen", 0);
  RegistryWriteInt("3DSettings", "MinVideoMemory", 2);
  RegistryWriteString("3DSettings", "DirectXVersion", "9.0c");
  ASSERT_TRUE(app.Init());
  ProgramSettings& settings = app.GetSettings();
  // Comparing addresses shows that the accessors hand out the application's own objects and not
  // copies, which the writes below depend on.
  EXPECT_EQ(&GetAppSettings(), &settings.app);
  EXPECT_EQ(&GetDisplayState(), &settings.display);
  EXPECT_EQ(&GetDisplayCheckSettings(), &settings.displayCheck);
  EXPECT_EQ(GetDisplayCheckSettings().minVideoMemory, 2);
  EXPECT_EQ(GetDisplayCheckSettings().versionText, "v.1.0.0.7");
  GetDisplayCheckSettings().initError = "refused";
  GetDisplayCheckSettings().driver = "test-driver";
  GetDisplayCheckSettings().driverDescription = "Test card";
  GetDisplayState().wideScreenSetting = true;
  GetDisplayState().useDDTM = false;
  // The volume goes in through the engine; the 30 found in the store at the end shows that it
  // landed in the same settings.
  app.GetEngine().SetMusicVolume(30);
  app.Quit();
  app.Run();
  EXPECT_STREQ(RegistryReadString("3DSettings", "3DInitError", "").CStr(), "refused");
  // Nothing in the test changes this text after Init, so exit has to keep the value read at
  // start-up.
  EXPECT_STREQ(RegistryReadString("3DSettings", "DirectXVersion", "").CStr(), "9.0c");
  EXPECT_STREQ(RegistryReadString("3DSettings", "Driver", "").CStr(), "test-driver");
  EXPECT_STREQ(RegistryReadString("3DSettings", "DriverDescription", "").CStr(), "Test card");
  EXPECT_EQ(StoredInt("WideScreen"), 1);

  // A later start that reuses the verdict without testing still knows the device it was on.
  ProgramSettings later;
  later.Load(true);
  EXPECT_EQ(later.displayCheck.driver, "test-driver");
  EXPECT_EQ(later.displayCheck.driverDescription, "Test card");
  EXPECT_EQ(StoredInt("UseDDTM", "3DSettings"), 0);
  EXPECT_EQ(StoredInt("MusicVolume"), 30);
}

// Each application brings its own settings; without one the accessors fall back to default
// instances, which an application's values never reach.
TEST_F(ApplicationTest, SettingsBelongToTheApplicationInUseAndGoWithIt) {
  GetDisplayState().displayWidth = 1234;
  GetAppSettings().musicVolume = 7;
  GetDisplayCheckSettings() = DisplayCheckSettings{};
  // Kept to show after the block that the accessors return to this very instance.
  DisplayState* fallbackState = &GetDisplayState();
  {
    // Constructing an application puts its settings in use, with the defaults 800 and 50 in place
    // of the fallback's 1234 and 7. Destroying it brings back the settings used before, so nested
    // ones unwind like a stack: inner, outer, fallback.
    TestApplication outer;
    EXPECT_EQ(&GetDisplayState(), &outer.GetSettings().display);
    EXPECT_EQ(GetDisplayState().displayWidth, 800);
    EXPECT_EQ(GetAppSettings().musicVolume, 50);
    GetDisplayCheckSettings().initWarning = "outer";
    {
      TestApplication inner;
      EXPECT_EQ(&GetDisplayCheckSettings(), &inner.GetSettings().displayCheck);
      EXPECT_EQ(GetDisplayCheckSettings().initWarning, "");
    }
    EXPECT_EQ(&GetAppSettings(), &outer.GetSettings().app);
    EXPECT_EQ(GetDisplayCheckSettings().initWarning, "outer");
  }
  EXPECT_EQ(&GetDisplayState(), fallbackState);
  EXPECT_EQ(GetDisplayState().displayWidth, 1234);
  EXPECT_EQ(GetAppSettings().musicVolume, 7);
  EXPECT_EQ(GetDisplayCheckSettings().initWarning, "");
}

TEST_F(ApplicationTest, AFailedStartShowsItsMessageAndEndsWithAFailureCode) {
  platform::UseHeadlessWindows();
  TestApplication app;
  Prepare(app, "prog");
  // Armed after Prepare and just before Init, so the failure falls on the main window. The hook
  // belongs to the headless backend, hence the change of backend above and the return to SDL at
  // the end.
  platform::headless::FailNextWindowCreation();
  EXPECT_FALSE(app.Init());
  EXPECT_NE(app.GetStartupExitCode(), 0);
  // Exactly one box may appear, and the ASSERT guards the index below.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Unable to create the main game window.");
  platform::ShutdownWindowSystem();
  platform::UseSdlWindows();
}

TEST_F(ApplicationTest, SecondInstanceHandsOverToTheFirst) {
  TestApplication first;
  Prepare(first, "prog");
  RegistryWriteInt(nullptr, "FullScreen", 0);
  ASSERT_TRUE(first.Init());
  // Skips Prepare: the title, and with it the lock that the first application holds, is the same
  // throughout the process.
  TestApplication second;
  second.SetEntryValues(nullptr, "prog", 1);
  EXPECT_FALSE(second.Init());
  // Init returns false both here and after a failed start; the exit code tells them apart, as
  // handing over is a success and gives 0. No message is shown either.
  EXPECT_EQ(second.GetStartupExitCode(), 0);
  EXPECT_TRUE(g_boxes.empty());
  first.Quit();
  first.Run();
}

}  // namespace
