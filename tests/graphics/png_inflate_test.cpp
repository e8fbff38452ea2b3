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

bool Inflate(const Bytes& stream, Bytes* out, size_t piece = 0) {
  Pieces pieces{&stream, piece == 0 ? stream.size() : piece, 0};
  InflateSource source;
  source.refill = NextPiece;
  source.context = &pieces;
  uint32_t produced = 0;
  const bool ok = InflateZlib(&source, out->data(), static_cast<uint32_t>(out->size()), &produced);
  out->resize(produced);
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

// A dynamic block header whose code-length code gives symbols a and b one bit each (a < b:
// a is 0, b is 1), with the given HCLEN entries.
void DynamicHeader(BitWriter* w, int hclen, const std::vector<int>& clLengths) {
  w->Bits(1, 1);  // final
  w->Bits(2, 2);  // dynamic
  w->Bits(0, 5);  // 257 literal/length codes
  w->Bits(0, 5);  // 1 distance code
  w->Bits(hclen - 4, 4);
  for (int i = 0; i < hclen; ++i) w->Bits(clLengths[i], 3);
}

TEST(PngInflate, RejectsDamagedStreams) {
  struct Case {
    const char* name;
    Bytes stream;
    size_t outSize;
  };
  std::vector<Case> cases;
  auto fixed = [](std::initializer_list<int> literals, int lengthSymbol, int distanceSymbol) {
    BitWriter w;
    w.Bits(1, 1);
    w.Bits(1, 2);
    for (int b : literals) FixedLiteral(&w, b);
    if (lengthSymbol >= 0) {
      FixedSymbol(&w, lengthSymbol);
      w.Code(distanceSymbol, 5);
    }
    FixedSymbol(&w, 256);
    return w.Finish();
  };
  cases.push_back({"block type 3", ZlibWrap({0x07}, {}), 16});
  {
    BitWriter w;
    w.Bits(1, 1);
    w.Bits(0, 2);
    Bytes raw = w.Finish();
    raw.insert(raw.end(), {0x01, 0x00, 0x00, 0x00, 'x'});  // LEN 1, NLEN 0: not its complement
    cases.push_back({"stored length check", ZlibWrap(raw, {'x'}), 16});
  }
  // Order 16, 17, 18, 0: 18 and 0 get one bit each (0 is code 0, 18 code 1).
  {
    BitWriter w;
    DynamicHeader(&w, 4, {0, 0, 1, 1});
    for (int i = 0; i < 2; ++i) {
      w.Code(1, 1);
      w.Bits(127, 7);  // 138 zeros, twice: past 258
    }
    cases.push_back({"code lengths overshoot", ZlibWrap(w.Finish(), {}), 16});
  }
  {
    BitWriter w;
    DynamicHeader(&w, 4, {1, 0, 0, 1});  // 16 and 0
    w.Code(1, 1);                        // 16 first: nothing to repeat
    w.Bits(0, 2);
    cases.push_back({"repeat without a length", ZlibWrap(w.Finish(), {}), 16});
  }
  {
    BitWriter w;
    DynamicHeader(&w, 4, {1, 1, 1, 0});  // three one-bit codes
    cases.push_back({"over-subscribed code", ZlibWrap(w.Finish(), {}), 16});
  }
  cases.push_back({"distance before the start", ZlibWrap(fixed({'A'}, 257, 1), {}), 16});
  cases.push_back({"literal past the end", ZlibWrap(fixed({'A', 'B', 'C'}, -1, 0), {}), 2});
  cases.push_back({"copy past the end", ZlibWrap(fixed({'A'}, 258, 0), {}), 4});
  cases.push_back({"length symbol 286", ZlibWrap(fixed({'A'}, 286, 0), {}), 16});
  cases.push_back({"distance symbol 30", ZlibWrap(fixed({'A'}, 257, 30), {}), 16});
  {
    Bytes good = ZlibWrap(fixed({'A'}, -1, 0), {'A'});
    Bytes badAdler = good;
    badAdler.back() ^= 1;
    cases.push_back({"wrong Adler-32", badAdler, 16});
    Bytes method = good;
    method[0] = 0x77;
    cases.push_back({"compression method 7", method, 16});
    Bytes window = good;
    window[0] = 0x88;
    cases.push_back({"window above 32K", window, 16});
    Bytes dictionary = good;
    dictionary[1] |= 0x20;
    cases.push_back({"preset dictionary", dictionary, 16});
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
    Bytes out(c.outSize);
    EXPECT_FALSE(Inflate(c.stream, &out));
    EXPECT_LE(out.size(), c.outSize);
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
