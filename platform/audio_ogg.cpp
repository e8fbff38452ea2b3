/*
 * Feeds Ogg data to libvorbisfile through read, seek and tell callbacks, over either a byte vector
 * or a stdio file, and interleaves the decoded planes into float frames. Both factories fill an
 * Impl, OpenImpl opens and checks the stream, and only then is an OggSource built around it. The
 * decoder and its callbacks share that Impl, so its address must stay fixed while the stream is
 * open.
 */
#include "platform/audio_ogg.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace platform {

struct OggSource::Impl {
  OggVorbis_File file;
  // Set once ov_open_callbacks has succeeded; the destructor calls ov_clear only then.
  bool open = false;
  // Exactly one of the two data sources is used.
  std::vector<uint8_t> bytes;
  // Never exceeds bytes.size(): MemoryRead and MemorySeek both keep it so, and the subtraction in
  // MemoryRead relies on it.
  size_t position = 0;
  std::FILE* stdioFile = nullptr;

  ~Impl() {
    // The decoder goes first, while its data source still exists.
    if (open) ov_clear(&file);
    if (stdioFile) std::fclose(stdioFile);
  }
};

namespace {

using Impl = OggSource::Impl;

size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
  Impl* impl = static_cast<Impl*>(source);
  if (size == 0) return 0;
  size_t left = impl->bytes.size() - impl->position;
  // Whole items only, compared by division so that size * count cannot overflow: with 10 bytes
  // left, size 4 and count 5, 2 items (8 bytes) are copied.
  size_t items = count < left / size ? count : left / size;
  std::memcpy(out, impl->bytes.data() + impl->position, items * size);
  impl->position += items * size;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  Impl* impl = static_cast<Impl*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(impl->position)
                                          : static_cast<ogg_int64_t>(impl->bytes.size());
  ogg_int64_t target = base + offset;
  // The exact end is a valid target, since the library seeks there to learn the length. A refused
  // seek leaves the position as it was.
  if (target < 0 || target > static_cast<ogg_int64_t>(impl->bytes.size())) return -1;
  impl->position = static_cast<size_t>(target);
  return 0;
}

long MemoryTell(void* source) {
  return static_cast<long>(static_cast<Impl*>(source)->position);
}

size_t FileRead(void* out, size_t size, size_t count, void* source) {
  return std::fread(out, size, count, static_cast<Impl*>(source)->stdioFile);
}

int FileSeek(void* source, ogg_int64_t offset, int whence) {
  return std::fseek(static_cast<Impl*>(source)->stdioFile, static_cast<long>(offset), whence);
}

long FileTell(void* source) {
  return std::ftell(static_cast<Impl*>(source)->stdioFile);
}

// The Impl owns (and closes) the data source, so the library never closes it.
int NoClose(void*) {
  return 0;
}

constexpr int kMaxHolesInARow = 64;

}  // namespace

bool LooksLikeOgg(const uint8_t* data, size_t size) {
  return data && size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

OggSource::OggSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  // Used without a null check because OpenImpl has already accepted this info.
  vorbis_info* info = ov_info(&impl_->file, -1);
  rate_ = static_cast<int>(info->rate);
  channels_ = info->channels;
}

OggSource::~OggSource() = default;

namespace {

std::unique_ptr<Impl> OpenImpl(std::unique_ptr<Impl> impl, const ov_callbacks& callbacks) {
  // The library keeps the raw pointer as its callback source. Moving the unique_ptr afterwards
  // does not move the Impl itself.
  if (ov_open_callbacks(impl.get(), &impl->file, nullptr, 0, callbacks) != 0) return nullptr;
  impl->open = true;
  vorbis_info* info = ov_info(&impl->file, -1);
  // Returning null here destroys the opened Impl, which clears the decoder and closes any file.
  if (!info || info->channels < 1 || info->rate < 1 || info->rate > 384000) return nullptr;
  return impl;
}

}  // namespace

std::unique_ptr<OggSource> OggSource::FromMemory(const uint8_t* data, size_t size) {
  if (!LooksLikeOgg(data, size)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->bytes.assign(data, data + size);
  impl = OpenImpl(std::move(impl), ov_callbacks{MemoryRead, MemorySeek, NoClose, MemoryTell});
  if (!impl) return nullptr;
  return std::unique_ptr<OggSource>(new OggSource(std::move(impl)));
}

std::unique_ptr<OggSource> OggSource::FromFile(std::FILE* file) {
  if (!file) return nullptr;
  auto impl = std::make_unique<Impl>();
  // Stored before opening, so that each later failure closes the file through the Impl's
  // destructor.
  impl->stdioFile = file;
  impl = OpenImpl(std::move(impl), ov_callbacks{FileRead, FileSeek, NoClose, FileTell});
  if (!impl) return nullptr;
  return std::unique_ptr<OggSource>(new OggSource(std::move(impl)));
}

size_t OggSource::Read(float* out, size_t frames) {
  size_t done = 0;
  int holes = 0;
  while (done < frames) {
    float** pcm = nullptr;
    int link = 0;
    size_t want = frames - done;
    // One call may give fewer frames than asked for, hence the loop; the cap also keeps the cast
    // to int in range.
    long got =
        ov_read_float(&impl_->file, &pcm, want > 4096 ? 4096 : static_cast<int>(want), &link);
    // 63 holes in a row are skipped; the 64th falls through to the break below, so a badly damaged
    // stream cannot hold the loop for long.
    if (got == OV_HOLE && ++holes < kMaxHolesInARow) continue;  // a gap in the data
    if (got <= 0) break;                                        // the end, or damage
    holes = 0;
    // A chained stream may change its channel count; missing channels repeat the last one.
    vorbis_info* info = ov_info(&impl_->file, link);
    int linkChannels = info && info->channels > 0 ? info->channels : channels_;
    // The output keeps the channel count found at opening, whatever the current link has.
    float* to = out + done * channels_;
    if (channels_ == 2 && linkChannels >= 2) {
      const float* left = pcm[0];
      const float* right = pcm[1];
      for (long i = 0; i < got; ++i) {
        to[2 * i] = left[i];
        to[2 * i + 1] = right[i];
      }
    } else if (channels_ == 1) {
      std::memcpy(to, pcm[0], static_cast<size_t>(got) * sizeof(float));
    } else {
      for (int c = 0; c < channels_; ++c) {
        // With a mono link in a stereo source, c = 1 picks plane 0 again, so both sides get the
        // same samples.
        const float* from = pcm[c < linkChannels ? c : linkChannels - 1];
        for (long i = 0; i < got; ++i) to[i * channels_ + c] = from[i];
      }
    }
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t OggSource::FramesHint() const {
  const ogg_int64_t total = ov_pcm_total(&impl_->file, -1);
  // The library reports failure as a negative number, which becomes 0, meaning unknown.
  return total > 0 ? static_cast<size_t>(total) : 0;
}

bool OggSource::Rewind() {
  return ov_raw_seek(&impl_->file, 0) == 0;
}

}  // namespace platform
