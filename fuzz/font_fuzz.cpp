// Font descriptions: any text reads into a glyph table or none, and every measurement over it
// stays within the table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/string.h"
#include "engine/ui/font.h"
#include "engine/ui/text_resource.h"
#include "fuzz/memory_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryFolder folder;
  folder.Add("Data\\Fonts\\Fuzz.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = fuzz::MemoryFolder::FullPath("Data\\Fonts\\Fuzz.txt");
  Font font;
  font.LoadFromArchive(7, path.c_str());
  std::string every;
  for (int c = 1; c < 256; ++c) {
    every += static_cast<char>(c);
    font.HasGlyph(static_cast<char>(c));
  }
  const std::string lines = "Ab c\td\nEfgh \t i\n\n" + every;
  volatile int sink = font.TextWidth(every.c_str()) + font.MultiLineWidth(lines.c_str()) +
                      font.MultiLineHeight(lines.c_str(), 14) + font.SegmentWidth(lines.c_str()) +
                      font.FitCount(every.c_str(), 300) + font.TabAdvance(17, "x\ty");
  int length = 0;
  if (const int* advances = font.GetAdvances(every.c_str(), &length)) {
    for (int i = 0; i < length; ++i) sink = sink + advances[i];
  }
  String known(every.c_str());
  font.FilterKnownGlyphs(&known);

  // The same bytes as a text of either encoding, line by line.
  for (int encoding : {TextResource::kAnsi, TextResource::kUtf16}) {
    TextResource text;
    text.LoadFromArchive(path.c_str(), encoding);
    int position = 0;
    String line;
    for (int n = 0; n < 100000 && text.ReadLine(position, &line); ++n)
      sink = sink + line.GetLength();
  }
  return 0;
}
