#pragma once
// Builds PNG files and zlib streams for the decoder tests. zlib is the independent oracle: it
// compresses the fixtures and computes the checksums the decoder must agree with.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace png_fixture {

using Bytes = std::vector<uint8_t>;

inline void PutBe32(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

inline Bytes Chunk(const char* type, const Bytes& data) {
  Bytes out;
  PutBe32(&out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(&out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  return out;
}

inline Bytes Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t type,
                  uint8_t interlace = 0, uint8_t compression = 0, uint8_t filter = 0) {
  Bytes data;
  PutBe32(&data, width);
  PutBe32(&data, height);
  data.insert(data.end(), {depth, type, compression, filter, interlace});
  return Chunk("IHDR", data);
}

// A zlib stream of data at a level (0 stored, 9 best) with a strategy (Z_FIXED: fixed codes).
inline Bytes Compress(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Wraps raw DEFLATE bits in a zlib header and the Adler-32 of the data they stand for.
inline Bytes ZlibWrap(const Bytes& deflate, const Bytes& decoded) {
  Bytes out;
  out.reserve(deflate.size() + 6);
  out.push_back(0x78);
  out.push_back(0x01);
  for (uint8_t b : deflate) out.push_back(b);
  PutBe32(&out,
          static_cast<uint32_t>(adler32(1, decoded.data(), static_cast<uInt>(decoded.size()))));
  return out;
}

// Least-significant-bit-first writer for hand-made DEFLATE streams.
class BitWriter {
 public:
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code: its bits go most significant first.
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  Bytes Finish() {
    if (used_ > 0) out_.push_back(current_);
    used_ = 0;
    current_ = 0;
    return out_;
  }

 private:
  void Bit(uint32_t b) {
    current_ = static_cast<uint8_t>(current_ | (b << used_));
    if (++used_ == 8) {
      out_.push_back(current_);
      used_ = 0;
      current_ = 0;
    }
  }
  Bytes out_;
  uint8_t current_ = 0;
  int used_ = 0;
};

struct PngParts {
  Bytes ihdr;
  Bytes beforeIdat;      // chunks between IHDR and the first IDAT (PLTE, tRNS, ...)
  Bytes stream;          // the zlib stream
  size_t idatSplit = 0;  // bytes per IDAT chunk; 0 puts the stream in one chunk
  Bytes betweenIdat;     // a chunk inserted after the first IDAT chunk
  Bytes afterIdat;       // chunks before IEND
};

inline Bytes Assemble(const PngParts& parts) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  out.insert(out.end(), parts.ihdr.begin(), parts.ihdr.end());
  out.insert(out.end(), parts.beforeIdat.begin(), parts.beforeIdat.end());
  const size_t step = parts.idatSplit == 0 ? parts.stream.size() : parts.idatSplit;
  for (size_t at = 0; at < parts.stream.size() || at == 0; at += step) {
    const size_t n = std::min(step, parts.stream.size() - at);
    Bytes piece(parts.stream.begin() + at, parts.stream.begin() + at + n);
    Bytes idat = Chunk("IDAT", piece);
    out.insert(out.end(), idat.begin(), idat.end());
    if (at == 0) out.insert(out.end(), parts.betweenIdat.begin(), parts.betweenIdat.end());
    if (parts.stream.empty()) break;
  }
  out.insert(out.end(), parts.afterIdat.begin(), parts.afterIdat.end());
  Bytes iend = Chunk("IEND", {});
  out.insert(out.end(), iend.begin(), iend.end());
  return out;
}

// Rows of raw image bytes, each given a filter byte of 0.
inline Bytes Unfiltered(const std::vector<Bytes>& rows) {
  Bytes out;
  for (const Bytes& row : rows) {
    out.push_back(0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A whole PNG of unfiltered rows in one IDAT chunk, compressed at level 9.
inline Bytes SimplePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t type,
                       const std::vector<Bytes>& rows, const Bytes& beforeIdat = {}) {
  PngParts parts;
  parts.ihdr = Ihdr(width, height, depth, type);
  parts.beforeIdat = beforeIdat;
  parts.stream = Compress(Unfiltered(rows), 9);
  return Assemble(parts);
}

}  // namespace png_fixture
