/*
 * Turns the entry function's values and string resources into process-wide texts, and supplies a
 * plain message loop and command-line look-ups. SetEntryValues stores the raw values, then
 * InitPaths fills one shared record that the free getters read. InitPaths works in dependency
 * order: title and executable path first, then the names and folders derived from them, and last
 * the crash report path. RegisterWindowClass uses the class name InitPaths loads, so it comes
 * after it.
 */
#include "engine/core/application_base.h"

#include "engine/core/window.h"
#include "platform/crash_reporter.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "platform/window.h"

namespace {

struct ProcessTexts {
  String title, windowClass, makerKey, productKey, executablePath, baseName, executableFolder,
      commonDataFolder, versionText, crashReportPath;
};

// Built at the first call, so a getter used before InitPaths returns an empty string.
ProcessTexts& Texts() {
  static ProcessTexts texts;
  return texts;
}

// Splits at blanks; runs of blanks give no empty tokens.
template <typename F>
void ForEachToken(const String& line, F&& fn) {
  int pos = 0;
  while (pos < line.GetLength()) {
    String token = line.Tokenize(' ', pos);
    // A callback that returns true ends the walk.
    if (!token.IsEmpty() && fn(token)) return;
  }
}

}  // namespace

const String& GetTitle() {
  return Texts().title;
}
const String& GetWindowClassText() {
  return Texts().windowClass;
}
const String& GetMakerKey() {
  return Texts().makerKey;
}
const String& GetProductKey() {
  return Texts().productKey;
}
const String& GetExecutablePath() {
  return Texts().executablePath;
}
const String& GetExecutableBaseName() {
  return Texts().baseName;
}
const String& GetExecutableFolder() {
  return Texts().executableFolder;
}
String GetCommonDataFolder() {
  return Texts().commonDataFolder;
}
const String& GetVersionText() {
  return Texts().versionText;
}
const String& GetCrashReportPath() {
  return Texts().crashReportPath;
}
void SetVersionText(const String& text) {
  Texts().versionText = text;
}

// "Sky-Run 2!" gives "SkyRun 2": the blank stays, the punctuation goes.
String ComputeProductKey(const String& title) {
  String key;
  for (int i = 0; i < title.GetLength(); ++i) {
    char c = title.CStr()[i];
    if (c == ' ' || platform::Cp1252IsAlphaNumeric(c)) key.AppendChar(c);
  }
  return key;
}

String BaseNameOf(const String& path) {
  int start = path.GetLength();
  while (start > 0) {
    char c = path.CStr()[start - 1];
    // Stopping at the separator keeps dots in folder names out of the extension search:
    // "/v1.2/game" gives "game".
    if (c == '\\' || c == '/' || c == ':') break;
    --start;
  }
  String name = path.Mid(start);
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

ApplicationBase::ApplicationBase(int titleStringId, int classNameStringId)
    : titleStringId_(titleStringId), classNameStringId_(classNameStringId) {}

ApplicationBase::~ApplicationBase() = default;

void ApplicationBase::SetEntryValues(void* instance, const char* commandLine, int showCommand) {
  instance_ = instance;
  commandLine_ = String(commandLine ? commandLine : "");
  showCommand_ = showCommand;
}

void ApplicationBase::InitPaths() {
  ProcessTexts& t = Texts();
  if (titleStringId_ != 0) {
    t.title.LoadString(titleStringId_);
    t.productKey = ComputeProductKey(t.title);
  }
  if (classNameStringId_ != 0) windowClassName_.LoadString(classNameStringId_);
  t.windowClass = windowClassName_;
  // A virtual call, so a derived class's maker name is seen only because this runs after
  // construction.
  t.makerKey = GetMakerName();

  t.executablePath = String(platform::GetExecutablePath().c_str());
  if (t.baseName.IsEmpty()) t.baseName = BaseNameOf(t.executablePath);
  // Without a title resource the executable's name stands in, and the key has to be computed again
  // from it.
  if (t.title.IsEmpty()) {
    t.title = t.baseName;
    t.productKey = ComputeProductKey(t.title);
  }
  if (t.executableFolder.IsEmpty()) {
    int slash = t.executablePath.ReverseFind('/');
    t.executableFolder = t.executablePath.Left(slash + 1);
  }

  // The all-users data folder of the home platform becomes the user's own data folder, created
  // for the user alone; without it the saves live beside the executable.
  t.commonDataFolder = t.executableFolder;
  std::string home = platform::GetUserDataHome();
  if (!home.empty() && !t.makerKey.IsEmpty()) {
    std::string maker = home + "/" + t.makerKey.CStr();
    std::string product = maker + "/" + t.productKey.CStr();
    // The maker folder comes first because the product folder lies inside it; if either fails, the
    // executable's folder set above stays.
    if (platform::CreateFoldersPrivate(maker) && platform::CreateFolderPrivate(product)) {
      t.commonDataFolder = String((product + "/").c_str());
    }
  }
  t.crashReportPath = t.commonDataFolder;
  t.crashReportPath.AppendText("Error.txt");
  platform::CrashReporter::SetPath(t.crashReportPath.CStr());
}

bool ApplicationBase::RegisterWindowClass() {
  return platform::RegisterWindowClass(windowClassName_.CStr(), &WindowProc, 50);
}

// The loop ends with the quit message still in msg, so its wParam becomes the exit code; the
// result of Exit is dropped.
int ApplicationBase::Run() {
  platform::Message msg;
  while (platform::GetMessage(&msg)) {
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  Exit();
  return static_cast<int>(msg.wParam);
}

// For "game -level 7", asking for "-level" gives 7. A missing switch, or one with nothing after
// it, gives 0, the same as an explicit 0.
int ApplicationBase::GetSwitchValue(const char* name) const {
  int value = 0;
  bool matched = false;
  ForEachToken(commandLine_, [&](const String& token) {
    if (matched) {
      value = static_cast<int>(token.ToIntDecimal());
      return true;
    }
    matched = token.EqualsNoCase(name);
    return false;
  });
  return value;
}

bool ApplicationBase::HasSwitch(const char* name) const {
  bool found = false;
  // The lambda returns the assigned result, so the walk stops at the first match and found stays
  // true.
  ForEachToken(commandLine_, [&](const String& token) { return found = token.EqualsNoCase(name); });
  return found;
}
