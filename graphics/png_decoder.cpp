#include "graphics/png_decoder.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/save_archive.h"
#include "graphics/inflate.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Signature, then the IHDR chunk: length, type, 13 bytes of data, CRC.
constexpr uint32_t kMinimumSize = 8 + 12 + 13;
constexpr uint32_t kMaxDimension = 1600000;

enum ChunkKind { kAncillary = 0, kIhdr = 1, kPlte = 2, kIdat = 3, kIend = 4, kUnknownCritical = 5 };

uint32_t ReadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The IHDR, PLTE, IDAT and IEND names match with the case bit of the first letter cleared.
ChunkKind KindOf(const uint8_t* type) {
  const uint8_t first = type[0] & 0xDF;
  auto is = [&](const char* name) {
    return first == name[0] && type[1] == name[1] && type[2] == name[2] && type[3] == name[3];
  };
  if (is("IHDR")) return kIhdr;
  if (is("PLTE")) return kPlte;
  if (is("IDAT")) return kIdat;
  if (is("IEND")) return kIend;
  return (type[0] & 0x20) != 0 ? kAncillary : kUnknownCritical;
}

bool SupportedPair(uint32_t type, uint32_t depth) {
  switch (type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

const uint8_t* DataEnd(const PngDecoder* png) {
  return png->data + png->size;
}

// The chunk at the read position, when its length, type, data and CRC all lie inside the data.
bool NextChunk(const PngDecoder* png, ChunkKind* kind, uint32_t* length, uint32_t* crc) {
  const uint8_t* end = DataEnd(png);
  if (png->readPos >= end || end - png->readPos < 12) return false;
  *length = ReadBe32(png->readPos);
  const uint64_t needed = uint64_t{*length} + 12;
  if (needed > static_cast<uint64_t>(end - png->readPos)) return false;
  *kind = KindOf(png->readPos + 4);
  *crc = ReadBe32(png->readPos + 8 + *length);
  return true;
}

bool Fail(PngDecoder* png, uint32_t error) {
  png->error = error;
  return false;
}

bool ParseHeader(PngDecoder* png) {
  png->readPos = nullptr;
  png->ihdr = png->palette = png->firstIdat = png->transparency = nullptr;
  png->transparencyLength = png->paletteCount = 0;
  png->error = kPngErrorNone;
  if (png->size < kMinimumSize || std::memcmp(png->data, kSignature, 8) != 0) {
    return Fail(png, kPngErrorCorrupt);
  }
  const uint8_t* chunk = png->data + 8;
  if (ReadBe32(chunk) != 13 || KindOf(chunk + 4) != kIhdr) return Fail(png, kPngErrorCorrupt);
  png->ihdr = chunk + 8;
  png->width = ReadBe32(png->ihdr);
  png->height = ReadBe32(png->ihdr + 4);
  if (png->width < 1 || png->width > kMaxDimension || png->height < 1 ||
      png->height > kMaxDimension) {
    return Fail(png, kPngErrorCorrupt);
  }
  if (PngCrc32(chunk + 4, 4 + 13) != ReadBe32(chunk + 8 + 13)) return Fail(png, kPngErrorCorrupt);

  png->readPos = chunk;
  uint32_t length = 13;
  for (;;) {
    png->readPos += uint64_t{length} + 12;
    ChunkKind kind;
    uint32_t crc;
    if (!NextChunk(png, &kind, &length, &crc)) break;
    const uint8_t* body = png->readPos + 8;
    if (PngCrc32(png->readPos + 4, length + 4) != crc) return Fail(png, kPngErrorCorrupt);
    if (kind == kUnknownCritical) return Fail(png, kPngErrorUnsupported);
    if (kind == kPlte && png->palette == nullptr) {
      if (length % 3 != 0 || length == 0 || length > 768) return Fail(png, kPngErrorCorrupt);
      png->palette = body;
      png->paletteCount = length / 3;
    } else if (kind == kIdat && png->firstIdat == nullptr) {
      png->firstIdat = png->readPos;
    } else if (kind == kAncillary && png->transparency == nullptr &&
               std::memcmp(png->readPos + 4, "tRNS", 4) == 0) {
      png->transparency = body;
      png->transparencyLength = length;
    }
  }
  if (png->firstIdat == nullptr) return Fail(png, kPngErrorCorrupt);
  png->bitDepth = png->ihdr[8];
  png->colourType = png->ihdr[9];
  png->interlace = png->ihdr[12];
  if (!SupportedPair(png->colourType, png->bitDepth)) return Fail(png, kPngErrorUnsupported);
  if (png->ihdr[10] != 0 || png->ihdr[11] != 0) return Fail(png, kPngErrorUnsupported);
  if (png->interlace != 0) return Fail(png, kPngErrorUnsupported);
  if (png->colourType == 3 && png->palette == nullptr) return Fail(png, kPngErrorCorrupt);
  return true;
}

// The inflater's byte source: IDAT chunks that follow one another directly. Each one was
// CRC-checked by the walk, which also proved that it lies inside the data.
struct IdatCursor {
  const PngDecoder* png;
  const uint8_t* chunk;  // the length field of the chunk now being read
};

bool NextIdat(void* context, const uint8_t** next, const uint8_t** end) {
  auto* cursor = static_cast<IdatCursor*>(context);
  const uint8_t* dataEnd = DataEnd(cursor->png);
  for (;;) {
    const uint8_t* chunk = cursor->chunk + uint64_t{ReadBe32(cursor->chunk)} + 12;
    if (chunk >= dataEnd || dataEnd - chunk < 12) return false;
    const uint8_t* type = chunk + 4;
    if (type[0] != 'I' || type[1] != 'D' || type[2] != 'A' || (type[3] & 0xDF) != 'T') {
      return false;
    }
    const uint32_t length = ReadBe32(chunk);
    if (uint64_t{length} + 12 > static_cast<uint64_t>(dataEnd - chunk)) return false;
    cursor->chunk = chunk;
    if (length == 0) continue;
    *next = chunk + 8;
    *end = chunk + 8 + length;
    return true;
  }
}

// The bytes of the IDAT chunks that the inflater reads: the first one and those that follow it
// directly.
uint64_t IdatRunBytes(const PngDecoder* png) {
  uint64_t total = ReadBe32(png->firstIdat);
  IdatCursor cursor{png, png->firstIdat};
  const uint8_t* next = nullptr;
  const uint8_t* end = nullptr;
  while (NextIdat(&cursor, &next, &end)) total += static_cast<uint64_t>(end - next);
  return total;
}

// DEFLATE codes at most 258 bytes in two bits, so no stream inflates to more than 1032 times
// its own size.
constexpr uint64_t kMaxInflateRatio = 1032;

// ---- Row converters -------------------------------------------------------------------------

using RowConverter = void (*)(const uint8_t* src, uint8_t* dst, const PngDecoder* png,
                              uint32_t rowBytes);

void Copy(const uint8_t* s, uint8_t* d, const PngDecoder*, uint32_t rowBytes) {
  std::memcpy(d, s, rowBytes);
}

void Swap16(const uint8_t* s, uint8_t* d, const PngDecoder*, uint32_t rowBytes) {
  for (uint32_t i = 0; i + 1 < rowBytes; i += 2) {
    d[i] = s[i + 1];
    d[i + 1] = s[i];
  }
}

// Writes the 16-bit big-endian sample at s as a little-endian u16 at d.
inline void Put16(const uint8_t* s, uint8_t* d) {
  d[0] = s[1];
  d[1] = s[0];
}

// Pixels of InBytes bytes; the output takes sample offsets `order` of each input pixel.
template <int InBytes, int OutCount, int... Order>
void Pick8(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  static_assert(sizeof...(Order) == OutCount);
  constexpr int kOrder[] = {Order...};
  for (uint32_t x = 0; x < png->width; ++x, s += InBytes, d += OutCount) {
    for (int i = 0; i < OutCount; ++i) d[i] = s[kOrder[i]];
  }
}

template <int InBytes, int OutCount, int... Order>
void Pick16(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  constexpr int kOrder[] = {Order...};
  for (uint32_t x = 0; x < png->width; ++x, s += InBytes, d += 2 * OutCount) {
    for (int i = 0; i < OutCount; ++i) Put16(s + kOrder[i], d + 2 * i);
  }
}

void TwoBitToNibbles(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  const uint64_t samples = uint64_t{png->width} * PngChannels(png->colourType);
  for (uint64_t i = 0; i < samples; i += 2) {
    const uint8_t a = (s[i / 4] >> (6 - 2 * (i % 4))) & 3;
    const uint8_t b = i + 1 < samples ? (s[(i + 1) / 4] >> (6 - 2 * ((i + 1) % 4))) & 3 : 0;
    d[i / 2] = static_cast<uint8_t>(a << 4 | b);
  }
}

// Sample x of a row of packed samples of 1, 2, 4 or 8 bits, most significant first.
inline uint32_t PackedSample(const uint8_t* s, uint32_t x, uint32_t depth) {
  if (depth == 8) return s[x];
  const uint64_t bit = uint64_t{x} * depth;
  return (s[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

void GreyLowToGrey8(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  const uint32_t depth = png->bitDepth;
  const uint32_t scale = 255 / ((1u << depth) - 1);
  for (uint32_t x = 0; x < png->width; ++x) {
    d[x] = static_cast<uint8_t>(PackedSample(s, x, depth) * scale);
  }
}

template <int OutBytes>
void PaletteTo(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  for (uint32_t x = 0; x < png->width; ++x, d += OutBytes) {
    const uint32_t index = PackedSample(s, x, png->bitDepth);
    // An index past the palette shows black rather than reading beyond the chunk.
    const uint8_t* rgb = index < png->paletteCount ? png->palette + 3 * index : nullptr;
    if (OutBytes == 1) {
      d[0] = rgb != nullptr ? rgb[0] : 0;
      continue;
    }
    d[0] = rgb != nullptr ? rgb[2] : 0;
    d[1] = rgb != nullptr ? rgb[1] : 0;
    d[2] = rgb != nullptr ? rgb[0] : 0;
    if (OutBytes == 4) d[3] = index < png->transparencyLength ? png->transparency[index] : 255;
  }
}

void GreyAlpha8ToBgra8(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  for (uint32_t x = 0; x < png->width; ++x, s += 2, d += 4) {
    d[0] = d[1] = d[2] = s[0];
    d[3] = s[1];
  }
}

void GreyAlpha16ToBgra8(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  for (uint32_t x = 0; x < png->width; ++x, s += 4, d += 4) {
    d[0] = d[1] = d[2] = s[0];
    d[3] = s[2];
  }
}

// RGB with a tRNS colour: that one colour becomes transparent. Samples are compared at their
// full depth, as the chunk gives them (16-bit values).
template <int SampleBytes>
void RgbKeyToBgra8(const uint8_t* s, uint8_t* d, const PngDecoder* png, uint32_t) {
  const bool keyed = png->transparency != nullptr && png->transparencyLength == 6;
  uint32_t key[3] = {0, 0, 0};
  if (keyed) {
    for (int i = 0; i < 3; ++i) {
      key[i] = static_cast<uint32_t>(png->transparency[2 * i]) << 8 | png->transparency[2 * i + 1];
    }
  }
  for (uint32_t x = 0; x < png->width; ++x, s += 3 * SampleBytes, d += 4) {
    uint32_t v[3];
    for (int i = 0; i < 3; ++i) {
      v[i] = SampleBytes == 1 ? s[i] : (static_cast<uint32_t>(s[2 * i]) << 8 | s[2 * i + 1]);
    }
    d[0] = s[2 * SampleBytes];
    d[1] = s[SampleBytes];
    d[2] = s[0];
    d[3] = keyed && v[0] == key[0] && v[1] == key[1] && v[2] == key[2] ? 0 : 255;
  }
}

struct ConverterEntry {
  RowConverter convert;
  // The (colour type, depth) rows it reads: type -1 any type, depth 0 any depth; a second pair
  // for the converters that read two layouts.
  int type;
  int depth;
  int type2;
  int depth2;
};

constexpr int kAny = -1;
constexpr int kNone = -2;

const ConverterEntry kConverters[kPngConverterCount] = {
    {Copy, kAny, 0, kNone, 0},
    {Swap16, kAny, 16, kNone, 0},
    {Pick16<6, 3, 4, 2, 0>, 2, 16, kNone, 0},
    {Pick16<8, 3, 4, 2, 0>, 6, 16, kNone, 0},
    {Pick16<8, 4, 4, 2, 0, 6>, 6, 16, kNone, 0},
    {Pick16<4, 1, 0>, 4, 16, kNone, 0},
    {Pick8<2, 1, 0>, 4, 8, 0, 16},
    {Pick8<6, 3, 4, 2, 0>, 2, 16, kNone, 0},
    {Pick8<8, 3, 4, 2, 0>, 6, 16, kNone, 0},
    {Pick8<8, 4, 4, 2, 0, 6>, 6, 16, kNone, 0},
    {Pick8<4, 1, 0>, 4, 16, kNone, 0},
    {TwoBitToNibbles, kAny, 2, kNone, 0},
    {Pick8<3, 3, 2, 1, 0>, 2, 8, kNone, 0},
    {Pick8<4, 3, 2, 1, 0>, 6, 8, kNone, 0},
    {Pick8<4, 4, 2, 1, 0, 3>, 6, 8, kNone, 0},
    {GreyLowToGrey8, 0, 0, kNone, 0},
    {PaletteTo<3>, 3, 0, kNone, 0},
    {PaletteTo<4>, 3, 0, kNone, 0},
    {PaletteTo<1>, 3, 0, kNone, 0},
    {GreyAlpha8ToBgra8, 4, 8, kNone, 0},
    {GreyAlpha16ToBgra8, 4, 16, kNone, 0},
    {RgbKeyToBgra8<1>, 2, 8, kNone, 0},
    {RgbKeyToBgra8<2>, 2, 16, kNone, 0},
};

bool Matches(int type, int depth, const PngDecoder* png) {
  return (type == kAny || type == png->colourType) && (depth == 0 || depth == png->bitDepth);
}

// A converter is only applied to rows of the layout it is written for: a wrong pairing would
// read past the end of the row.
bool ConverterFits(const ConverterEntry& entry, const PngDecoder* png) {
  if (entry.convert == GreyLowToGrey8 && png->bitDepth == 16) return false;
  return Matches(entry.type, entry.depth, png) ||
         (entry.type2 != kNone && Matches(entry.type2, entry.depth2, png));
}

uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

#if defined(__SSE2__)
// Filters Sub, Average and Paeth on rows of four-byte pixels, a pixel at a time in 16-bit
// lanes: each pixel depends on the one before it, so the work is across its four bytes.
inline __m128i LoadPixel(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}

inline void StorePixel(uint8_t* p, __m128i v) {
  const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
  std::memcpy(p, &packed, 4);
}

inline __m128i Abs16(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

bool UnfilterPixels4(uint8_t filter, const uint8_t* in, const uint8_t* prev, uint8_t* out,
                     uint32_t rowBytes) {
  const __m128i low = _mm_set1_epi16(0xFF);
  __m128i left = _mm_setzero_si128();
  __m128i upperLeft = _mm_setzero_si128();
  for (uint32_t i = 0; i + 4 <= rowBytes; i += 4) {
    const __m128i delta = LoadPixel(in + i);
    __m128i predicted;
    if (filter == 1) {
      predicted = left;
    } else if (filter == 3) {
      predicted = _mm_srli_epi16(_mm_add_epi16(left, LoadPixel(prev + i)), 1);
    } else {
      const __m128i up = LoadPixel(prev + i);
      const __m128i fromUp = _mm_sub_epi16(up, upperLeft);
      const __m128i fromLeft = _mm_sub_epi16(left, upperLeft);
      const __m128i pa = Abs16(fromUp);
      const __m128i pb = Abs16(fromLeft);
      const __m128i pc = Abs16(_mm_add_epi16(fromUp, fromLeft));
      const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
      const __m128i takeLeft = _mm_cmpeq_epi16(pa, smallest);
      const __m128i takeUp = _mm_cmpeq_epi16(pb, smallest);
      const __m128i upOrCorner =
          _mm_or_si128(_mm_and_si128(takeUp, up), _mm_andnot_si128(takeUp, upperLeft));
      predicted =
          _mm_or_si128(_mm_and_si128(takeLeft, left), _mm_andnot_si128(takeLeft, upOrCorner));
      upperLeft = up;
    }
    left = _mm_and_si128(_mm_add_epi16(predicted, delta), low);
    StorePixel(out + i, left);
  }
  return true;
}
#endif

// Undoes one row's filter into out; prev is the previous reconstructed row (zeros for the first).
bool Unfilter(uint8_t filter, const uint8_t* in, const uint8_t* prev, uint8_t* out,
              uint32_t rowBytes, uint32_t distance) {
#if defined(__SSE2__)
  if (distance == 4 && rowBytes % 4 == 0 && (filter == 1 || filter == 3 || filter == 4)) {
    return UnfilterPixels4(filter, in, prev, out, rowBytes);
  }
#endif
  switch (filter) {
    case 1:
      for (uint32_t i = 0; i < rowBytes; ++i) {
        out[i] = static_cast<uint8_t>(in[i] + (i >= distance ? out[i - distance] : 0));
      }
      return true;
    case 2:
      for (uint32_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(in[i] + prev[i]);
      return true;
    case 3:
      for (uint32_t i = 0; i < rowBytes; ++i) {
        const uint32_t left = i >= distance ? out[i - distance] : 0;
        out[i] = static_cast<uint8_t>(in[i] + ((left + prev[i]) >> 1));
      }
      return true;
    case 4:
      for (uint32_t i = 0; i < rowBytes; ++i) {
        const uint8_t left = i >= distance ? out[i - distance] : 0;
        const uint8_t upperLeft = i >= distance ? prev[i - distance] : 0;
        out[i] = static_cast<uint8_t>(in[i] + Paeth(left, prev[i], upperLeft));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

uint32_t PngChannels(uint32_t colourType) {
  static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  return colourType < 7 ? kChannels[colourType] : 0;
}

uint64_t PngRawSize(const PngDecoder* png) {
  const uint64_t bits = uint64_t{png->width} * PngChannels(png->colourType) * png->bitDepth;
  return ((bits + 7) / 8 + 1) * png->height;
}

uint32_t PngCrc32(const uint8_t* data, uint32_t length) {
  // The standard CRC-32 that the save files use; it takes int lengths, so long data goes in
  // pieces, which chain.
  uint32_t crc = 0;
  while (length > 0) {
    const uint32_t piece = length < (1u << 30) ? length : (1u << 30);
    Crc32(&crc, data, static_cast<int>(piece));
    data += piece;
    length -= piece;
  }
  return crc;
}

bool PngInit(PngDecoder* png) {
  std::memset(png, 0, sizeof(*png));
  return true;
}

bool PngLoadFromMemory(PngDecoder* png, const uint8_t* data, uint32_t size) {
  if (png->state != kPngStateEmpty || png->data != nullptr) {
    return Fail(png, kPngErrorAlreadyAttached);
  }
  png->error = kPngErrorNone;
  if (data == nullptr) return Fail(png, kPngErrorCorrupt);
  png->data = data;
  png->size = size;
  png->ownership = 3;
  if (!ParseHeader(png)) {
    png->data = nullptr;
    png->size = 0;
    png->ownership = 0;
    return false;
  }
  png->state = kPngStateHeaderParsed;
  return true;
}

bool PngInflate(PngDecoder* png) {
  if (png->state != kPngStateHeaderParsed) return Fail(png, kPngErrorWrongState);
  const uint64_t rawSize = PngRawSize(png);
  // A header that announces more rows than its data could ever hold is damage; refusing it
  // here keeps a few bytes of file from claiming gigabytes.
  if (rawSize > 0xFFFFFFFFu || rawSize > IdatRunBytes(png) * kMaxInflateRatio) {
    return Fail(png, kPngErrorCorrupt);
  }
  png->rawSize = static_cast<uint32_t>(rawSize);
  png->raw = static_cast<uint8_t*>(std::malloc(png->rawSize));
  if (png->raw == nullptr) return Fail(png, kPngErrorCorrupt);

  IdatCursor cursor{png, png->firstIdat};
  InflateSource source;
  source.next = png->firstIdat + 8;
  source.end = source.next + ReadBe32(png->firstIdat);
  source.refill = NextIdat;
  source.context = &cursor;
  uint32_t produced = 0;
  if (!InflateZlib(&source, png->raw, png->rawSize, &produced)) {
    std::free(png->raw);
    png->raw = nullptr;
    png->rawSize = 0;
    return Fail(png, kPngErrorCorrupt);
  }
  // A stream that ends early leaves the rest of the image as rows of zeros (filter None,
  // black), never as uninitialised memory.
  std::memset(png->raw + produced, 0, png->rawSize - produced);
  png->error = kPngErrorNone;
  png->state = kPngStateInflated;
  return true;
}

bool PngDecodeTo(PngDecoder* png, uint8_t* dest, uint32_t format, int pitch) {
  if (png->state != kPngStateInflated || dest == nullptr) return Fail(png, kPngErrorWrongState);
  const uint32_t converterIndex = format & 0xFF;
  if (converterIndex >= kPngConverterCount || !ConverterFits(kConverters[converterIndex], png)) {
    return Fail(png, kPngErrorUnsupported);
  }
  const RowConverter convert = kConverters[converterIndex].convert;
  const uint32_t bitsPerPixel = PngChannels(png->colourType) * png->bitDepth;
  const uint32_t rowBytes = static_cast<uint32_t>((uint64_t{bitsPerPixel} * png->width + 7) / 8);
  const uint32_t distance = bitsPerPixel / 8 > 0 ? bitsPerPixel / 8 : 1;

  // Two alternating rows for the filters, and a row of zeros as the row above the first.
  const size_t rowAlloc = (static_cast<size_t>(rowBytes) + 15) & ~size_t{7};
  uint8_t* rows = static_cast<uint8_t*>(std::calloc(3, rowAlloc));
  if (rows == nullptr) return Fail(png, kPngErrorCorrupt);
  uint8_t* buffers[2] = {rows, rows + rowAlloc};
  int which = 0;
  const uint8_t* prev = rows + 2 * rowAlloc;

  const uint8_t* in = png->raw;
  for (uint32_t y = 0; y < png->height; ++y, in += uint64_t{rowBytes} + 1) {
    const uint8_t filter = in[0];
    const uint8_t* row;
    if (filter == 0) {
      row = in + 1;
    } else {
      uint8_t* out = buffers[which];
      if (!Unfilter(filter, in + 1, prev, out, rowBytes, distance)) {
        std::free(rows);
        return Fail(png, kPngErrorCorrupt);
      }
      which ^= 1;
      row = out;
    }
    convert(row, dest + (static_cast<ptrdiff_t>(png->height) - 1 - y) * pitch, png, rowBytes);
    prev = row;
  }
  std::free(rows);
  return true;
}

bool PngCleanup(PngDecoder* png) {
  if (png->ownership == 1) std::free(const_cast<uint8_t*>(png->data));
  if (png->state == kPngStateInflated) std::free(png->raw);
  return PngInit(png);
}
