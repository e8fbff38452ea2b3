#pragma once
// HRESULT-style results of the display: 0 or positive for success, negative for failure. The
// display layer's own failures pass through as they are; the renderer adds its own codes.
#include <cstdint>

using HRESULT = int32_t;

constexpr bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
  return hr < 0;
}

constexpr HRESULT kHrOk = 0;
// No display device at all (shown with its own message).
constexpr HRESULT kHrNoDisplay = static_cast<HRESULT>(0xF000FFFF);
// No full-screen mode of 16, 24 or 32 bits per pixel at the wanted size.
constexpr HRESULT kHrNoDisplayMode = static_cast<HRESULT>(0xF000FFFE);
// The conversion buffer could not be allocated.
constexpr HRESULT kHrNoMemory = static_cast<HRESULT>(0xF000FFFD);
// A surface operation while no display device exists.
constexpr HRESULT kHrNoDevice = static_cast<HRESULT>(0xF000FFFC);
// The device offers neither an ARGB 8888 nor an ARGB 4444 texture format.
constexpr HRESULT kHrNoTextureFormat = static_cast<HRESULT>(0xF000FFFB);
// A polygon was clipped away entirely.
constexpr HRESULT kHrPolygonClipped = static_cast<HRESULT>(0xF000FFFA);
