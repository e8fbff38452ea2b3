#pragma once
// The single-instance guard: a lock file held with flock for the life of the process, and a
// UNIX socket on which the first instance listens for a second one asking it to come forward.
#include <string>

namespace platform {

// Takes the lock named after `name` (in $XDG_RUNTIME_DIR, or the temporary folder). True when
// this process is the first instance; the lock stays held until the process ends. The first
// instance starts listening: each request raises its window (see window.h) and is answered
// "found" once a window exists.
bool AcquireSingleInstance(const std::string& name);
// Stops listening and gives the lock up (tests; the program keeps it to the end).
void ReleaseSingleInstance(const std::string& name);
// Asks the first instance to bring its window to the front. True when it answered that it has
// a window (the equivalent of finding it by class and title).
bool SignalFirstInstance(const std::string& name);

// Called on the listener's own thread for each request of a second instance; it must only hand
// the request over to the main thread (the window layer posts an event). Returns whether a
// window exists to bring forward. Without a handler the answer is "not found".
using RaiseHandler = bool (*)();
void SetRaiseHandler(RaiseHandler handler);

}  // namespace platform
