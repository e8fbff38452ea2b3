/*
 * Builds complete image files in memory, so that tests need neither stored pictures nor an
 * encoder. Both builders assemble the pixel bytes first, because the headers carry sizes taken
 * from them, and write numbers through PutLe or PutBe, whichever byte order the format wants.
 */
#pragma once
// Small image files written byte by byte: a 24-bit BMP and an 8-bit grey PNG whose deflate
// stream is stored, not compressed.
#include <cstdint>
#include <string>
#include <vector>

namespace image_files {

// Keeps just the lowest bytes of the value, so a value too large for the field is cut.
inline void PutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

inline void PutBe(std::string* out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out->push_back(static_cast<char>(value >> (8 * i)));
}

// Rows top-down, each pixel as blue, green, red.
inline std::string Bmp24(int width, int height, const std::vector<uint8_t>& bgrTopDown) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
  const int stride = (width * 3 + 3) & ~3;
  std::string rows;
  for (int y = height - 1; y >= 0; --y) {  // stored bottom-up
    for (int x = 0; x < width * 3; ++x) {
      rows.push_back(static_cast<char>(bgrTopDown[static_cast<size_t>(y * width * 3 + x)]));
    }
    rows.append(static_cast<size_t>(stride - width * 3), '\0');
  }
  std::string out = "BM";
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header.
  PutLe(&out, static_cast<uint32_t>(54 + rows.size()), 4);
  PutLe(&out, 0, 4);
  PutLe(&out, 54, 4);
  PutLe(&out, 40, 4);
  PutLe(&out, static_cast<uint32_t>(width), 4);
  // A positive height tells readers that the bottom row comes first.
  PutLe(&out, static_cast<uint32_t>(height), 4);
  PutLe(&out, 1, 2);
  PutLe(&out, 24, 2);
  PutLe(&out, 0, 4);
  PutLe(&out, static_cast<uint32_t>(rows.size()), 4);
  PutLe(&out, 2835, 4);
  PutLe(&out, 2835, 4);
  PutLe(&out, 0, 4);
  PutLe(&out, 0, 4);
  return out + rows;
}

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    // The cast keeps a negative char from being sign-extended into the upper bits.
    crc ^= static_cast<uint8_t>(c);
    // The negated low bit is a mask of ones or zeros, which applies the polynomial without a
    // branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutChunk(std::string* out, const char* type, const std::string& data) {
  PutBe(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length.
  std::string body = std::string(type) + data;
  out->append(body);
  PutBe(out, Crc32(body));
}

// Grey levels, rows top-down.
inline std::string PngGrey8(int width, int height, const std::vector<uint8_t>& grey) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each row has its own filter byte, so raw holds (width + 1) * height bytes.
    raw.push_back('\0');  // no filter
    for (int x = 0; x < width; ++x) {
      raw.push_back(static_cast<char>(grey[static_cast<size_t>(y * width + x)]));
    }
  }
  std::string zlib = "\x78\x01";
  zlib.push_back('\x01');  // one final stored block
  // A stored block has a 16-bit length followed by its complement, so raw must not exceed 65535
  // bytes.
  PutLe(&zlib, static_cast<uint32_t>(raw.size()), 2);
  PutLe(&zlib, static_cast<uint32_t>(~raw.size() & 0xFFFF), 2);
  zlib += raw;
  // Adler-32 of the uncompressed bytes, which ends the zlib stream high byte first.
  uint32_t a = 1, b = 0;
  for (char c : raw) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  PutBe(&zlib, b << 16 | a);

  std::string header;
  PutBe(&header, static_cast<uint32_t>(width));
  PutBe(&header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes, at which the literal would otherwise end.
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  PutChunk(&out, "IHDR", header);
  PutChunk(&out, "IDAT", zlib);
  PutChunk(&out, "IEND", "");
  return out;
}

}  // namespace image_files
