#pragma once
// The engine's own decoder of non-interlaced PNG images held in memory: the chunk walk with
// every CRC checked, the inflate of the IDAT data, the five row filters and a row converter per
// destination format, writing into a caller's bottom-up buffer.
//
// Use: PngInit, PngLoadFromMemory, PngInflate, then PngDecodeTo as often as wanted, PngCleanup.
#include <cstdint>

enum PngError : uint32_t {
  kPngErrorNone = 0,
  kPngErrorAlreadyAttached = 0x1002,
  kPngErrorCorrupt = 0x2000,
  kPngErrorUnsupported = 0x2001,
  kPngErrorWrongState = 0x2003,
};

enum PngState : uint32_t {
  kPngStateEmpty = 0,
  kPngStateHeaderParsed = 1,
  kPngStateInflated = 2,
};

// Row converters, the low byte of a destination format code. 0 to 14 take the decoder's rows as
// they are; 15 and up expand what a plain copy cannot show (low depths, palettes, grey with
// alpha, transparency) into 8-bit grey, B, G, R or B, G, R, A bytes.
enum PngConverter : uint8_t {
  kPngCopy = 0,                 // the row bytes unchanged
  kPngSwap16 = 1,               // 16-bit samples byte-swapped
  kPngRgb16ToBgr16 = 2,         // B, G, R as three u16
  kPngRgba16ToBgr16 = 3,        // alpha dropped
  kPngRgba16ToBgra16 = 4,       //
  kPngGreyAlpha16ToGrey16 = 5,  // alpha dropped
  kPngFirstOfTwoBytes = 6,      // grey and alpha 8 or grey 16 to grey 8
  kPngRgb16ToBgr8 = 7,          // high bytes
  kPngRgba16ToBgr8 = 8,         // high bytes, alpha dropped
  kPngRgba16ToBgra8 = 9,        // high bytes
  kPngGreyAlpha16ToGrey8 = 10,  // high byte, alpha dropped
  kPng2BitToNibbles = 11,       // each 2-bit sample widened to a 4-bit nibble
  kPngRgb8ToBgr8 = 12,          //
  kPngRgba8ToBgr8 = 13,         // alpha dropped
  kPngRgba8ToBgra8 = 14,        //
  kPngGreyLowToGrey8 = 15,      // grey of 1, 2 or 4 bits scaled to 0..255
  kPngPaletteToBgr8 = 16,       // palette of any depth looked up
  kPngPaletteToBgra8 = 17,      // palette looked up, alpha from tRNS (255 past its end)
  kPngPaletteToGrey8 = 18,      // a palette of grey levels looked up (its red byte)
  kPngGreyAlpha8ToBgra8 = 19,   //
  kPngGreyAlpha16ToBgra8 = 20,  // high bytes
  kPngRgb8KeyToBgra8 = 21,      // alpha 0 where the colour equals the tRNS colour, else 255
  kPngRgb16KeyToBgra8 = 22,     // the same with the full 16-bit comparison
  kPngConverterCount = 23,
};

// bits 24-31 the PNG colour type, 16-23 the bit depth, 8-15 the value 1, 0-7 the converter.
constexpr uint32_t PngFormat(uint32_t colourType, uint32_t bitDepth, uint32_t converter) {
  return colourType << 24 | bitDepth << 16 | 1u << 8 | converter;
}

struct PngDecoder {
  uint32_t width;
  uint32_t height;
  uint32_t error;
  uint32_t paletteCount;
  uint8_t colourType;
  uint8_t bitDepth;
  uint8_t interlace;
  const uint8_t* data;
  uint32_t size;
  const uint8_t* readPos;
  uint8_t* raw;
  uint32_t rawSize;
  const uint8_t* palette;  // the first PLTE chunk's data
  uint32_t ownership;      // 0 none, 1 owned by the decoder, 3 borrowed
  const uint8_t* ihdr;
  const uint8_t* firstIdat;  // the length field of the first IDAT chunk
  uint32_t state;
  const uint8_t* transparency;  // the first tRNS chunk's data
  uint32_t transparencyLength;
};

bool PngInit(PngDecoder* png);
bool PngLoadFromMemory(PngDecoder* png, const uint8_t* data, uint32_t size);
bool PngInflate(PngDecoder* png);
bool PngDecodeTo(PngDecoder* png, uint8_t* dest, uint32_t format, int pitch);
bool PngCleanup(PngDecoder* png);

// (ceil(width * channels * depth / 8) + 1) * height, in 64 bits: a damaged header must not wrap.
uint64_t PngRawSize(const PngDecoder* png);
// Samples per pixel of a colour type; 0 for the types PNG does not define.
uint32_t PngChannels(uint32_t colourType);

uint32_t PngCrc32(const uint8_t* data, uint32_t length);
