// Writes the seed inputs that the content does not provide: small, valid files of each kind a
// target reads, from which the fuzzer starts. Run at build time; "make_seeds <folder>" makes
// <folder>/<target>/ for each.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/save_archive.h"
#include "engine/base/string.h"
#include "engine/data/archive_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, so PutLe(out, 0x1234, 2) appends 34 12. bytes may be at most 4, since a shift
// by 32 bits is undefined for a uint32_t. Higher bytes of the value are dropped.
void PutLe(Bytes* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(Bytes* out, const std::string& text) {
  out->insert(out->end(), text.begin(), text.end());
}

// Creates missing parent folders first, so callers need not prepare them. An empty byte vector
// still makes a file and counts as success.
bool Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(folder);
  std::FILE* file = std::fopen((folder / name).c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes before the test of ok, so the file is closed even after a short write. Its
  // result counts too, because buffered bytes may only reach the disk here.
  return std::fclose(file) == 0 && ok;
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A RIFF WAVE file of frames of a ramp: format 1 (PCM), 3 (float) or 0xFFFE (extensible).
Bytes Wav(int format, int channels, int rate, int bits, int frames) {
  // Bytes of one frame over all channels: 16-bit stereo gives 4, 24-bit mono gives 3.
  const int blockAlign = channels * bits / 8;
  Bytes fmt;
  PutLe(&fmt, static_cast<uint32_t>(format), 2);
  PutLe(&fmt, static_cast<uint32_t>(channels), 2);
  PutLe(&fmt, static_cast<uint32_t>(rate), 4);
  PutLe(&fmt, static_cast<uint32_t>(rate * blockAlign), 4);
  PutLe(&fmt, static_cast<uint32_t>(blockAlign), 2);
  PutLe(&fmt, static_cast<uint32_t>(bits), 2);
  // The extension is 22 bytes: valid bits (2), speaker mask (4) and GUID (16), which makes the
  // chunk 40 bytes instead of 16. Mask 3 is front left and right, 4 is front centre.
  if (format == 0xFFFE) {
    PutLe(&fmt, 22, 2);
    PutLe(&fmt, static_cast<uint32_t>(bits), 2);
    PutLe(&fmt, channels == 2 ? 3 : 4, 4);
    // The sub-format GUID of PCM.
    const uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guid, guid + 16);
  }
  Bytes samples;
  for (int i = 0; i < frames * blockAlign; ++i) samples.push_back(static_cast<uint8_t>(i * 37));
  Bytes out;
  PutText(&out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 40 bytes of samples with a 16-byte fmt give 4
  // + 8 + 16 + 8 + 40 = 76 in a file of 84. No pad byte is written, so the samples must come to an
  // even size, as they do for the calls in main.
  PutLe(&out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + samples.size()), 4);
  PutText(&out, "WAVEfmt ");
  PutLe(&out, static_cast<uint32_t>(fmt.size()), 4);
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutText(&out, "data");
  PutLe(&out, static_cast<uint32_t>(samples.size()), 4);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// A TGA of type 2 or 3 (raw true colour, grey) or 10 or 11 (run-length), origin bits as given.
Bytes Tga(int type, int width, int height, int depth, int descriptor) {
  // The first 12 of the header's 18 bytes: no image id, no colour map and an origin of 0, 0.
  Bytes out = {0, 0, static_cast<uint8_t>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutLe(&out, static_cast<uint32_t>(width), 2);
  PutLe(&out, static_cast<uint32_t>(height), 2);
  out.push_back(static_cast<uint8_t>(depth));
  out.push_back(static_cast<uint8_t>(descriptor));
  const int bytes = depth / 8;
  const bool packed = type >= 9;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      // A run needs three pixels left in the row, so packets never cross rows. Width 7 gives two
      // runs and one raw pixel, width 8 two runs and two raw pixels.
      if (packed && x + 2 < width) {
        out.push_back(0x82);  // a run of three
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(y * 40 + i));
        x += 3;
        continue;
      }
      if (packed) out.push_back(0x00);  // one raw pixel
      for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(x * 30 + y + i));
      ++x;
    }
  }
  return out;
}

// A BMP file: file header, info header, palette for 8 bits, bottom-up rows (top-down for a
// negative height).
Bytes Bmp(int width, int height, int bits) {
  const int rows = height < 0 ? -height : height;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15, stored as 16.
  const int stride = (width * bits / 8 + 3) & ~3;
  const int palette = bits == 8 ? 256 * 4 : 0;
  Bytes out;
  PutText(&out, "BM");
  // 54 is the 14-byte file header plus the 40-byte info header. The 3 by 3 palette image comes to
  // 54 + 1024 + 4 * 3 = 1090 bytes.
  PutLe(&out, static_cast<uint32_t>(54 + palette + stride * rows), 4);
  PutLe(&out, 0, 4);
  PutLe(&out, static_cast<uint32_t>(54 + palette), 4);
  PutLe(&out, 40, 4);
  PutLe(&out, static_cast<uint32_t>(width), 4);
  // The sign must survive here: -2 is stored as FE FF FF FF, which marks the rows as top-down,
  // while the sizes use the positive row count.
  PutLe(&out, static_cast<uint32_t>(height), 4);
  PutLe(&out, 1, 2);
  PutLe(&out, static_cast<uint32_t>(bits), 2);
  PutLe(&out, 0, 4);
  PutLe(&out, static_cast<uint32_t>(stride * rows), 4);
  PutLe(&out, 2835, 4);
  PutLe(&out, 2835, 4);
  PutLe(&out, 0, 4);
  PutLe(&out, 0, 4);
  // A grey palette: entry i has i in blue, green and red, and 0 in the fourth byte.
  for (int i = 0; i < palette / 4; ++i) PutLe(&out, 0x00010101u * static_cast<uint32_t>(i), 4);
  for (int i = 0; i < stride * rows; ++i) out.push_back(static_cast<uint8_t>(i * 13));
  return out;
}

// The calls must keep the field order of Record::Serialize in save_archive_fuzz.cpp, with the
// checksum last. That reader takes at most 16 items, so a larger count would shift the string
// after them.
Bytes Record(int number, const char* name, int count) {
  SaveArchive archive;
  archive.OpenWriteMemory();
  // The values test width and sign: -300 does not fit in 8 bits, and 60000 would turn negative if
  // read as signed 16-bit.
  int small = -5, word = -300, unsignedWord = 60000, items = count;
  IntPoint point{12, -7};
  bool flag = true;
  String text(name), other("second");
  archive.SerializeInt8(&small);
  archive.SerializeInt16(&word);
  archive.SerializeUInt16(&unsignedWord);
  archive.SerializeInt32(&number);
  archive.SerializePoint16(&point);
  archive.SerializeBool(&flag);
  archive.SerializeString(&text);
  archive.SerializeUInt16(&items);
  for (int i = 0; i < count; ++i) {
    int value = i * 1000;
    archive.SerializeInt32(&value);
  }
  archive.SerializeString(&other);
  archive.Checksum();
  Bytes out(archive.GetWriteData(), archive.GetWriteData() + archive.GetWriteLength());
  archive.Close();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  // Once a step fails, && skips the later ones, including the building of their bytes.
  bool ok = true;

  ok = ok && Write(root / "wav", "pcm8.wav", Wav(1, 1, 11025, 8, 40));
  ok = ok && Write(root / "wav", "pcm16.wav", Wav(1, 2, 22050, 16, 40));
  ok = ok && Write(root / "wav", "pcm24.wav", Wav(1, 1, 44100, 24, 20));
  ok = ok && Write(root / "wav", "float32.wav", Wav(3, 2, 44100, 32, 20));
  ok = ok && Write(root / "wav", "float64.wav", Wav(3, 1, 48000, 64, 10));
  ok = ok && Write(root / "wav", "extensible.wav", Wav(0xFFFE, 2, 44100, 16, 20));

  // In the last argument, 0x10 means right to left, 0x20 top to bottom, and the low four bits
  // count alpha bits, so 0x28 is top-down with 8 of alpha.
  ok = ok && Write(root / "tga", "bgr.tga", Tga(2, 5, 3, 24, 0));
  ok = ok && Write(root / "tga", "bgra_top.tga", Tga(2, 4, 2, 32, 0x28));
  ok = ok && Write(root / "tga", "grey_right.tga", Tga(3, 3, 3, 8, 0x10));
  ok = ok && Write(root / "tga", "rle.tga", Tga(10, 7, 3, 24, 0x20));
  ok = ok && Write(root / "tga", "rle_grey.tga", Tga(11, 8, 2, 8, 0x30));

  ok = ok && Write(root / "bmp", "bgr.bmp", Bmp(5, 3, 24));
  ok = ok && Write(root / "bmp", "top_down.bmp", Bmp(4, -2, 32));
  ok = ok && Write(root / "bmp", "palette.bmp", Bmp(3, 3, 8));

  ok = ok && Write(root / "save_archive", "record.sav", Record(123456, "Player One", 3));
  ok = ok && Write(root / "save_archive", "empty.sav", Record(0, "", 0));

  // The keys and names match probes in settings_fuzz.cpp. Long and short dwords and both line
  // endings are mixed on purpose of coverage.
  ok = ok && Write(root / "settings", "settings.txt",
                   Text("; Settings.\n\n[Software\\Quentwick\\Corvantis Lindmere]\n"
                        "\"MusicVolume\"=dword:00000050\n\"Player\"=\"Ann%E9e\"\n\n"
                        "[Software\\Quentwick\\Corvantis Lindmere\\3DSettings]\n"
                        "\"Use3D\"=dword:1\n[A]\n\"B\"=\"c\"\r\n"));

  // Layouts: a main file and the neighbours it includes (see layout_fuzz.cpp).
  const std::string layout =
      "<?xml version=\"1.0\"?>\n<Layer x=\"10\" y=\"20\">\n"
      "  <Include Src=\"\\Data\\1.xml\"/>\n"
      "  <Group ID=\"GROUP_A\" x=\"5\"><Include Src=\"Data\\2.xml\"/></Group>\n"
      "  <Constant ID=\"INT_A\" Type=\"INT\" Value=\"7\"/>\n"
      "  <StringArray ID=\"ARRAY_A\"><StringItem Display=\"one\"/></StringArray>\n"
      "</Layer>";
  // Has two top-level elements, and includes 2.xml, which the main layout also names.
  const std::string part1 =
      "<String ID=\"STRING_A\" Display=\"&amp;hello\"/><Include Src=\"\\Data\\2.xml\"/>";
  const std::string part2 = "<Constant ID=\"RECT_B\" Type=\"RECT\" Value=\"1,2,3,4\"/>";
  std::string folder = layout;
  // Appended as a char, because the literal "\0" would add nothing.
  folder += '\0';
  folder += part1;
  folder += '\0';
  folder += part2;
  ok = ok && Write(root / "layout", "folder.xml", Text(folder));

  // An archive of a scrambled layout and a picture.
  std::vector<uint8_t> archive;
  std::string error;
  // Covers a nested path and an entry of zero length.
  ok = ok && BuildArchive({{"Data\\Main.xml", Text(layout)},
                           {"Data\\Pictures\\Tiny.bmp", Bmp(2, 2, 24)},
                           {"Data\\Empty.txt", {}}},
                          &archive, &error);
  ok = ok && Write(root / "archive", "small.qwr", archive);

  if (!ok) std::fprintf(stderr, "make_seeds: could not write the seeds %s\n", error.c_str());
  return ok ? 0 : 1;
}
