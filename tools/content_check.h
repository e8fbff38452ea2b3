#pragma once
// Checks of the packed content: every file a layout names (images, fonts, sounds, includes)
// is in the archive, every font a layout uses is defined, and music is found loose beside it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// An archive's entries by directory key ("\DATA\GLOBAL.XML"), text entries unscrambled.
using ArchiveFiles = std::map<std::string, std::vector<uint8_t>>;

// Reads a whole archive. False with a reason when it is not one.
bool ReadArchiveFiles(const std::vector<uint8_t>& bytes, ArchiveFiles* out, std::string* error);
bool ReadArchiveFile(const std::string& path, ArchiveFiles* out, std::string* error);

// One line per fault, "Data\X.xml: ..." (empty when all is well). Music is looked for under
// musicRoot, the program folder; an empty musicRoot skips music. Fonts that Data\Global.xml
// defines count for every layout. A sound id that two layouts give different files is a fault.
std::vector<std::string> FindMissingReferences(const ArchiveFiles& archive,
                                               const std::string& musicRoot);
