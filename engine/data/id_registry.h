#pragma once
// The process-wide map from symbolic names to integer ids. Layouts name things; code uses the
// numbers. A name met for the first time gets the next automatic id from 65536 up, and images
// loaded without a name draw their ids from the same counter.
#include <map>
#include <string>

class IdRegistry {
 public:
  using Map = std::map<std::string, int>;  // exact, case-sensitive names

  static constexpr int kFirstAutomaticId = 65536;
  static constexpr int kButtonClickSoundId = 200;  // "IDR_WAVE_BUTTON_CLICK"
  static constexpr int kHardwareConfirmId = 201;   // "IDS_3DHARDWARE_CONFIRM"

  // -1 for a null or empty name; a registered name's id; else the name is registered with the
  // next automatic id, which is returned.
  static int Lookup(const char* name);
  // The id of a registered name, or -1, without registering anything.
  static int Find(const char* name);
  // Enters or replaces a fixed id.
  static void Register(const char* name, int id);
  // The next automatic id, taken from the shared counter.
  static int NextAutomaticId();
  static Map& GetMap();
  // Forgets every name and restarts the counter (tests).
  static void Reset();
};

// The game's table of fixed ids, entered into the registry's map after the engine's own.
using GameIdRegistrar = void (*)(IdRegistry::Map& ids);
void SetGameIdRegistrar(GameIdRegistrar registrar);

// Enters the engine's two names with their fixed ids, then the game's table.
void RegisterEngineIds();
