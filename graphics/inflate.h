#pragma once
// The zlib stream decoder of the PNG decoder: stored, fixed- and dynamic-Huffman DEFLATE blocks
// and the Adler-32 trailer. It decodes straight from the caller's chunk data: the input is a
// span that a callback moves on to the next span when it is used up, so IDAT data split over
// chunks is never copied together first.
#include <cstdint>

struct InflateSource {
  const uint8_t* next = nullptr;  // the current span, [next, end)
  const uint8_t* end = nullptr;
  // Moves next and end on to the following span; false when the input has ended.
  bool (*refill)(void* context, const uint8_t** next, const uint8_t** end) = nullptr;
  void* context = nullptr;
};

// Decodes one zlib stream into out, which must hold every byte it produces. True when the stream
// is well formed, fits in outSize bytes and its Adler-32 matches; *produced receives the number
// of bytes written either way.
bool InflateZlib(InflateSource* source, uint8_t* out, uint32_t outSize, uint32_t* produced);

// The Adler-32 of RFC 1950, as s2 << 16 | s1.
uint32_t Adler32(const uint8_t* data, uint32_t length);
