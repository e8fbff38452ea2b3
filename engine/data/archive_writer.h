#pragma once
// Building a packed archive, for the build-time packing tool and the tests: the exact layout the
// reader expects (see archive_format.h), with text entries scrambled by the same rule.
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveInput {
  std::string relativePath;  // relative to the program folder, "\" or "/" separated
  std::vector<uint8_t> bytes;
};

// The archive of the given files, in the order given. False with a reason when a name cannot
// be stored or the archive would exceed 4 GiB.
bool BuildArchive(const std::vector<ArchiveInput>& files, std::vector<uint8_t>* out,
                  std::string* error);

// Packs every regular file below folder (names relative to it, sorted) into the archive file
// output, which is replaced as a whole.
bool PackFolder(const std::string& folder, const std::string& output, std::string* error);
