#pragma once
// The application object: start-up, the main loop and exit. The game derives its own class and
// implements the four hooks.
#include "engine/core/app_settings.h"
#include "engine/core/application_base.h"
#include "engine/core/engine.h"

class Dialog;
class MainWindow;

class Application : public ApplicationBase {
 public:
  explicit Application(int framePeriod);
  ~Application() override;

  int Run() override;
  bool Init() override;
  int Exit() override;

  virtual bool CanQuit() { return true; }
  virtual Dialog* CreateFirstDialog() = 0;
  virtual void OnSplashFinished() = 0;
  virtual void OnStartup() = 0;
  virtual int OnExit() = 0;

  // The one way of quitting: every dialog is closed, the engine stops and the window goes.
  bool Quit();

  Engine& GetEngine() { return engine_; }
  // The program's settings: read by Init, written back by Exit.
  ProgramSettings& GetSettings() { return settings_; }
  MainWindow* GetMainWindow() const { return mainWindow_; }
  // What WinMain returns after a failed Init: 0 only when a second instance handed over to the
  // first one, a failure code otherwise.
  int GetStartupExitCode() const { return startupExitCode_; }

  // The file version as "v.1.0.0.7", or empty without a version.
  static String ReadVersion();
  // True for a display whose aspect ratio is above about 1.53.
  static bool IsWideDisplay(int width, int height);

 private:
  // The text the global layout holds for an id (the layouts are read by the resource manager).
  static String GlobalLayoutText(int id);

  MainWindow* mainWindow_ = nullptr;
  int startupExitCode_ = 1;
  // In use before the engine is made and until it is gone, so the renderer finds its part of
  // the settings for all of its life.
  ProgramSettings settings_;
  ProgramSettingsInUse settingsInUse_{&settings_};
  Engine engine_;
  int framePeriod_;
};

// The process-wide application pointer, set by the application's constructor.
Application* GetApplication();
// Application::Quit through the application pointer.
bool QuitApplication();

// The entry function: the command line is the whole line, program path first.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);
