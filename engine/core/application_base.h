#pragma once
// The process frame: the entry function's values, the folders and the command line.
#include "engine/base/string.h"

class ApplicationBase {
 public:
  ApplicationBase(int titleStringId, int classNameStringId);
  virtual ~ApplicationBase();

  virtual int Run();  // a plain message loop; calls Exit after WM_QUIT
  virtual bool Init() { return true; }
  virtual int Exit() { return 0; }
  virtual String GetMakerName() const { return String("Quentwick"); }

  // Stored by the entry function before InitPaths.
  void SetEntryValues(void* instance, const char* commandLine, int showCommand);
  void InitPaths();
  bool RegisterWindowClass();

  // Command-line look-ups: tokens split at blanks, compared without regard to case; the first
  // token is the program path.
  int GetSwitchValue(const char* name) const;
  bool HasSwitch(const char* name) const;

  const String& GetCommandLine() const { return commandLine_; }
  const String& GetWindowClassName() const { return windowClassName_; }
  int GetShowCommand() const { return showCommand_; }

 protected:
  void* instance_ = nullptr;
  String commandLine_;
  int showCommand_ = 1;
  String windowClassName_;
  int titleStringId_;
  int classNameStringId_;
};

// Process-wide text values computed by ApplicationBase::InitPaths.
const String& GetTitle();
const String& GetWindowClassText();  // the registered window class name
const String& GetMakerKey();
const String& GetProductKey();
const String& GetExecutablePath();
const String& GetExecutableBaseName();
// The executable's folder, ending with its separator: the root of every relative data path.
const String& GetExecutableFolder();
// A copy of the all-users data folder, ending with its separator; the save files live there.
String GetCommonDataFolder();
const String& GetVersionText();
const String& GetCrashReportPath();
void SetVersionText(const String& text);

// The title's blanks and alphanumeric characters, in their order.
String ComputeProductKey(const String& title);
// The file name of a path without its extension; the extension is cut only within the last
// path component.
String BaseNameOf(const String& path);
