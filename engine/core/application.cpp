/*
 * Takes the program from its entry function to its exit code. WinMain finds the application object
 * that the constructor registered, opens the settings store and calls Init, which loads the
 * settings, creates the main window, starts the engine and shows the first dialog. Run then
 * alternates between window messages and engine ticks until WM_QUIT arrives, and calls Exit to
 * save the settings. The display state inside settings_ is shared by these steps, so Load has to
 * come before the code that adjusts it.
 */
#include "engine/core/application.h"

#include <algorithm>

#include "engine/core/app_settings.h"
#include "engine/core/main_window.h"
#include "engine/data/layer_layout.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "platform/instance.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/window.h"

using namespace platform;

namespace {

Application* g_application = nullptr;

}  // namespace

Application* GetApplication() {
  return g_application;
}

bool QuitApplication() {
  return g_application && g_application->Quit();
}

// The pointer is set after the members are built, so the first application is not yet reachable
// through GetApplication while its engine is being constructed.
Application::Application(int framePeriod) : ApplicationBase(64, 65), framePeriod_(framePeriod) {
  g_application = this;
}

Application::~Application() {
  // Deleted in the body because engine_ and settings_ are destroyed after it, so both still exist
  // while the window goes.
  delete mainWindow_;
  mainWindow_ = nullptr;
  if (g_application == this) g_application = nullptr;
}

String Application::ReadVersion() {
  uint16_t v[4];
  String text;
  if (GetFileVersion(v)) text.Format("v.%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  return text;
}

// Integer arithmetic throughout. 1920x1080 compares 414 with 480 and is wide; 1024x768 compares
// 294 with 256 and is not.
bool Application::IsWideDisplay(int width, int height) {
  return (115 * (height / 3)) / 100 < width / 4;
}

bool Application::Init() {
  // One instance at a time: a second start brings the first one's window forward.
  SetRaiseHandler(&RequestRaise);
  if (!AcquireSingleInstance(GetTitle().CStr())) {
    if (SignalFirstInstance(GetTitle().CStr())) {
      // The one failed start that counts as success; the other failures keep the initial code of
      // 1.
      startupExitCode_ = 0;
    } else {
      MessageBoxIdNoOwner(72, MB_ICONHAND);
    }
    PostQuitMessage(0);
    return false;
  }

  // Shift or Ctrl held at start, or "-no3d", keeps hardware drawing off for this run.
  const bool hardwareAllowed =
      !HasSwitch("-no3d") && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0;
  settings_.Load(hardwareAllowed);

  DisplayState& ds = settings_.display;
  ds.displayWidth = GetSwitchValue("-ScreenWidth");
  ds.displayHeight = GetSwitchValue("-ScreenHeight");
  // Both switches must give a usable size; with one missing or below 1, both dimensions come from
  // the screen.
  ds.sizeFromSwitches = ds.displayWidth >= 1 && ds.displayHeight >= 1;
  if (!ds.sizeFromSwitches) {
    ds.displayWidth = GetSystemMetrics(SM_CXSCREEN);
    ds.displayHeight = GetSystemMetrics(SM_CYSCREEN);
  }
  ds.wideScreenSwitch = HasSwitch("-Widescreen");
  ds.displayIsWide = IsWideDisplay(ds.displayWidth, ds.displayHeight);

  SetVersionText(ReadVersion());
  settings_.displayCheck.versionText = GetVersionText().CStr();

  ds.desktopBitsPerPixel = GetDesktopBitsPerPixel();
  // A palette desktop cannot show the game in a window.
  const bool fullScreen = settings_.app.fullScreen || ds.desktopBitsPerPixel < 16;

  // The hook can rely on the loaded settings, the version text and the display facts, but the main
  // window does not exist yet and the engine has not started.
  OnStartup();

  mainWindow_ = new MainWindow;
  if (!mainWindow_->Create(&engine_, 800, 600)) {
    MessageBoxIdNoOwner(71, MB_ICONHAND);
    return false;
  }
  if (!engine_.Start(mainWindow_, fullScreen, framePeriod_)) return false;

  engine_.SetMusicVolume(settings_.app.musicVolume);
  engine_.SetSoundVolume(settings_.app.soundsVolume);
  engine_.LoadSampleResource(200, false);

  ShowWindow(mainWindow_->GetHandle(), GetShowCommand());
  UpdateWindow(mainWindow_->GetHandle());

  engine_.SwitchToDialog(CreateFirstDialog());
  return true;
}

int Application::Run() {
  Message msg;
  PeekMessage(&msg, false);
  while (msg.message != WM_QUIT) {
    bool taken;
    // A running engine needs the idle passes, so the queue is only polled. Otherwise GetMessage
    // waits, which keeps the loop from spinning with nothing to do.
    if (EngineExists() && engine_.IsRunning()) {
      taken = PeekMessage(&msg, true);
    } else {
      taken = true;
      GetMessage(&msg);
    }
    if (taken && msg.message != WM_QUIT) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (!taken && EngineExists()) {
      // Reached when the queue had nothing to give, so waiting messages go ahead of the next tick.
      engine_.Tick();
    }
  }
  // Exit's return value is dropped; the process code is the one carried by WM_QUIT.
  Exit();
  return static_cast<int>(msg.wParam);
}

// The engine stops while its window still exists. The MainWindow object itself stays until the
// destructor, and Run keeps looping until WM_QUIT arrives.
bool Application::Quit() {
  if (!CanQuit()) return false;
  engine_.Stop();
  if (mainWindow_) DestroyWindow(mainWindow_->GetHandle());
  return true;
}

String Application::GlobalLayoutText(int id) {
  LayerLayout* global = GetGlobalLayerLayout();
  const char* text = global ? global->GetValueText(id, false) : nullptr;
  return String(text ? text : "");
}

int Application::Exit() {
  DisplayState& ds = settings_.display;
  // 3D came into use during this run although the display check had a warning: ask whether
  // to keep it.
  if (!settings_.displayCheck.initWarning.empty() && !engine_.Is3DInUseAtStart() && ds.use3D &&
      mainWindow_) {
    String question = GlobalLayoutText(201);  // IDS_3DHARDWARE_CONFIRM
    MessageBeep(0xFFFFFFFF);
    if (mainWindow_->MessageBoxText(question.CStr(), MB_YESNO | MB_ICONQUESTION) == IDNO) {
      // Has to happen before Save, which stores the refusal for the next start.
      ds.hardwareAcceleration = false;
    }
  }
  settings_.Save();
  return OnExit();
}

int WinMain(void* instance, void*, const char* commandLine, int showCommand) {
  Application* app = GetApplication();
  if (!app) return 1;
  app->SetEntryValues(instance, commandLine, showCommand);
  app->InitPaths();
  // Has to precede Init, whose Load reads from the opened store.
  OpenSettings(GetMakerKey().CStr(), GetProductKey().CStr());
  // Start-up failures end the process with a failure code, after their message box.
  if (!app->RegisterWindowClass()) return 1;
  // A failed Init skips Run and with it Exit, so Save does not run and OnExit is not called.
  if (!app->Init()) return app->GetStartupExitCode();
  return app->Run();
}
