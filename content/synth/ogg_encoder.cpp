/*
 * Turns interleaved float PCM into a complete Ogg Vorbis stream in memory. Samples enter the
 * Vorbis analysis state in chunks, come back as blocks, become packets in the bitrate manager, and
 * the Ogg stream groups those into pages appended to the output. The structures are cleared in
 * reverse order of setup, since later ones refer to earlier ones.
 */
#include "content/synth/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

bool OggEncoder::Encode(const float* samples, size_t frames, int channels, int rate, float quality,
                        std::vector<uint8_t>* out) {
  // Cleared before the checks, so a refused format leaves the output empty.
  out->clear();
  if (channels < 1 || channels > 2 || rate < 1) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A fixed serial number keeps generated files identical from one build to the next.
  ogg_stream_init(&stream, 0x4C696E64);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing forces the headers out now, because Vorbis audio has to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  constexpr size_t kChunk = 1024;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    // 2500 frames give passes of 1024, 1024 and 452, then a pass of 0 that signals the end.
    size_t count = frames - done < kChunk ? frames - done : kChunk;
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the input
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) {
        // Splits the channels: in stereo, frame 3's right sample is samples[7].
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    // A chunk may complete no block or several, so this drains whatever is ready before more
    // input.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (!finished && ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(page, out);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // Ends the loop even if no page carried the end mark; the flush below writes any remainder.
    if (count == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}
