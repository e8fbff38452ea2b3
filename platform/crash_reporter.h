#pragma once
// The crash reporter. One static object installs handlers for the fatal signals (on an alternate
// signal stack, so that a stack overflow is caught too) and for an uncaught C++ exception. A
// crash appends a plain-text report to Error.txt, hides the game's window, shows the
// "Fatal Error!" window with an apology and the report, and the process then ends with the
// signal's status.
//
// The crashed process cannot safely draw, so the window is a second process: the executable
// started again with a private option, which the reporter's constructor recognises before the
// program's own entry runs. Without a display that process writes the text to standard error.
#include <cstdint>

namespace platform {

class CrashReporter {
 public:
  // Installs the handlers and keeps the previous ones; the default report path is the
  // executable's folder + "Error.txt". In the fatal window's own process it shows the window
  // and ends the process instead.
  CrashReporter();
  // Puts the previous handlers back.
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // The report file (copied, at most 4095 bytes). Start-up hands over the data folder's one.
  static void SetPath(const char* path);
  static const char* GetPath();

  // Facts the report names, recorded while they can be asked for safely (copied).
  static void SetScreen(int width, int height, int bitsPerPixel);
  static void SetVideoDriver(const char* driver, const char* description, const char* date);

  // Set from the moment a crash is being reported; the window procedure then does nothing of
  // its own.
  static bool IsFatalError();
  static void SetFatalError(bool on);

  // Formats into a fixed buffer (at most 1024 characters a line), adds the text to the window
  // text while one is gathered and writes it to the open report file; returns the length. Safe
  // inside a signal handler: %d %i %u %x %X %s %c with flags '0' '-', a width and the length
  // modifiers h, l, ll, z.
  static int Print(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // The name of an exception code of the report ("ACCESS_VIOLATION" for C0000005); null for a
  // code outside the table.
  static const char* ExceptionName(uint32_t code);

  // The signal handler (the analogue of the unhandled-exception filter).
  static void Filter(int signal, void* info, void* context);
};

// The exception code and name a fatal signal is reported with. stackPointer and faultAddress
// tell a stack overflow from another access violation.
struct CrashCause {
  uint32_t code = 0;
  const char* name = "";
};
CrashCause ClassifySignal(int signal, int signalCode, uintptr_t faultAddress,
                          uintptr_t stackPointer);

// Formats like Print into buffer (always NUL-terminated when size is above 0); returns the
// length written. Async-signal-safe.
int FormatCrashText(char* buffer, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace platform
