/*
 * Finds the format and data chunks of a WAV file in memory and turns its samples into floats.
 * Parse fills a WavFormat with the layout, data offset and frame count, and Convert relies on
 * those values without checking them again. WavSource joins the two: Create parses the bytes, then
 * Read converts them piece by piece from a moving frame position.
 */
#include "platform/audio_wav.h"

#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  // Each byte is widened before its shift, so the top one never lands in the sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Fills the format only after every check has passed. Accepted formats have at least one channel
// and 8 bits, so blockAlign is never zero and Parse can divide by it.
bool ReadFormatChunk(const uint8_t* chunk, size_t size, WavFormat* format) {
  if (size < 16) return false;
  uint16_t tag = Le16(chunk);
  int channels = Le16(chunk + 2);
  uint32_t rate = Le32(chunk + 4);
  int bits = Le16(chunk + 14);
  if (tag == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes are the
    // plain format tag.
    if (size < 40) return false;
    tag = Le16(chunk + 24);
  }
  bool isFloat;
  if (tag == kFormatPcm) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    isFloat = false;
  } else if (tag == kFormatFloat) {
    if (bits != 32 && bits != 64) return false;
    isFloat = true;
  } else {
    return false;
  }
  if (channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxRate) return false;
  format->channels = channels;
  format->rate = static_cast<int>(rate);
  format->bitsPerSample = bits;
  format->isFloat = isFloat;
  // Computed rather than trusted: some writers store a wrong block alignment.
  format->blockAlign = static_cast<size_t>(channels) * (bits / 8);
  return true;
}

float ConvertOne(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    if (bits == 32) {
      uint32_t raw = Le32(p);
      float value;
      std::memcpy(&value, &raw, sizeof value);
      return value == value ? value : 0.0f;  // NaN becomes silence
    }
    uint64_t raw = Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value == value ? static_cast<float>(value) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // The three bytes fill the top of a 32-bit word, and the shift back down extends the sign:
      // bytes 00 00 80 become -8388608, which gives -1.0.
      int32_t value =
          static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >>
          8;
      return value / 8388608.0f;
    }
    default:
      // Divided as a double, because a float cannot hold every 32-bit integer exactly.
      return static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
  }
}

}  // namespace

WavResult WavReader::Parse(const uint8_t* data, size_t size, WavFormat* format) {
  *format = WavFormat();
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
      std::memcmp(data + 8, "WAVE", 4) != 0) {
    return WavResult::kNotWav;
  }
  // The RIFF size is not trusted; the chunks are walked up to the end of the bytes there are.
  bool haveFormat = false;
  bool haveData = false;
  size_t dataPos = 0;
  size_t dataBytes = 0;
  bool cut = false;  // a chunk runs past the end
  size_t pos = 12;
  // Stops once both chunks are known, in whichever order they come; of repeated chunks the first
  // counts.
  while (pos < size && !(haveFormat && haveData)) {
    if (size - pos < 8) {
      cut = true;
      break;
    }
    const uint8_t* header = data + pos;
    size_t chunkSize = Le32(header + 4);
    size_t bodyPos = pos + 8;
    // Cannot wrap, since at least the 8 header bytes were just found to be there.
    size_t available = size - bodyPos;
    if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      if (chunkSize > available) return WavResult::kTruncated;
      if (!ReadFormatChunk(data + bodyPos, chunkSize, format)) {
        *format = WavFormat();
        return WavResult::kBadFormat;
      }
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      // A data chunk cut short (or written with an unknown size) keeps the bytes there are.
      haveData = true;
      dataPos = bodyPos;
      dataBytes = chunkSize < available ? chunkSize : available;
    }
    if (chunkSize > available) {
      // Matters only when no format was found: the result is then kTruncated rather than
      // kBadFormat.
      cut = true;
      break;
    }
    // A chunk of 5 bytes advances by 6. The padding may carry pos one past the end, which simply
    // ends the loop.
    pos = bodyPos + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return cut ? WavResult::kTruncated : WavResult::kBadFormat;
  if (!haveData) return WavResult::kNoData;
  format->dataOffset = dataPos;
  // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, make 2
  // frames.
  format->frames = dataBytes / format->blockAlign;
  return format->frames ? WavResult::kOk : WavResult::kNoData;
}

// The caller must keep first + count within format.frames and give out room for count * channels
// floats.
void WavReader::Convert(const uint8_t* data, const WavFormat& format, size_t first, size_t count,
                        float* out) {
  const size_t bytesPerSample = format.bitsPerSample / 8;
  const uint8_t* p = data + format.dataOffset + first * format.blockAlign;
  const size_t values = count * format.channels;
  for (size_t i = 0; i < values; ++i, p += bytesPerSample) {
    out[i] = ConvertOne(p, format.bitsPerSample, format.isFloat);
  }
}

// The caller owns the returned object. The result, when asked for, is written on failure too.
WavSource* WavSource::Create(std::vector<uint8_t> bytes, WavResult* result) {
  WavFormat format;
  WavResult parsed = WavReader::Parse(bytes.data(), bytes.size(), &format);
  if (result) *result = parsed;
  if (parsed != WavResult::kOk) return nullptr;
  // The format holds an offset rather than a pointer, so it stays valid after the bytes are moved.
  return new WavSource(std::move(bytes), format);
}

WavSource::WavSource(std::vector<uint8_t> bytes, const WavFormat& format)
    : bytes_(std::move(bytes)), format_(format) {}

size_t WavSource::Read(float* out, size_t frames) {
  // Never wraps, as position_ stops at the frame count. With 1000 frames, position 900 and a
  // request for 256, 100 are returned, and the next call returns 0.
  size_t count = format_.frames - position_;
  if (frames < count) count = frames;
  WavReader::Convert(bytes_.data(), format_, position_, count, out);
  position_ += count;
  return count;
}

bool WavSource::Rewind() {
  position_ = 0;
  return true;
}

}  // namespace platform
