#pragma once
// Texture tiles of the hardware path: an image's pixels cut into power-of-two tiles within the
// device's limits, each uploaded into one texture and drawn as one quad through the drawing
// matrix, cut by the clip rectangle when needed.
#include <cstdint>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/transform2d.h"
#include "graphics/display_state.h"

namespace platform {
struct DisplayTexture;
}

// The pixels of an image as the drawing code reads them: rows stored bottom-up, 8, 24 or
// 32 bits per pixel in Windows byte order; the colour key as 0x00RRGGBB.
struct ImagePixels {
  const uint8_t* pixels = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool hasColorKey = false;
  uint32_t colorKey = 0;
};

struct TextureTile {
  TextureTile() = default;
  virtual ~TextureTile();  // releases the texture
  TextureTile(const TextureTile&) = delete;
  TextureTile& operator=(const TextureTile&) = delete;

  platform::DisplayTexture* surface = nullptr;
  Rect source;  // image pixels it holds, y from the top, cut to the image
  int textureWidth = 0;
  int textureHeight = 0;
  TextureTile* next = nullptr;  // newest first
};

// Where the tiles of a width by height image go, in order of creation (columns outermost), with
// the tile limits and the square-only rule of the display state.
std::vector<Rect> PlanTextureTiles(int width, int height, const DisplayState& state);

// The format an image's tiles take: the opaque format for an image without alpha or key when
// the device lacks ARGB 8888 but has RGB 565, else the alpha format.
const TexturePixelFormat& ChooseTileFormat(const ImagePixels& image, const DisplayState& state);

// Builds every tile of the image onto the published device, newest at *head. False when the
// image has no pixels, is 8-bit (its bytes are masks, not colours), or a texture fails; the
// tiles made so far stay in the list.
bool CreateTextureTiles(const ImagePixels& image, TextureTile** head);
// One tile at (x, y) of width by height texels, put at the head of the list.
bool CreateTextureTile(const ImagePixels& image, const TexturePixelFormat& format, int x, int y,
                       int width, int height, TextureTile** head);
void ReleaseTextureTiles(TextureTile** head);

// Draws the part src of the image through m with the constant alpha, cut by clip. False when a
// draw fails: the tiles must be uploaded again.
bool DrawTextureTiles(const TextureTile* head, const Rect& src, const Transform2D& m, int alpha,
                      const Rect* clip);
