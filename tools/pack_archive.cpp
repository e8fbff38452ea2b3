// Packs a folder into a Resources.qwr archive: pack_archive <folder> <output file>.
#include <cstdio>
#include <string>

#include "engine/data/archive_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <output file>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!PackFolder(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "pack_archive: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
