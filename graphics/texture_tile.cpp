/*
 * Splits an image into textures and draws the wanted part of each. PlanTextureTiles lays out the
 * grid, CreateTextureTile uploads one cell and links it into a list, and DrawTextureTiles walks
 * that list, turning the overlap of a tile with the wanted part into a quad. The list owns its
 * tiles and a tile owns its texture, which is why ReleaseTextureTiles only has to delete. The
 * device and its limits come from the shared display state; drawing also sets linearFiltering
 * there and puts it back to false when done.
 */
#include "graphics/texture_tile.h"

#include <algorithm>
#include <cstring>

#include "graphics/texture_draw.h"
#include "graphics/texture_formats.h"
#include "platform/display.h"

namespace {

platform::TextureFormat DeviceFormat(const TexturePixelFormat& format) {
  if (format.bitCount == 32) return platform::TextureFormat::kArgb8888;
  return (format.flags & kPixelFormatAlphaPixels) ? platform::TextureFormat::kArgb4444
                                                  : platform::TextureFormat::kRgb565;
}

// Smallest power-of-two multiple of the minimum that covers `left` pixels, within the maximum.
int TileSide(int minimum, int maximum, int left) {
  // At least 1, since doubling 0 would never end. With limits 64 and 256, 100 pixels left give
  // 128, while 300 give 256 and the rest falls to the next tile.
  int side = std::max(minimum, 1);
  while (side < left && side < maximum) side *= 2;
  return std::max(std::min(side, maximum), 1);
}

}  // namespace

TextureTile::~TextureTile() {
  DisplayState& ds = GetDisplayState();
  if (ds.device) {
    ds.device->DestroyTexture(surface);
  } else if (surface) {
    // The device went first and took its textures with it; only the handle is left.
    platform::Display::ForgetTexture(surface);
  }
}

std::vector<Rect> PlanTextureTiles(int width, int height, const DisplayState& state) {
  std::vector<Rect> tiles;
  // With square tiles a limit of 0 would make the step 0 and the loops endless.
  const int maxW = std::max(state.maxTileWidth, 1), maxH = std::max(state.maxTileHeight, 1);
  // Raising a tile to a square must not pass either axis' limit.
  const int squareCap = std::min(maxW, maxH);
  for (int x = 0; x < width;) {
    int tw = TileSide(state.minTileWidth, maxW, width - x);
    if (state.squareTexturesOnly) tw = std::min(tw, squareCap);
    for (int y = 0; y < height;) {
      int th = TileSide(state.minTileHeight, maxH, height - y);
      if (state.squareTexturesOnly) {
        // The first tile of a column asks for the greatest height, so the width it sets holds for
        // the whole column and x += tw leaves no gap. With limits 1 and 256, a 300 by 200 image
        // takes two 256 by 256 tiles.
        const int side = std::min(std::max(tw, th), squareCap);
        tw = th = side;
      }
      tiles.push_back(Rect{x, y, x + tw, y + th});
      y += th;
    }
    x += tw;
  }
  return tiles;
}

const TexturePixelFormat& ChooseTileFormat(const ImagePixels& image, const DisplayState& state) {
  const bool opaque = !(state.foundFormats & kFoundArgb8888) &&
                      (state.foundFormats & kFoundRgb565) && image.bitsPerPixel != 32 &&
                      !image.hasColorKey && state.opaqueFormat.bitCount != 0;
  return opaque ? state.opaqueFormat : state.alphaFormat;
}

bool CreateTextureTiles(const ImagePixels& image, TextureTile** head) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return false;
  if (image.bitsPerPixel != 24 && image.bitsPerPixel != 32) return false;
  const DisplayState& ds = GetDisplayState();
  const TexturePixelFormat& format = ChooseTileFormat(image, ds);
  for (const Rect& t : PlanTextureTiles(image.width, image.height, ds)) {
    if (!CreateTextureTile(image, format, t.left, t.top, t.right - t.left, t.bottom - t.top, head))
      return false;
  }
  return true;
}

bool CreateTextureTile(const ImagePixels& image, const TexturePixelFormat& format, int x, int y,
                       int width, int height, TextureTile** head) {
  platform::Display* device = GetDisplayState().device;
  if (!device) return false;
  auto* tile = new TextureTile;
  tile->surface = device->CreateTexture(DeviceFormat(format), width, height);
  if (!tile->surface) {
    delete tile;
    return false;
  }
  // Only the image's share: a 64 wide tile at x 256 of a 300 wide image holds 44 columns.
  tile->source = Rect{x, y, std::min(x + width, image.width), std::min(y + height, image.height)};
  tile->textureWidth = width;
  tile->textureHeight = height;
  uint8_t* texels = nullptr;
  int pitch = 0;
  if (!device->LockTexture(tile->surface, &texels, &pitch)) {
    // The destructor also gives the texture back.
    delete tile;
    return false;
  }
  // Texels beyond the image stay 0, apart from the repeated edge below.
  std::memset(texels, 0, static_cast<size_t>(pitch) * height);
  const int columns = tile->source.right - x, rows = tile->source.bottom - y;
  const int bytes = image.bitsPerPixel / 8, texelBytes = format.bitCount / 8;
  // The tile's bottom row is stored first; the texture is filled from its last row upwards, so
  // it ends up top-down.
  const uint8_t* src = image.pixels + static_cast<size_t>(image.height - y - rows) * image.stride +
                       static_cast<size_t>(x) * bytes;
  // With image height 300, y 0 and 256 rows, src starts at stored row 44, which is row 255 from
  // the top and belongs in the last filled row.
  uint8_t* dst = texels + static_cast<size_t>(rows - 1) * pitch;
  ConvertRows(src, image.stride, image.bitsPerPixel, dst, pitch, format.bitCount, columns, rows,
              (format.flags & kPixelFormatAlphaPixels) != 0, image.hasColorKey, image.colorKey);
  // The spare row and column repeat the edge, so that filtering at the edge sees edge texels.
  if (rows < height)
    std::memcpy(texels + static_cast<size_t>(rows) * pitch,
                texels + static_cast<size_t>(rows - 1) * pitch,
                static_cast<size_t>(width) * texelBytes);
  // A tile filled to its width has no room for the extra column.
  if (columns < width) {
    for (int r = 0; r < rows; ++r) {
      uint8_t* row = texels + static_cast<size_t>(r) * pitch;
      std::memcpy(row + static_cast<size_t>(columns) * texelBytes,
                  row + static_cast<size_t>(columns - 1) * texelBytes, texelBytes);
    }
  }
  if (!device->UnlockTexture(tile->surface)) {
    delete tile;
    return false;
  }
  // Linked only after the unlock, so a tile whose upload failed never enters the list.
  tile->next = *head;
  *head = tile;
  return true;
}

void ReleaseTextureTiles(TextureTile** head) {
  while (*head) {
    // Read before the delete, which takes the link with it.
    TextureTile* next = (*head)->next;
    delete *head;
    *head = next;
  }
}

bool DrawTextureTiles(const TextureTile* head, const Rect& src, const Transform2D& m, int alpha,
                      const Rect* clip) {
  DisplayState& ds = GetDisplayState();
  if (!ds.device) return false;
  const bool scaled = ds.fullScreen && ds.scaled;
  // Without resampling or display scaling, texels go to the screen one to one and need no filter.
  ds.linearFiltering = m.NeedsResample() || scaled;
  const Rect screen{0, 0, 800, 600};
  if (scaled && !clip) clip = &screen;
  const uint32_t diffuse = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFF;
  bool ok = true;
  for (const TextureTile* tile = head; tile && ok; tile = tile->next) {
    Rect r;
    if (!IntersectRect(&r, src, tile->source)) continue;
    // The matrix takes src's top-left corner as (0, 0): with src.left 200, a part beginning at
    // image column 256 starts at 56.
    const Rect local{r.left - src.left, r.top - src.top, r.right - src.left, r.bottom - src.top};
    const PointF in[4] = {{static_cast<float>(local.left), static_cast<float>(local.top)},
                          {static_cast<float>(local.left), static_cast<float>(local.bottom)},
                          {static_cast<float>(local.right), static_cast<float>(local.top)},
                          {static_cast<float>(local.right), static_cast<float>(local.bottom)}};
    float corners[8];
    for (int i = 0; i < 4; ++i) {
      PointF p;
      m.TransformPoint(&p, in[i]);
      corners[2 * i] = p.x;
      corners[2 * i + 1] = p.y;
    }
    const float tw = static_cast<float>(tile->textureWidth);
    const float th = static_cast<float>(tile->textureHeight);
    // Divided by the texture's size, not the part's: 44 image columns in a 64 wide texture end at
    // u = 0.6875.
    SetQuadVertices(corners, diffuse, (r.left - tile->source.left) / tw,
                    (r.top - tile->source.top) / th, (r.right - tile->source.left) / tw,
                    (r.bottom - tile->source.top) / th);
    bool cut = false;
    if (clip) {
      Rect bounds, inside;
      m.TransformRect(&bounds, local);
      if (!IntersectRect(&inside, bounds, *clip)) continue;
      // Equal bounds mean the clip cuts nothing, and the plain strip will do.
      cut = inside.left != bounds.left || inside.top != bounds.top ||
            inside.right != bounds.right || inside.bottom != bounds.bottom;
    }
    const ScreenVertex* q = ScreenQuad();
    if (cut) {
      // A fan needs the corners in order round the outline; the strip's order would make the quad
      // cross itself.
      const std::vector<ScreenVertex> polygon{q[0], q[1], q[3], q[2]};
      HRESULT hr = DrawClippedPolygon(clip, polygon, tile->surface);
      // A quad whose bounds touch the clip but whose shape misses it draws nothing, and that is
      // no failure of its textures.
      ok = SUCCEEDED(hr) || hr == kHrPolygonClipped;
    } else {
      ok =
          SUCCEEDED(ds.device->DrawStrip(tile->surface, q, 4, ds.blendEnabled, ds.linearFiltering));
    }
  }
  ds.linearFiltering = false;
  return ok;
}
