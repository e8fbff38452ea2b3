#include "graphics/inflate.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert(std::endian::native == std::endian::little,
              "the bit reader loads the stream's bytes as little-endian words");

constexpr int kMaxCodeBits = 15;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

// Least-significant-bit-first reader over the source's spans. It keeps up to 64 bits ahead;
// past the end of the input it reads zeros, and callers check `count` before they consume.
class BitReader {
 public:
  explicit BitReader(InflateSource* source) : source_(source) {}

  // Tops the buffer up to at least 57 bits while input remains. With eight bytes left in the
  // span it loads one word and takes the whole bytes that fit; the bits above count_ may then
  // hold the start of the next byte, which a later load puts there again unchanged.
  void Fill() {
    if (count_ > 56) return;
    if (source_->end - source_->next >= 8) {
      uint64_t word;
      std::memcpy(&word, source_->next, 8);
      bits_ |= word << count_;
      const int bytes = (63 - count_) >> 3;
      source_->next += bytes;
      count_ += bytes * 8;
      return;
    }
    while (count_ <= 56) {
      if (source_->next == source_->end && !NextSpan()) return;
      bits_ |= static_cast<uint64_t>(*source_->next++) << count_;
      count_ += 8;
    }
  }
  bool Ensure(int n) {
    if (count_ < n) Fill();
    return count_ >= n;
  }
  uint64_t Peek() const { return bits_; }
  int Available() const { return count_; }
  void Drop(int n) {
    bits_ >>= n;
    count_ -= n;
  }
  bool Get(int n, uint32_t* value) {
    if (!Ensure(n)) return false;
    *value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
    Drop(n);
    return true;
  }
  void AlignToByte() { Drop(count_ & 7); }

  // Copies n whole bytes (the reader is byte aligned): those already buffered, then straight
  // from the spans.
  bool CopyBytes(uint8_t* out, uint32_t n) {
    while (n > 0 && count_ >= 8) {
      *out++ = static_cast<uint8_t>(bits_);
      Drop(8);
      --n;
    }
    // The bytes are taken from the spans from here on: bits loaded ahead of them are stale.
    if (count_ == 0) bits_ = 0;
    while (n > 0) {
      if (source_->next == source_->end && !NextSpan()) return false;
      uint32_t chunk = static_cast<uint32_t>(source_->end - source_->next);
      if (chunk > n) chunk = n;
      std::memcpy(out, source_->next, chunk);
      source_->next += chunk;
      out += chunk;
      n -= chunk;
    }
    return true;
  }

 private:
  friend class Inflater;  // its fast loop keeps the reader's state in registers

  bool NextSpan() {
    if (ended_) return false;
    while (source_->refill != nullptr &&
           source_->refill(source_->context, &source_->next, &source_->end)) {
      if (source_->next != nullptr && source_->next < source_->end) return true;
    }
    ended_ = true;
    source_->next = source_->end = nullptr;
    return false;
  }

  InflateSource* source_;
  uint64_t bits_ = 0;
  int count_ = 0;
  bool ended_ = false;
};

// What a code stands for, ready to use: one 32-bit entry per symbol.
//   bits 0-4   the code's length in bits (never 0 in a decoded entry); bits 5-7 are clear, so
//              the entry itself is the shift count that drops the code
//   bits 8-11  extra bits that follow the code (lengths and distances)
//   bit 12     a literal byte; bit 13 the end of the block; bit 14 a symbol no stream may use
//   bits 16-31 the literal byte, the base length or distance, or the plain symbol
constexpr uint32_t kLiteral = 1u << 12;
constexpr uint32_t kEndOfBlock = 1u << 13;
constexpr uint32_t kInvalid = 1u << 14;

inline uint32_t EntryValue(uint32_t entry) {
  return entry >> 16;
}
inline int EntryExtra(uint32_t entry) {
  return static_cast<int>((entry >> 8) & 15);
}
inline int EntryLength(uint32_t entry) {
  return static_cast<int>(entry & 63);
}

enum class Alphabet { kLengths, kLiteralLength, kDistance };

uint32_t Meaning(Alphabet alphabet, int sym) {
  const uint32_t plain = static_cast<uint32_t>(sym) << 16;
  switch (alphabet) {
    case Alphabet::kLiteralLength:
      if (sym < 256) return kLiteral | plain;
      if (sym == 256) return kEndOfBlock;
      if (sym >= 286) return kInvalid;
      return static_cast<uint32_t>(kLengthBase[sym - 257]) << 16 |
             static_cast<uint32_t>(kLengthExtra[sym - 257]) << 8;
    case Alphabet::kDistance:
      if (sym >= 30) return kInvalid;
      return static_cast<uint32_t>(kDistanceBase[sym]) << 16 |
             static_cast<uint32_t>(kDistanceExtra[sym]) << 8;
    case Alphabet::kLengths:
    default:
      return plain;
  }
}

// A canonical Huffman code: counts and symbols in canonical order for the bit-by-bit decode of
// long codes, and a direct table of entries for the codes of up to Bits bits (0 where no code
// that short starts with those bits).
template <int Bits>
struct HuffmanCode {
  Alphabet alphabet = Alphabet::kLengths;
  uint16_t count[kMaxCodeBits + 1];
  uint16_t symbol[288];
  uint32_t fast[1 << Bits];

  // False for an over-subscribed set of lengths. Incomplete codes are accepted; their unused
  // bit sequences fail when they are met.
  bool Build(const uint8_t* lengths, int n, Alphabet kind) {
    alphabet = kind;
    std::memset(count, 0, sizeof(count));
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    count[0] = 0;
    int left = 1;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      left <<= 1;
      left -= count[len];
      if (left < 0) return false;
    }
    uint16_t offset[kMaxCodeBits + 2];
    uint16_t nextCode[kMaxCodeBits + 2];
    offset[1] = 0;
    nextCode[1] = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      offset[len + 1] = static_cast<uint16_t>(offset[len] + count[len]);
      nextCode[len + 1] = static_cast<uint16_t>((nextCode[len] + count[len]) << 1);
    }
    std::memset(fast, 0, sizeof(fast));
    for (int sym = 0; sym < n; ++sym) {
      const int len = lengths[sym];
      if (len == 0) continue;
      symbol[offset[len]++] = static_cast<uint16_t>(sym);
      const uint32_t code = nextCode[len]++;
      if (len > Bits) continue;
      uint32_t reversed = 0;
      for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
      const uint32_t entry = Meaning(kind, sym) | static_cast<uint32_t>(len);
      for (uint32_t k = reversed; k < (1u << Bits); k += 1u << len) fast[k] = entry;
    }
    return true;
  }

  // The entry of the next code, its bits dropped; 0 for a bit sequence that is no code or runs
  // past the input.
  uint32_t Decode(BitReader* reader) const {
    if (reader->Available() < kMaxCodeBits) reader->Fill();
    const uint64_t bits = reader->Peek();
    const uint32_t entry = fast[bits & ((1u << Bits) - 1)];
    if (entry != 0) {
      const int len = EntryLength(entry);
      if (len > reader->Available()) return 0;
      reader->Drop(len);
      return entry;
    }
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      code |= static_cast<int>((bits >> (len - 1)) & 1);
      const int n = count[len];
      if (code - n < first) {
        if (len > reader->Available()) return 0;
        reader->Drop(len);
        return Meaning(alphabet, symbol[index + (code - first)]) | static_cast<uint32_t>(len);
      }
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    return 0;
  }
};

// Most literal and length codes are short; distance codes are fewer and rarely long.
constexpr int kLiteralBits = 11;
constexpr int kDistanceBits = 10;
constexpr uint32_t kLiteralMask = (1u << kLiteralBits) - 1;
constexpr uint32_t kDistanceMask = (1u << kDistanceBits) - 1;
using LiteralCode = HuffmanCode<kLiteralBits>;
using DistanceCode = HuffmanCode<kDistanceBits>;
using LengthsCode = HuffmanCode<7>;

struct FixedCodes {
  LiteralCode literal;
  DistanceCode distance;
  FixedCodes() {
    uint8_t lengths[288];
    for (int i = 0; i < 144; ++i) lengths[i] = 8;
    for (int i = 144; i < 256; ++i) lengths[i] = 9;
    for (int i = 256; i < 280; ++i) lengths[i] = 7;
    for (int i = 280; i < 288; ++i) lengths[i] = 8;
    literal.Build(lengths, 288, Alphabet::kLiteralLength);
    // Plain 5-bit values; 30 and 31 are rejected where they are used.
    std::memset(lengths, 5, 32);
    distance.Build(lengths, 32, Alphabet::kDistance);
  }
};

const FixedCodes& Fixed() {
  static const FixedCodes codes;
  return codes;
}

class Inflater {
 public:
  Inflater(InflateSource* source, uint8_t* out, uint32_t outSize)
      : reader_(source), out_(out), size_(outSize) {}

  bool Run() {
    uint32_t cmf, flg;
    if (!reader_.Get(8, &cmf) || !reader_.Get(8, &flg)) return false;
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flg & 0x20) != 0) return false;
    uint32_t final = 0;
    while (final == 0) {
      uint32_t type;
      if (!reader_.Get(1, &final) || !reader_.Get(2, &type)) return false;
      bool ok = false;
      if (type == 0) {
        ok = Stored();
      } else if (type == 1) {
        ok = Codes(Fixed().literal, Fixed().distance);
      } else if (type == 2) {
        ok = Dynamic();
      }
      if (!ok) return false;
    }
    reader_.AlignToByte();
    uint32_t check = 0;
    for (int i = 0; i < 4; ++i) {
      uint32_t byte;
      if (!reader_.Get(8, &byte)) return false;
      check = check << 8 | byte;
    }
    return check == Adler32(out_, pos_);
  }

  uint32_t Produced() const { return pos_; }

 private:
  bool Stored() {
    reader_.AlignToByte();
    uint32_t len, nlen;
    if (!reader_.Get(16, &len) || !reader_.Get(16, &nlen)) return false;
    if ((len ^ 0xFFFF) != nlen) return false;
    if (len > size_ - pos_) return false;
    if (!reader_.CopyBytes(out_ + pos_, len)) return false;
    pos_ += len;
    return true;
  }

  bool Dynamic() {
    uint32_t hlit, hdist, hclen;
    if (!reader_.Get(5, &hlit) || !reader_.Get(5, &hdist) || !reader_.Get(4, &hclen)) {
      return false;
    }
    hlit += 257;
    hdist += 1;
    hclen += 4;
    uint8_t lengths[288 + 32] = {};
    for (uint32_t i = 0; i < hclen; ++i) {
      uint32_t len;
      if (!reader_.Get(3, &len)) return false;
      lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(len);
    }
    if (!lengthCode_.Build(lengths, 19, Alphabet::kLengths)) return false;

    const uint32_t total = hlit + hdist;
    std::memset(lengths, 0, sizeof(lengths));
    uint32_t index = 0;
    while (index < total) {
      const uint32_t entry = lengthCode_.Decode(&reader_);
      if (entry == 0) return false;
      const uint32_t sym = EntryValue(entry);
      if (sym < 16) {
        lengths[index++] = static_cast<uint8_t>(sym);
        continue;
      }
      uint8_t value = 0;
      uint32_t repeat;
      if (sym == 16) {
        if (index == 0 || !reader_.Get(2, &repeat)) return false;
        value = lengths[index - 1];
        repeat += 3;
      } else if (sym == 17) {
        if (!reader_.Get(3, &repeat)) return false;
        repeat += 3;
      } else {
        if (!reader_.Get(7, &repeat)) return false;
        repeat += 11;
      }
      if (index + repeat > total) return false;
      std::memset(lengths + index, value, repeat);
      index += repeat;
    }
    if (!literal_.Build(lengths, static_cast<int>(hlit), Alphabet::kLiteralLength)) return false;
    if (!distance_.Build(lengths + hlit, static_cast<int>(hdist), Alphabet::kDistance)) {
      return false;
    }
    return Codes(literal_, distance_);
  }

  enum FastResult { kBlockEnd, kBroken, kCareful };

  // The common case with the reader's state in locals: at least eight bytes left in the span
  // and room for the longest match and its slack. Everything else (span ends, the end of the
  // output, codes longer than the tables) goes to the careful path one symbol at a time.
#if defined(__x86_64__) && defined(__GNUC__)
  // The same loop built for processors with BMI2, whose shifts and masks by a variable count
  // take one instruction and leave the flags alone; chosen once, at run time.
  __attribute__((target("bmi2"))) FastResult FastCodesBmi2(const LiteralCode& literal,
                                                           const DistanceCode& distance) {
    return FastCodesBody(literal, distance);
  }
  static bool HasBmi2() {
    static const bool has = __builtin_cpu_supports("bmi2");
    return has;
  }
#endif

  FastResult FastCodes(const LiteralCode& literal, const DistanceCode& distance) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasBmi2()) return FastCodesBmi2(literal, distance);
#endif
    return FastCodesBody(literal, distance);
  }

  [[gnu::always_inline]] inline FastResult FastCodesBody(const LiteralCode& literal,
                                                         const DistanceCode& distance) {
    constexpr uint32_t kRoom = 258 + 16;
    if (size_ - pos_ < kRoom) return kCareful;
    uint64_t bits = reader_.bits_;
    int count = reader_.count_;
    const uint8_t* next = reader_.source_->next;
    const uint8_t* const spanEnd = reader_.source_->end;
    // Locals, so that the output's byte stores cannot make the compiler reload them.
    uint8_t* const base = out_;
    const uint32_t* const literalFast = literal.fast;
    const uint32_t* const distanceFast = distance.fast;
    uint8_t* to = base + pos_;
    uint8_t* const toLimit = base + size_ - kRoom;
    FastResult result = kCareful;
    while (to <= toLimit) {
      if (count < 48) {
        if (spanEnd - next < 8) break;
        uint64_t word;
        std::memcpy(&word, next, 8);
        bits |= word << count;
        const int bytes = (63 - count) >> 3;
        next += bytes;
        count += bytes * 8;
      }
      uint32_t entry = literalFast[bits & kLiteralMask];
      if (entry & kLiteral) {
        // Table codes have at most 11 bits, so the 48 bits on hand hold three literals; a
        // match after them waits for the next top-up.
        bits >>= EntryLength(entry);
        count -= EntryLength(entry);
        *to++ = static_cast<uint8_t>(entry >> 16);
        entry = literalFast[bits & kLiteralMask];
        if (!(entry & kLiteral)) continue;
        bits >>= EntryLength(entry);
        count -= EntryLength(entry);
        *to++ = static_cast<uint8_t>(entry >> 16);
        entry = literalFast[bits & kLiteralMask];
        if (!(entry & kLiteral)) continue;
        bits >>= EntryLength(entry);
        count -= EntryLength(entry);
        *to++ = static_cast<uint8_t>(entry >> 16);
        continue;
      }
      if (entry == 0) break;  // a long code
      if (entry & kInvalid) {
        result = kBroken;
        break;
      }
      int len = EntryLength(entry);
      if (entry & kEndOfBlock) {
        bits >>= len;
        count -= len;
        result = kBlockEnd;
        break;
      }
      int extra = EntryExtra(entry);
      const uint32_t length =
          EntryValue(entry) + static_cast<uint32_t>((bits >> len) & ((1u << extra) - 1));
      const uint32_t dentry = distanceFast[(bits >> (len + extra)) & kDistanceMask];
      if (dentry == 0) break;  // a long distance code: the careful path decodes the whole match
      bits >>= len + extra;
      count -= len + extra;
      if (dentry & kInvalid) {
        result = kBroken;
        break;
      }
      len = EntryLength(dentry);
      extra = EntryExtra(dentry);
      const uint32_t dist =
          EntryValue(dentry) + static_cast<uint32_t>((bits >> len) & ((1u << extra) - 1));
      bits >>= len + extra;
      count -= len + extra;
      if (dist > static_cast<uint32_t>(to - base)) {
        result = kBroken;
        break;
      }
      CopyMatchWide(to, dist, length);
      to += length;
    }
    reader_.bits_ = bits;
    reader_.count_ = count;
    reader_.source_->next = next;
    pos_ = static_cast<uint32_t>(to - base);
    return result;
  }

  bool Codes(const LiteralCode& literal, const DistanceCode& distance) {
    for (;;) {
      const FastResult fast = FastCodes(literal, distance);
      if (fast == kBlockEnd) return true;
      if (fast == kBroken) return false;
      // One top-up covers a whole match: 15 + 5 bits of length, 15 + 13 of distance.
      if (reader_.Available() < 48) reader_.Fill();
      const uint32_t entry = literal.Decode(&reader_);
      if (entry == 0 || (entry & kInvalid) != 0) return false;
      if (entry & kLiteral) {
        if (pos_ >= size_) return false;
        out_[pos_++] = static_cast<uint8_t>(EntryValue(entry));
        continue;
      }
      if (entry & kEndOfBlock) return true;
      uint32_t extra;
      if (!reader_.Get(EntryExtra(entry), &extra)) return false;
      const uint32_t length = EntryValue(entry) + extra;
      const uint32_t dentry = distance.Decode(&reader_);
      if (dentry == 0 || (dentry & kInvalid) != 0) return false;
      if (!reader_.Get(EntryExtra(dentry), &extra)) return false;
      const uint32_t dist = EntryValue(dentry) + extra;
      if (dist > pos_ || length > size_ - pos_) return false;
      CopyMatch(out_ + pos_, dist, length, size_ - pos_ - length >= 8);
      pos_ += length;
    }
  }

  // CopyMatch with sixteen bytes of room past the match: two words a step, so that the short
  // matches that are most of them take one step.
  [[gnu::always_inline]] static inline void CopyMatchWide(uint8_t* to, uint32_t dist,
                                                          uint32_t length) {
    const uint8_t* from = to - dist;
    uint8_t* const end = to + length;
    uint64_t word;
    if (dist >= 8) {
      do {
        std::memcpy(&word, from, 8);
        std::memcpy(to, &word, 8);
        std::memcpy(&word, from + 8, 8);
        std::memcpy(to + 8, &word, 8);
        to += 16;
        from += 16;
      } while (to < end);
      return;
    }
    if (dist == 1 || dist == 2 || dist == 4) {
      // Runs of a byte or a pixel, the most common short distances: the pattern spread into a
      // word, sixteen bytes a store.
      if (dist == 1) {
        word = from[0] * 0x0101010101010101u;
      } else if (dist == 2) {
        uint16_t pair;
        std::memcpy(&pair, from, 2);
        word = pair * 0x0001000100010001u;
      } else {
        uint32_t pixel;
        std::memcpy(&pixel, from, 4);
        word = pixel * 0x0000000100000001u;
      }
#if defined(__SSE2__)
      const __m128i pattern = _mm_set1_epi64x(static_cast<long long>(word));
      do {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pattern);
        to += 16;
      } while (to < end);
#else
      do {
        std::memcpy(to, &word, 8);
        std::memcpy(to + 8, &word, 8);
        to += 16;
      } while (to < end);
#endif
      return;
    }
    CopyMatch(to, dist, length, true);
  }

  // Repeats the length bytes that start dist bytes back; an overlapping copy repeats its
  // pattern. With slack (eight bytes of room past the match) it moves whole words and may write
  // up to seven bytes past the match, which later output overwrites.
  static void CopyMatch(uint8_t* to, uint32_t dist, uint32_t length, bool slack) {
    const uint8_t* from = to - dist;
    if (!slack) {
      for (uint32_t i = 0; i < length; ++i) to[i] = from[i];
      return;
    }
    uint8_t* const end = to + length;
    if (dist == 1 || dist == 2 || dist == 4) {
      // A period that divides eight: one word holds the pattern (runs of a byte or a pixel).
      uint64_t word = 0;
      std::memcpy(&word, from, dist);
      word *= dist == 1   ? 0x0101010101010101u
              : dist == 2 ? 0x0001000100010001u
                          : 0x0000000100000001u;
      for (; to < end; to += 8) std::memcpy(to, &word, 8);
      return;
    }
    if (dist < 8) {
      // The first word byte by byte; from then on the pattern repeats at a multiple of its
      // period of at least eight bytes, so words can be copied.
      for (int i = 0; i < 8; ++i) to[i] = from[i];
      uint32_t period = dist;
      while (period < 8) period += dist;
      to += 8;
      from = to - period;
    }
    while (to < end) {
      uint64_t word;
      std::memcpy(&word, from, 8);
      std::memcpy(to, &word, 8);
      to += 8;
      from += 8;
    }
  }

  BitReader reader_;
  uint8_t* out_;
  uint32_t size_;
  uint32_t pos_ = 0;
  LengthsCode lengthCode_;
  LiteralCode literal_;
  DistanceCode distance_;
};

}  // namespace

bool InflateZlib(InflateSource* source, uint8_t* out, uint32_t outSize, uint32_t* produced) {
  if (produced != nullptr) *produced = 0;
  if (source == nullptr || (out == nullptr && outSize != 0)) return false;
  Inflater inflater(source, out, outSize);
  const bool ok = inflater.Run();
  if (produced != nullptr) *produced = inflater.Produced();
  return ok;
}

uint32_t Adler32(const uint8_t* data, uint32_t length) {
  constexpr uint32_t kBase = 65521;
  constexpr uint32_t kMaxRun = 5552;  // the most bytes before s2 could overflow 32 bits
  uint32_t s1 = 1, s2 = 0;
#if defined(__SSE2__)
  // Runs of 16-byte blocks. Over a run of n blocks, s2 grows by 16 n s1, 16 times the sum of
  // the bytes before each block, and each block's bytes weighted 16 down to 1; s1 by the bytes.
  // The run length keeps every 32-bit lane below overflow.
  constexpr uint32_t kRunBlocks = 5552 / 16;
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (length >= 16) {
    uint32_t blocks = length / 16;
    if (blocks > kRunBlocks) blocks = kRunBlocks;
    length -= blocks * 16;
    __m128i sum = zero;       // bytes so far in this run (two 64-bit lanes)
    __m128i before = zero;    // the sum of `sum` before each block
    __m128i weighted = zero;  // the weighted bytes (four 32-bit lanes)
    for (uint32_t i = 0; i < blocks; ++i, data += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
      before = _mm_add_epi32(before, sum);
      sum = _mm_add_epi32(sum, _mm_sad_epu8(bytes, zero));
      weighted =
          _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsHigh));
      weighted =
          _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsLow));
    }
    alignas(16) uint32_t lanes[3][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sum);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
    const uint64_t bytes = uint64_t{lanes[0][0]} + lanes[0][2];
    const uint64_t prior = uint64_t{lanes[1][0]} + lanes[1][2];
    const uint64_t weights = uint64_t{lanes[2][0]} + lanes[2][1] + lanes[2][2] + lanes[2][3];
    s2 = static_cast<uint32_t>((s2 + uint64_t{16} * blocks * s1 + 16 * prior + weights) % kBase);
    s1 = static_cast<uint32_t>((s1 + bytes) % kBase);
  }
#endif
  while (length > 0) {
    uint32_t run = length < kMaxRun ? length : kMaxRun;
    length -= run;
    while (run-- > 0) {
      s1 += *data++;
      s2 += s1;
    }
    s1 %= kBase;
    s2 %= kBase;
  }
  return s2 << 16 | s1;
}
