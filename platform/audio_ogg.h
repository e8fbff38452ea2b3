#pragma once
// Ogg Vorbis decoding through libvorbisfile, from bytes in memory (samples) or from an open file
// (streams, read piece by piece on the decoding thread).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio_source.h"

namespace platform {

class OggSource : public AudioSource {
 public:
  ~OggSource() override;
  OggSource(const OggSource&) = delete;
  OggSource& operator=(const OggSource&) = delete;

  // Decodes from a copy of the bytes. Null when they are not a readable Vorbis stream.
  static std::unique_ptr<OggSource> FromMemory(const uint8_t* data, size_t size);
  // Takes ownership of the file (closed on failure as well).
  static std::unique_ptr<OggSource> FromFile(std::FILE* file);

  int Rate() const override { return rate_; }
  int Channels() const override { return channels_; }
  size_t Read(float* out, size_t frames) override;
  bool Rewind() override;
  size_t FramesHint() const override;

  struct Impl;  // the decoder and its data source

 private:
  explicit OggSource(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  int rate_ = 0;
  int channels_ = 0;
};

// True when the bytes begin like an Ogg stream.
bool LooksLikeOgg(const uint8_t* data, size_t size);

}  // namespace platform
