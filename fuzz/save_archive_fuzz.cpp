// SaveArchive records: any bytes read field by field; a record whose checksum holds writes back
// as one that reads again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/save_archive.h"
#include "engine/base/string.h"

namespace {

// A record of every field kind, read or written by the one function as the game's are.
struct Record : Serializable {
  int small = 0, word = 0, unsignedWord = 0, number = 0;
  IntPoint point{};
  bool flag = false;
  String name, other;
  int count = 0;
  int items[16] = {};

  void Serialize(SaveArchive* archive) override {
    archive->SerializeInt8(&small);
    archive->SerializeInt16(&word);
    archive->SerializeUInt16(&unsignedWord);
    archive->SerializeInt32(&number);
    archive->SerializePoint16(&point);
    archive->SerializeBool(&flag);
    archive->SerializeString(&name);
    archive->SerializeUInt16(&count);
    // A count read from the file bounds the loop only as far as the record has room.
    const int stored = count < 0 ? 0 : count > 16 ? 16 : count;
    for (int i = 0; i < stored; ++i) archive->SerializeInt32(&items[i]);
    archive->SerializeString(&other);
    archive->Checksum();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  SaveArchive reader;
  reader.OpenReadMemory(data, static_cast<int>(size));
  Record record;
  reader.Serialize(&record);
  const bool whole = reader.IsChecksumOk() && !reader.ReadPastEnd();
  // Two records back to back, as some files hold them.
  Record second;
  reader.Serialize(&second);
  reader.Close();
  if (!whole) return 0;
  // What was read writes back as a record that reads again with its checksum holding, and is
  // never longer than the bytes it came from.
  SaveArchive writer;
  writer.OpenWriteMemory();
  writer.Serialize(&record);
  const std::vector<uint8_t> written(writer.GetWriteData(),
                                     writer.GetWriteData() + writer.GetWriteLength());
  writer.Close();
  if (written.size() > size) __builtin_trap();
  SaveArchive again;
  again.OpenReadMemory(written.data(), static_cast<int>(written.size()));
  Record copy;
  again.Serialize(&copy);
  if (!again.IsChecksumOk() || copy.number != record.number || copy.count != record.count) {
    __builtin_trap();
  }
  return 0;
}
