#pragma once
// The game's fixed symbolic ids. Layouts name their controls, texts, images, sounds and values;
// the code refers to the same things by these numbers. RegisterGameIds enters every name into
// the engine's registry once at start-up, right after the engine's own two names.
#include "engine/data/id_registry.h"

namespace ids {

enum GameId : int {
#define GAME_ID(name, number) name = number,
#include "game/game_id_list.h"
#undef GAME_ID
};

}  // namespace ids

struct GameIdEntry {
  const char* name;
  int id;
};

// The table in number order.
inline constexpr GameIdEntry kGameIdTable[] = {
#define GAME_ID(name, number) {#name, number},
#include "game/game_id_list.h"
#undef GAME_ID
};
inline constexpr int kGameIdCount =
    static_cast<int>(sizeof(kGameIdTable) / sizeof(kGameIdTable[0]));

// Enters each name of the table with its number (the registrar handed to SetGameIdRegistrar).
void RegisterGameIds(IdRegistry::Map& ids);
