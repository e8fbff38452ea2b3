#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/inflate.h"
#include "png_fixture.h"

namespace {

using png_fixture::BitWriter;
using png_fixture::Bytes;
using png_fixture::Compress;
using png_fixture::ZlibWrap;

// Hands the stream to the inflater in pieces of `piece` bytes, like IDAT chunks.
struct Pieces {
  const Bytes* stream;
  size_t piece;
  size_t at;
};

bool NextPiece(void* context, const uint8_t** next, const uint8_t** end) {
  auto* p = static_cast<Pieces*>(context);
  if (p->at >= p->stream->size()) return false;
  const size_t n = std::min(p->piece, p->stream->size() - p->at);
  *next = p->stream->data() + p->at;
  *end = *next + n;
  p->at += n;
  return true;
}

bool InflateInto(const Bytes& stream, uint8_t* out, size_t size, size_t piece, uint32_t* produced) {
  Pieces pieces{&stream, piece == 0 ? stream.size() : piece, 0};
  InflateSource source;
  source.refill = NextPiece;
  source.context = &pieces;
  return InflateZlib(&source, out, static_cast<uint32_t>(size), produced);
}

bool Inflate(const Bytes& stream, Bytes* out, size_t piece = 0) {
  uint32_t produced = 0;
  const bool ok = InflateInto(stream, out->data(), out->size(), piece, &produced);
  out->resize(produced);
  return ok;
}

// Room on either side of a fenced output: the farthest a copy can reach back, and more than
// the longest copy.
constexpr size_t kFence = 32768 + 1024;

// Inflates into `size` bytes that lie between two runs of zeros. A decoder that read before its
// output or wrote past it would then do so in memory the test owns, predictably, and its result
// would show the fault instead of depending on what happens to lie around the buffer.
bool InflateFenced(const Bytes& stream, size_t size, Bytes* out) {
  Bytes memory(kFence + size + kFence, 0);
  uint32_t produced = 0;
  const bool ok = InflateInto(stream, memory.data() + kFence, size, 0, &produced);
  const size_t kept = std::min<size_t>(produced, size + kFence);
  out->assign(memory.begin() + kFence, memory.begin() + kFence + kept);
  return ok;
}

Bytes Sample(const std::string& kind, size_t size) {
  std::mt19937 random(1234);
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) {
    if (kind == "random") {
      data[i] = static_cast<uint8_t>(random());
    } else if (kind == "text") {
      static const char kWords[] = "the quick brown fox jumps over the lazy dog; ";
      data[i] = static_cast<uint8_t>(kWords[(i * 7 + random() % 3) % (sizeof(kWords) - 1)]);
    } else if (kind == "skewed") {
      // Symbol k about twice as frequent as k + 1: codes up to 15 bits long.
      int k = 0;
      while (k < 20 && (random() & 1) != 0) ++k;
      data[i] = static_cast<uint8_t>(k);
    } else {  // runs: short periods repeated, overlapping copies
      data[i] = static_cast<uint8_t>((i / 300) % 2 == 0 ? i % 3 : 7);
    }
  }
  return data;
}

TEST(PngInflate, DecodesWhatZlibEncodesAtEveryLevelAndSplit) {
  struct Case {
    const char* data;
    int level;
    int strategy;
    size_t piece;
  };
  const Case cases[] = {
      {"random", 0, Z_DEFAULT_STRATEGY, 0},
      {"text", 0, Z_DEFAULT_STRATEGY, 1000},
      {"text", 6, Z_FIXED, 0},
      {"runs", 6, Z_FIXED, 7},
      {"text", 9, Z_DEFAULT_STRATEGY, 0},
      {"skewed", 9, Z_DEFAULT_STRATEGY, 1},
      {"runs", 9, Z_DEFAULT_STRATEGY, 13},
      {"random", 9, Z_DEFAULT_STRATEGY, 4096},
      {"skewed", 1, Z_HUFFMAN_ONLY, 0},
      {"runs", 9, Z_RLE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " level " + std::to_string(c.level) + " strategy " +
                 std::to_string(c.strategy) + " piece " + std::to_string(c.piece));
    const Bytes data = Sample(c.data, 150000);
    Bytes out(data.size());
    ASSERT_TRUE(Inflate(Compress(data, c.level, c.strategy), &out, c.piece));
    EXPECT_EQ(out, data);
  }
}

TEST(PngInflate, ChecksumsAgreeWithZlib) {
  // All 0xFF is the worst case for the deferred modulo.
  for (const Bytes& data : {Bytes(100000, 0xFF), Sample("random", 77777), Bytes{}}) {
    EXPECT_EQ(Adler32(data.data(), static_cast<uint32_t>(data.size())),
              adler32(1, data.data(), static_cast<uInt>(data.size())));
  }
}

// Fixed-code helpers: literal bytes 0-143 are 8 bits from 0x30; symbols 256-279 7 bits from 0;
// 280-287 8 bits from 0xC0; distances 5 bits.
void FixedLiteral(BitWriter* w, int byte) {
  w->Code(0x30 + byte, 8);
}
void FixedSymbol(BitWriter* w, int symbol) {
  if (symbol < 280) {
    w->Code(symbol - 256, 7);
  } else {
    w->Code(0xC0 + symbol - 280, 8);
  }
}

// A fixed-code block: the literals, then optionally one copy, then the end of the block.
Bytes FixedBlock(std::initializer_list<int> literals, int lengthSymbol = -1, int distanceSymbol = 0,
                 uint32_t distanceExtra = 0, int extraBits = 0) {
  BitWriter w;
  w.Bits(1, 1);  // final
  w.Bits(1, 2);  // fixed
  for (int b : literals) FixedLiteral(&w, b);
  if (lengthSymbol >= 0) {
    FixedSymbol(&w, lengthSymbol);
    w.Code(distanceSymbol, 5);
    w.Bits(distanceExtra, extraBits);
  }
  FixedSymbol(&w, 256);
  return w.Finish();
}

// `size` (up to 65535) stored bytes, then a fixed block that copies 3 bytes back from as far as
// the distance symbol and its extra bits say; *decoded is what a sound copy gives when that
// reaches the first stored byte.
Bytes StoredThenFarCopy(size_t size, int distanceSymbol, uint32_t extra, int extraBits,
                        Bytes* decoded) {
  const Bytes window = Sample("random", size);
  const auto len = static_cast<uint16_t>(size);
  Bytes out = {0x00, static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8),
               static_cast<uint8_t>(~len), static_cast<uint8_t>(~len >> 8)};
  out.insert(out.end(), window.begin(), window.end());
  const Bytes copy = FixedBlock({}, 257, distanceSymbol, extra, extraBits);
  out.insert(out.end(), copy.begin(), copy.end());
  *decoded = window;
  decoded->insert(decoded->end(), window.begin(), window.begin() + 3);
  return out;
}

// One step of a dynamic block's code lengths: a code-length symbol and its extra bits.
struct LengthStep {
  int symbol;
  uint32_t extra = 0;
};

// A final dynamic block with 257 literal/length codes and `hdist` distance codes. Its
// code-length code gives symbols 1, 16 and 18 the lengths length1, length16 and length18 (0
// leaves a symbol out); `steps` are the code lengths written in that code. The block's data is
// literal 'A' and the end of the block, which the steps must give one-bit codes 0 and 1.
Bytes DynamicBlock(int hdist, int length1, int length16, int length18,
                   const std::vector<LengthStep>& steps) {
  // Canonical codes of the code-length code, assigned per length in symbol order (1, 16, 18).
  const int lengths[3] = {length1, length16, length18};
  uint32_t codes[3] = {};
  uint32_t next = 0;
  for (int len = 1; len <= 7; ++len) {
    for (int i = 0; i < 3; ++i) {
      if (lengths[i] == len) codes[i] = next++;
    }
    next <<= 1;
  }
  BitWriter w;
  w.Bits(1, 1);          // final
  w.Bits(2, 2);          // dynamic
  w.Bits(0, 5);          // 257 literal/length codes
  w.Bits(hdist - 1, 5);  // distance codes
  // Code-length code lengths in their stored order 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4,
  // 12, 3, 13, 2, 14, 1: eighteen entries reach symbol 1.
  w.Bits(18 - 4, 4);
  for (int i = 0; i < 18; ++i) {
    const int len = i == 0 ? length16 : i == 2 ? length18 : i == 17 ? length1 : 0;
    w.Bits(len, 3);
  }
  for (const LengthStep& step : steps) {
    const int i = step.symbol == 1 ? 0 : step.symbol == 16 ? 1 : 2;
    w.Code(codes[i], lengths[i]);
    if (step.symbol == 16) w.Bits(step.extra, 2);
    if (step.symbol == 18) w.Bits(step.extra, 7);
  }
  w.Code(0, 1);  // 'A'
  w.Code(1, 1);  // end of the block
  return w.Finish();
}

// Code lengths that give literal 'A' and the end of the block one bit each: 65 zeros, 1, 190
// zeros, 1. The distance lengths follow.
const std::vector<LengthStep> kLiteralALengths = {{18, 54}, {1}, {18, 127}, {18, 41}, {1}};

// Every case is a stream that would decode, with a correct checksum, but for the one fault it
// names, so that each check is guarded by a case that only it refuses. The output lies between
// zeros (InflateFenced), and the checksums of the cases that reach outside it count those
// zeros, as a decoder that did so unchecked would see them.
TEST(PngInflate, RejectsDamagedStreams) {
  struct Case {
    const char* name;
    Bytes stream;
    size_t outSize;
  };
  std::vector<Case> cases;
  // The zlib header with another method and window, or other flags, and its check bits kept
  // right.
  auto withHeader = [](Bytes stream, uint8_t cmf, uint8_t flags) {
    stream[0] = cmf;
    stream[1] = flags;
    stream[1] |= static_cast<uint8_t>((31 - (cmf * 256 + flags) % 31) % 31);
    return stream;
  };
  // Block type 3, followed by what would be an empty block if it were read as fixed codes.
  cases.push_back({"block type 3", ZlibWrap({0x07, 0x00}, {}), 16});
  {
    BitWriter w;
    w.Bits(1, 1);
    w.Bits(0, 2);
    Bytes raw = w.Finish();
    raw.insert(raw.end(), {0x01, 0x00, 0x00, 0x00, 'x'});  // LEN 1, NLEN 0: not its complement
    cases.push_back({"stored length check", ZlibWrap(raw, {'x'}), 16});
  }
  {
    std::vector<LengthStep> steps = kLiteralALengths;
    steps.push_back({18, 0});  // 11 zeros where one distance length is left: 10 too many
    cases.push_back(
        {"code lengths overshoot", ZlibWrap(DynamicBlock(1, 1, 0, 1, steps), {'A'}), 16});
  }
  {
    // Literals 0 to 2 repeat a length that was never given; read as 0 the block is sound.
    std::vector<LengthStep> steps = {{16, 0}, {18, 51}, {1}, {18, 127}, {18, 41}, {1}, {1}};
    cases.push_back(
        {"repeat without a length", ZlibWrap(DynamicBlock(1, 1, 2, 2, steps), {'A'}), 16});
  }
  {
    // Three one-bit distance codes, in a block that never uses a distance.
    std::vector<LengthStep> steps = kLiteralALengths;
    steps.insert(steps.end(), {{1}, {1}, {1}});
    cases.push_back({"over-subscribed code", ZlibWrap(DynamicBlock(3, 1, 0, 1, steps), {'A'}), 16});
  }
  // Length 3 from distance 2 after one byte: one byte before the start (unchecked, the copy
  // would give the zero there, 'A' and the zero again).
  cases.push_back(
      {"distance one before the start", ZlibWrap(FixedBlock({'A'}, 257, 1), {'A', 0, 'A', 0}), 16});
  // Length 3 from distance 32768 (symbol 29 and 13 extra bits) at the start of a 2 MB output.
  cases.push_back({"distance far before the start",
                   ZlibWrap(FixedBlock({}, 257, 29, 8191, 13), {0, 0, 0}), 2 << 20});
  cases.push_back(
      {"literal past the end", ZlibWrap(FixedBlock({'A', 'B', 'C'}), {'A', 'B', 'C'}), 2});
  // Length 4 from distance 1 after one byte: five bytes into four.
  cases.push_back(
      {"copy past the end", ZlibWrap(FixedBlock({'A'}, 258, 0), {'A', 'A', 'A', 'A', 'A'}), 4});
  // Symbols without a meaning; the checksums are those of the literal before them.
  cases.push_back({"length symbol 286", ZlibWrap(FixedBlock({'A'}, 286, 0), {'A'}), 16});
  {
    // Some deflate variants read distance symbol 30 as 32769 and up (14 extra bits); the copy
    // has that much output behind it, so only the symbol is at fault.
    Bytes decoded;
    const Bytes stream = StoredThenFarCopy(32769, 30, 0, 14, &decoded);
    cases.push_back({"distance symbol 30", ZlibWrap(stream, decoded), decoded.size()});
  }
  {
    Bytes good = ZlibWrap(FixedBlock({'A'}), {'A'});
    Bytes badAdler = good;
    badAdler.back() ^= 1;
    cases.push_back({"wrong Adler-32", badAdler, 16});
    cases.push_back({"compression method 7", withHeader(good, 0x77, 0x00), 16});
    cases.push_back({"window above 32K", withHeader(good, 0x88, 0x00), 16});
    cases.push_back({"preset dictionary", withHeader(good, 0x78, 0x20), 16});
    cases.push_back({"truncated", Bytes(good.begin(), good.end() - 3), 16});
  }
  {
    Bytes data = Sample("text", 5000);
    Bytes stream = Compress(data, 9);
    cases.push_back({"cut in the middle", Bytes(stream.begin(), stream.begin() + 100), 5000});
    cases.push_back({"longer than the buffer", stream, 4999});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    EXPECT_FALSE(InflateFenced(c.stream, c.outSize, &out));
    EXPECT_LE(out.size(), c.outSize);
  }
}

// The same streams with the fault mended decode, so the table's refusals come from the faults.
TEST(PngInflate, DecodesTheDamagedStreamsMended) {
  std::vector<LengthStep> oneDistance = kLiteralALengths;
  oneDistance.push_back({1});
  // Zeros at 62 to 64 repeated from the length before them.
  std::vector<LengthStep> repeatAfterALength = {{18, 51}, {16, 0}, {1}, {18, 127},
                                                {18, 41}, {1},     {1}};
  // 32768 stored bytes, then a copy of 3 from distance 32768: back to the very start.
  Bytes farExpected;
  const Bytes farCopy = StoredThenFarCopy(32768, 29, 8191, 13, &farExpected);
  struct Case {
    const char* name;
    Bytes deflate;
    Bytes expected;  // exactly the size of the output
  };
  const Case cases[] = {
      {"dynamic block", DynamicBlock(1, 1, 0, 1, oneDistance), {'A'}},
      {"repeat after a length", DynamicBlock(1, 1, 2, 2, repeatAfterALength), {'A'}},
      {"distance to the start", FixedBlock({'A'}, 257, 0), {'A', 'A', 'A', 'A'}},
      {"distance 32768 to the start", farCopy, farExpected},
      {"literal at the end", FixedBlock({'A', 'B', 'C'}), {'A', 'B', 'C'}},
      {"copy to the end", FixedBlock({'A'}, 258, 0), {'A', 'A', 'A', 'A', 'A'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    ASSERT_TRUE(InflateFenced(ZlibWrap(c.deflate, c.expected), c.expected.size(), &out));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PngInflate, OverlappingCopyRepeatsThePattern) {
  BitWriter w;
  w.Bits(1, 1);
  w.Bits(1, 2);
  FixedLiteral(&w, 'a');
  FixedLiteral(&w, 'b');
  FixedSymbol(&w, 259);  // length 5
  w.Code(1, 5);          // distance 2
  FixedSymbol(&w, 256);
  const Bytes expected = {'a', 'b', 'a', 'b', 'a', 'b', 'a'};
  Bytes out(16);
  ASSERT_TRUE(Inflate(ZlibWrap(w.Finish(), expected), &out));
  EXPECT_EQ(out, expected);
}

}  // namespace
