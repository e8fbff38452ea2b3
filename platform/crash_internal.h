#pragma once
// What the crash reporter's files share: the formatter, the fatal window and its texts.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace platform {

int FormatCrashTextV(char* buffer, int size, const char* format, va_list args);

namespace crash {

// Writes all of the text unless the file refuses it. Async-signal-safe.
void WriteAll(int fd, const char* text, size_t length);

// The private option that starts the executable as the fatal window.
inline constexpr const char kWindowOption[] = "--show-fatal-error";

// Hides the game's windows and shows the fatal window with the report text in a new process
// (the executable started again with kWindowOption and the report's path), and waits until it
// is closed. When that process cannot show it, the text goes to standard error.
// Async-signal-safe.
void ShowDialog(const char* text, int length, const char* reportPath);

// In the fatal window's process (kWindowOption on the command line): shows the window with the
// report read from standard input, sets the exit code and returns true. False in any other
// process.
bool RunAsFatalWindow(int* exitCode);

// The path of the running executable ("" when unknown). Async-signal-safe.
const char* ExecutablePath();

}  // namespace crash
}  // namespace platform
