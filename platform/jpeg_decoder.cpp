// JPEG decoding through libjpeg's version 62 interface: a memory source of our own, the standard
// error manager with an error exit that jumps back here, and one scanline per call decoded
// straight into the caller's rows as B, G, R.
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/jpeg_decoder.h"

namespace {

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
  // The library said that the compressed data of a scan ended before the scan did: it fills
  // the rest of the picture with grey, which is a damaged picture, not a decoded one.
  bool cutShort;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);  // formatted and dropped: there is no log
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->recovery, 1);
}

void JpegOutputMessage(j_common_ptr) {}

// Warnings are not shown; the one that says that a scan's data ended early is remembered.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) {
    reinterpret_cast<JpegErrorManager*>(cinfo->err)->cutShort = true;
  }
}

// Whether every scan a progressive picture needs has been read: each coefficient of each
// component has had its last refinement (coef_bits 0). A file cut between two scans reads
// without a warning, but leaves some coefficients unsent (-1) or coarse.
bool ProgressiveComplete(j_decompress_ptr cinfo) {
  if (cinfo->coef_bits == nullptr) return false;
  for (int c = 0; c < cinfo->num_components; ++c) {
    for (int k = 0; k < DCTSIZE2; ++k) {
      if (cinfo->coef_bits[c][k] != 0) return false;
    }
  }
  return true;
}

struct JpegSource {
  jpeg_source_mgr pub;
  const JOCTET* data;
  size_t size;
  bool started;
  bool ended;  // the data ran out and an end-of-image marker was supplied
};

const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  if (!src->started) {
    src->started = true;
    src->pub.next_input_byte = src->data;
    src->pub.bytes_in_buffer = src->size;
    return TRUE;
  }
  // The data has ended early: an end-of-image marker lets the library finish instead of reading
  // the file again from its start.
  src->ended = true;
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->pub.next_input_byte = kFakeEnd;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  // A skip past the data stops at its end; the next read then sees the end-of-image marker.
  while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
    (*src->pub.fill_input_buffer)(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegMemorySource(j_decompress_ptr cinfo, const uint8_t* data, unsigned size) {
  if (cinfo->src == nullptr) {
    cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
  }
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->pub.next_input_byte = nullptr;
  src->pub.bytes_in_buffer = 0;
  src->data = data;
  src->size = size;
  src->started = false;
  src->ended = false;
}

}  // namespace

namespace platform {

bool DecodeJpegBgr(const uint8_t* data, unsigned size, int maxSide, int64_t maxPixels,
                   const JpegRowsFn& begin) {
  if (data == nullptr || size == 0) return false;

  // Nothing with a destructor lives between setjmp and the jumps back to it.
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = JpegErrorExit;
  error.pub.output_message = JpegOutputMessage;
  error.pub.emit_message = JpegEmitMessage;
  error.cutShort = false;
  if (setjmp(error.recovery) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  JpegMemorySource(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  // Decoded straight into B, G, R order; grey pictures are widened to it by the library.
  cinfo.out_color_space = JCS_EXT_BGR;
  // Refused before the library allocates for it: a progressive picture holds all its
  // coefficients, two bytes a sample, while it is read.
  const int64_t width = cinfo.image_width;
  const int64_t height = cinfo.image_height;
  if (width > maxSide || height > maxSide || width * height > maxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // A picture of several scans is read whole here, before its first line comes out.
  jpeg_start_decompress(&cinfo);
  const auto* src = reinterpret_cast<const JpegSource*>(cinfo.src);
  // A file that ends early, or whose scan data is shorter than its frame, gives lines the file
  // does not hold; one that lacks only its end marker is whole. A picture of several scans has
  // been read to its end by now: when its data ran out, a progressive picture may have lost
  // whole scans, which shows in its coefficients, and a sequential one of several scans cannot
  // tell, so it is refused. A single scan that ran out shows as cut short while its lines are
  // read, and that is final at once: the rest of the lines is not decoded first.
  bool damaged = error.cutShort;
  if (src->ended && jpeg_has_multiple_scans(&cinfo)) {
    damaged = damaged || !(cinfo.progressive_mode && ProgressiveComplete(&cinfo));
  }
  std::ptrdiff_t step = 0;
  uint8_t* top = nullptr;
  if (!damaged && cinfo.output_components == 3) {
    top = begin(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), &step);
  }
  if (top == nullptr) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const auto line = static_cast<std::ptrdiff_t>(cinfo.output_scanline);
    JSAMPROW row = top + line * step;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1 || error.cutShort) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
  }
  jpeg_finish_decompress(&cinfo);
  const bool complete = !error.cutShort;
  jpeg_destroy_decompress(&cinfo);
  return complete;
}

}  // namespace platform
