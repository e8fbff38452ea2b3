#pragma once
// A decoder the mixer pulls from: interleaved float frames at the source's own rate and channel
// count, read piece by piece, and rewound for loops and restarts.
#include <cstddef>

namespace platform {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual int Rate() const = 0;
  virtual int Channels() const = 0;
  // Up to frames frames (Channels() floats each) into out; 0 at the end or on a decoding error.
  virtual size_t Read(float* out, size_t frames) = 0;
  virtual bool Rewind() = 0;
  // The number of frames the stream says it holds, 0 when it does not say. Only a hint for
  // reserving room: a damaged header may claim anything.
  virtual size_t FramesHint() const { return 0; }
};

}  // namespace platform
