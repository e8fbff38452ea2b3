/*
 * Hands out integer ids from one table and one counter shared by the whole process: a lookup of an
 * unknown name draws the next number and stores it, so later lookups agree, while fixed ids are
 * written straight into the table.
 */
#include "engine/data/id_registry.h"

namespace {

// Starts one below the first id because the counter is incremented before use: the first draw
// gives 65536.
int g_lastAutomaticId = IdRegistry::kFirstAutomaticId - 1;
GameIdRegistrar g_gameRegistrar = nullptr;

}  // namespace

IdRegistry::Map& IdRegistry::GetMap() {
  static Map map;
  return map;
}

int IdRegistry::Lookup(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  auto [it, inserted] = GetMap().try_emplace(name, 0);
  if (inserted) it->second = NextAutomaticId();
  return it->second;
}

int IdRegistry::Find(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  auto it = GetMap().find(name);
  return it == GetMap().end() ? -1 : it->second;
}

void IdRegistry::Register(const char* name, int id) {
  if (name == nullptr || name[0] == '\0') return;
  GetMap()[name] = id;
}

int IdRegistry::NextAutomaticId() {
  return ++g_lastAutomaticId;
}

void IdRegistry::Reset() {
  GetMap().clear();
  g_lastAutomaticId = kFirstAutomaticId - 1;
}

void SetGameIdRegistrar(GameIdRegistrar registrar) {
  g_gameRegistrar = registrar;
}

void RegisterEngineIds() {
  IdRegistry::Register("IDR_WAVE_BUTTON_CLICK", IdRegistry::kButtonClickSoundId);
  IdRegistry::Register("IDS_3DHARDWARE_CONFIRM", IdRegistry::kHardwareConfirmId);
  if (g_gameRegistrar != nullptr) g_gameRegistrar(IdRegistry::GetMap());
}
