#pragma once
// The display values that start-up fills and the renderer keeps, shared by the renderer, the
// image code and the display check. They are part of the application's settings object, which
// hands them to this library; the library only keeps their shape and the accessor.
#include <cstdint>

#include "engine/base/rect.h"
#include "engine/base/transform2d.h"

namespace platform {
class Display;
}

// A texture pixel format as the renderer chooses between them: bit count, flags and masks.
struct TexturePixelFormat {
  uint32_t flags = 0;  // kPixelFormatRgb | kPixelFormatAlphaPixels
  int bitCount = 0;    // 0: no format
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t alphaMask = 0;
};

constexpr uint32_t kPixelFormatAlphaPixels = 0x1;
constexpr uint32_t kPixelFormatRgb = 0x40;

// Bits of DisplayState::foundFormats.
constexpr uint32_t kFoundArgb4444 = 1;
constexpr uint32_t kFoundArgb8888 = 2;
constexpr uint32_t kFoundRgb565 = 4;

struct DisplayState {
  bool use3D = false;       // the hardware path is in use
  bool fullScreen = false;  // the display is in full screen now
  bool scaled = false;      // full screen on the hardware path, picture scaled into `picture`

  // Start-up's findings.
  bool sizeFromSwitches = false;   // "-ScreenWidth" and "-ScreenHeight" were given
  bool wideScreenSwitch = false;   // "-Widescreen"
  bool wideScreenSetting = false;  // the WideScreen setting
  bool displayIsWide = false;
  int desktopBitsPerPixel = 32;
  int displayWidth = 800;  // the size full screen takes when scaled
  int displayHeight = 600;
  Rect picture{0, 0, 800, 600};  // where the 800 by 600 picture lies on that display

  bool hardwareAcceleration = true;  // the HardwareAcceleration setting
  bool useDDTM = true;               // textures managed by the driver (the display check)

  // Texture formats and tile limits of the device.
  TexturePixelFormat alphaFormat;
  TexturePixelFormat opaqueFormat;
  uint32_t foundFormats = 0;
  bool squareTexturesOnly = false;
  int minTileWidth = 32;
  int maxTileWidth = 512;
  int minTileHeight = 32;
  int maxTileHeight = 512;

  // Logical to display coordinates when scaled (identity otherwise).
  Transform2D screenTransform;

  // Per-draw states of the device: source-alpha blending and bilinear texture filtering.
  bool blendEnabled = false;
  bool linearFiltering = false;

  // The software back buffer (32-bit B, G, R, X, top row first) while a frame is open.
  uint8_t* softwarePixels = nullptr;
  int softwarePitch = 0;

  // The drawing device, published once the hardware path is set up.
  platform::Display* device = nullptr;
};

// The display state in use: the one handed over by UseDisplayState, else (in programs without
// an application, such as this library's tests) a default instance of the library's own.
DisplayState& GetDisplayState();
// Makes `state` the one that GetDisplayState returns (null: the default instance again) and
// returns the one that was in use before (null for the default instance).
DisplayState* UseDisplayState(DisplayState* state);

// Full screen only: chooses the scaled flag and the picture rectangle from the display size and
// the wide-screen rule. The 4:3 picture is pillarboxed (centred between bars) when wide screen
// applies and the display is wider than 4:3; otherwise it fills the display.
void ChoosePictureRect(DisplayState* state);
