#pragma once
// Opening a web address in the user's browser, the one program this game ever starts.
#include <string>

namespace platform {

// True for an address that OpenUrl hands on: "http://" or "https://" (in any case) and a host,
// made only of the characters an address carries unescaped, with well-formed %HH escapes. Spaces,
// control characters, quotes, "$", "`" and bytes above 127 are refused: the opener is a script
// of the desktop that may pass the address through a shell of its own.
bool IsOpenableUrl(const std::string& url);

// Starts xdg-open with the address as its one argument, never through a shell, and returns
// without waiting for it. False when the address is refused or the opener cannot be started.
bool OpenUrl(const std::string& url);

}  // namespace platform
