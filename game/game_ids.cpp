/*
 * Copies the id table into the given map, overwriting equal names.
 */
#include "game/game_ids.h"

static_assert(kGameIdCount == 381, "the game registers 381 names");

void RegisterGameIds(IdRegistry::Map& ids) {
  for (const GameIdEntry& entry : kGameIdTable) ids[entry.name] = entry.id;
}
