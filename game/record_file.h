#pragma once
// One saved record per file: the game's profile, player list and high-score files are each one
// record, written whole and read whole through a SaveArchive.
#include "engine/base/save_archive.h"
#include "engine/base/string.h"

// Writes the record through a replacement file; false when it was not written.
bool SaveRecord(Serializable& record, const String& path);
// Reads the record; true only when the file opened and its trailer matched. The record holds
// whatever was read either way, so a caller that refuses it resets it.
bool LoadRecord(Serializable& record, const String& path);
