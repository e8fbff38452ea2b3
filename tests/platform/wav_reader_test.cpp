/*
 * Builds WAV files in memory and checks how they are parsed, converted to float samples and read
 * as a stream. Small helpers put together chunk bodies and wrap them in a RIFF container whose
 * declared sizes can be made to lie. WavReader::Parse must succeed before WavReader::Convert is
 * called, since Convert works from the format that Parse fills in. The last test does the same
 * through WavSource, which keeps a read position.
 */
#include "platform/audio_wav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/audio_test_support.h"

namespace {

using platform::WavFormat;
using platform::WavReader;
using platform::WavResult;

using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV files store numbers; bits above the sixteenth are dropped. Put32 builds
// on this, so 44100 comes out as 44 AC 00 00.
void Put16(Bytes* b, uint32_t v) {
  b->push_back(v & 0xFF);
  b->push_back((v >> 8) & 0xFF);
}
void Put32(Bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A format chunk body: tag, channels, rate, bits (block alignment as a writer would put it).
Bytes Fmt(int tag, int channels, int rate, int bits) {
  Bytes b;
  Put16(&b, tag);
  Put16(&b, channels);
  Put32(&b, rate);
  // 44100 Hz in 16-bit stereo gives 176400 bytes a second and a block alignment of 4. The division
  // rounds down, so 12-bit mono gets an alignment of 1.
  Put32(&b, rate * channels * bits / 8);
  Put16(&b, channels * bits / 8);
  Put16(&b, bits);
  return b;
}

// The tag 0xFFFE says that the real encoding is in the first two bytes of the GUID at the end. The
// body is 18 bytes up to and including cbSize plus the 22 it announces, hence 40.
Bytes Extensible(int subTag, int channels, int bits) {
  Bytes b = Fmt(0xFFFE, channels, 44100, bits);
  Put16(&b, 22);    // cbSize
  Put16(&b, bits);  // valid bits
  Put32(&b, 3);     // channel mask
  Put16(&b, subTag);
  b.resize(40, 0);  // the rest of the GUID
  return b;
}

struct Chunk {
  std::string id;
  Bytes body;
  // Wider than the 32-bit field it fills, so that a declared 0xFFFFFFFF stays distinct from -1.
  int64_t declared = -1;  // the size written in the header; -1 = the body's size
};

Bytes Riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
  Bytes out(12, 0);  // "RIFF", the size (set below), the form
  std::memcpy(out.data(), "RIFF", 4);
  std::memcpy(out.data() + 8, form, 4);
  for (const Chunk& c : chunks) {
    out.insert(out.end(), c.id.begin(), c.id.end());
    Put32(&out, c.declared >= 0 ? static_cast<uint32_t>(c.declared)
                                : static_cast<uint32_t>(c.body.size()));
    out.insert(out.end(), c.body.begin(), c.body.end());
    // Chunks start at even offsets. The pad byte is not counted in the chunk's declared size.
    if (c.body.size() % 2) out.push_back(0);
  }
  // The RIFF size leaves out the first 8 bytes, which are the tag and the size field itself.
  uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
  std::memcpy(out.data() + 4, &riffSize, 4);
  return out;
}

// The argument counts bytes, not frames: 400 bytes are 100 frames of 16-bit stereo.
Bytes Frames(size_t bytes) {
  return Bytes(bytes, 0x10);
}

struct Case {
  const char* name;
  Bytes file;
  WavResult result;
  size_t frames;  // when kOk
};

TEST(WavReaderTest, HeadersAndSizesAreCheckedAgainstTheBytesThereAre) {
  const Bytes fmt16 = Fmt(1, 2, 44100, 16);
  Bytes cutAtChunkHeader = Riff({{"fmt ", fmt16}});
  // Three bytes are too few for a chunk header, which takes eight.
  cutAtChunkHeader.insert(cutAtChunkHeader.end(), {'d', 'a', 't'});
  // A file is accepted when it has a supported format and at least one whole frame. A data size
  // beyond the file is cut to the bytes present: 14 bytes at 4 a frame give 3 frames. Where a cut
  // falls decides the error: before a format was found it is kTruncated, after that kNoData.
  const std::vector<Case> cases = {
      {"16-bit stereo", Riff({{"fmt ", fmt16}, {"data", Frames(400)}}), WavResult::kOk, 100},
      {"8-bit mono", Riff({{"fmt ", Fmt(1, 1, 22050, 8)}, {"data", Frames(51)}}), WavResult::kOk,
       51},
      {"24-bit", Riff({{"fmt ", Fmt(1, 2, 48000, 24)}, {"data", Frames(60)}}), WavResult::kOk, 10},
      {"32-bit float", Riff({{"fmt ", Fmt(3, 1, 44100, 32)}, {"data", Frames(40)}}), WavResult::kOk,
       10},
      {"64-bit float", Riff({{"fmt ", Fmt(3, 1, 44100, 64)}, {"data", Frames(40)}}), WavResult::kOk,
       5},
      {"extensible PCM", Riff({{"fmt ", Extensible(1, 2, 16)}, {"data", Frames(8)}}),
       WavResult::kOk, 2},
      {"odd chunk padded before the format",
       Riff({{"LIST", Bytes(3, 'x')}, {"fmt ", fmt16}, {"data", Frames(8)}}), WavResult::kOk, 2},
      {"frames before their format", Riff({{"data", Frames(8)}, {"fmt ", fmt16}}), WavResult::kOk,
       2},
      {"data size beyond the file keeps the whole frames there",
       Riff({{"fmt ", fmt16}, {"data", Frames(14), 4000}}), WavResult::kOk, 3},
      {"data size unknown (all ones)", Riff({{"fmt ", fmt16}, {"data", Frames(16), 0xFFFFFFFF}}),
       WavResult::kOk, 4},
      {"wrong block alignment is recomputed",
       [&] {
         Bytes f = fmt16;
         // Offset 12 is the low byte of the block alignment. Two frames from 8 bytes show that 4
         // was used and not 99.
         f[12] = 99;
         return Riff({{"fmt ", f}, {"data", Frames(8)}});
       }(),
       WavResult::kOk, 2},
      {"empty", Bytes(), WavResult::kNotWav, 0},
      {"shorter than the header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, WavResult::kNotWav, 0},
      {"not a WAVE form", Riff({{"fmt ", fmt16}, {"data", Frames(8)}}, "AVI "), WavResult::kNotWav,
       0},
      {"header only", Riff({}), WavResult::kBadFormat, 0},
      {"format chunk past the end", Riff({{"fmt ", Bytes(8, 0), 16}}), WavResult::kTruncated, 0},
      {"chunk header cut before any format",
       [] {
         Bytes b = Riff({});
         // The chunk's name is complete, but only one of the four bytes of its size is there.
         b.insert(b.end(), {'f', 'm', 't', ' ', 16});
         return b;
       }(),
       WavResult::kTruncated, 0},
      {"format chunk shorter than 16 bytes", Riff({{"fmt ", Bytes(14, 1)}}), WavResult::kBadFormat,
       0},
      {"extensible format chunk too short",
       Riff({{"fmt ",
              [] {
                Bytes f = Fmt(0xFFFE, 2, 44100, 16);
                // 18 bytes would do for a plain format, but the extensible tag needs the GUID,
                // which starts at offset 24.
                f.resize(18, 0);
                return f;
              }()},
             {"data", Frames(8)}}),
       WavResult::kBadFormat, 0},
      {"compressed encoding", Riff({{"fmt ", Fmt(2, 2, 44100, 4)}, {"data", Frames(8)}}),
       WavResult::kBadFormat, 0},
      {"no channels", Riff({{"fmt ", Fmt(1, 0, 44100, 16)}, {"data", Frames(8)}}),
       WavResult::kBadFormat, 0},
      {"nine channels", Riff({{"fmt ", Fmt(1, 9, 44100, 16)}, {"data", Frames(18)}}),
       WavResult::kBadFormat, 0},
      {"rate 0", Riff({{"fmt ", Fmt(1, 2, 0, 16)}, {"data", Frames(8)}}), WavResult::kBadFormat, 0},
      {"12-bit samples", Riff({{"fmt ", Fmt(1, 1, 44100, 12)}, {"data", Frames(8)}}),
       WavResult::kBadFormat, 0},
      {"16-bit float", Riff({{"fmt ", Fmt(3, 1, 44100, 16)}, {"data", Frames(8)}}),
       WavResult::kBadFormat, 0},
      {"no data chunk", Riff({{"fmt ", fmt16}, {"LIST", Bytes(4, 0)}}), WavResult::kNoData, 0},
      {"data chunk of half a frame", Riff({{"fmt ", fmt16}, {"data", Frames(2)}}),
       WavResult::kNoData, 0},
      {"chunk header cut after the format", cutAtChunkHeader, WavResult::kNoData, 0},
      {"chunk running past the end hides the data",
       Riff({{"fmt ", fmt16}, {"LIST", Bytes(4, 0), 1000}, {"data", Frames(8)}}),
       WavResult::kNoData, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavFormat format;
    ASSERT_EQ(WavReader::Parse(c.file.data(), c.file.size(), &format), c.result);
    if (c.result == WavResult::kOk) {
      EXPECT_EQ(format.frames, c.frames);
      // Checked before converting, because Convert gets no file size and relies on the format's
      // offsets and counts. The output buffer has exactly the room needed, so a memory checker can
      // spot an overrun.
      ASSERT_LE(format.dataOffset + format.frames * format.blockAlign, c.file.size());
      std::vector<float> out(format.frames * format.channels);
      WavReader::Convert(c.file.data(), format, 0, format.frames, out.data());
    }
  }
  // A null buffer is no file.
  WavFormat format;
  // The length is not zero, so the pointer itself has to be checked.
  EXPECT_EQ(WavReader::Parse(nullptr, 100, &format), WavResult::kNotWav);
}

TEST(WavReaderTest, SampleEncodingsConvertToFullScale) {
  struct Value {
    const char* name;
    Bytes bytes;  // one mono sample
    int bits;
    bool isFloat;
    float expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Bytes nanBytes(4);
  std::memcpy(nanBytes.data(), &nan, 4);
  // 8-bit samples are unsigned with their middle at 0x80, while wider integers are signed and
  // divided by their full scale. The 24-bit bytes 00 00 C0 are -4194304, and divided by 8388608
  // that is -0.5.
  const std::vector<Value> values = {
      {"8-bit bottom", {0x00}, 8, false, -1.0f},
      {"8-bit middle", {0x80}, 8, false, 0.0f},
      {"16-bit bottom", {0x00, 0x80}, 16, false, -1.0f},
      {"16-bit half", {0x00, 0x40}, 16, false, 0.5f},
      {"24-bit negative half", {0x00, 0x00, 0xC0}, 24, false, -0.5f},
      {"32-bit quarter", {0x00, 0x00, 0x00, 0x20}, 32, false, 0.25f},
      {"float 0.75", {0x00, 0x00, 0x40, 0x3F}, 32, true, 0.75f},
      {"float NaN is silence", nanBytes, 32, true, 0.0f},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    // The 8-bit and 24-bit samples have an odd length, so Riff pads them, and the padding must not
    // count as sound.
    Bytes file = Riff({{"fmt ", Fmt(v.isFloat ? 3 : 1, 1, 44100, v.bits)}, {"data", v.bytes}});
    WavFormat format;
    ASSERT_EQ(WavReader::Parse(file.data(), file.size(), &format), WavResult::kOk);
    // Lies outside the range of the expected values, so a Convert that writes nothing is noticed.
    float out = -9;
    WavReader::Convert(file.data(), format, 0, 1, &out);
    EXPECT_FLOAT_EQ(out, v.expected);
  }
}

TEST(WavReaderTest, SourceReadsInPiecesAndRewinds) {
  Bytes file = sound_test::MakeWav(sound_test::Ramp(10, 0.01f), 2);
  std::unique_ptr<platform::WavSource> source(platform::WavSource::Create(file));
  ASSERT_NE(source, nullptr);
  float out[2 * 10];
  // Read counts in frames, not single samples. Of the ten frames the first call takes six, the
  // second gets the four left, and the third returns 0 to mark the end.
  EXPECT_EQ(source->Read(out, 6), 6u);
  EXPECT_EQ(source->Read(out, 6), 4u);
  // The second call filled the buffer from its start again, so out[0] is now frame 6 of a ramp
  // with steps of 0.01.
  EXPECT_NEAR(out[0], 0.06f, 1e-4);
  EXPECT_EQ(source->Read(out, 6), 0u);
  EXPECT_TRUE(source->Rewind());
  EXPECT_EQ(source->Read(out, 1), 1u);
  // After the rewind the first frame is back, where the ramp starts at 0.
  EXPECT_FLOAT_EQ(out[0], 0.0f);

  platform::WavResult result;
  // A file that cannot be parsed yields no source, and the reason comes back through the second
  // argument, which the call above left out.
  EXPECT_EQ(platform::WavSource::Create(Bytes{1, 2, 3}, &result), nullptr);
  EXPECT_EQ(result, WavResult::kNotWav);
}

}  // namespace
