/*
 * Moves one record through a SaveArchive; a save counts only when Close succeeds, a load only when
 * the checksum matches.
 */
#include "game/record_file.h"

bool SaveRecord(Serializable& record, const String& path) {
  SaveArchive archive;
  if (!archive.OpenWrite(path.CStr())) return false;
  archive.Serialize(&record);
  return archive.Close();
}

bool LoadRecord(Serializable& record, const String& path) {
  SaveArchive archive;
  if (!archive.OpenRead(path.CStr())) return false;
  archive.Serialize(&record);
  return archive.IsChecksumOk();
}
