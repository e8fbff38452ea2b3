#pragma once
// Image: the one bitmap type. Pixels of 8 bits (grey, an alpha mask or palette indices), 24 bits
// (B, G, R) or 32 bits (B, G, R, A), rows bottom-up in memory, decoded from BMP/DIB, TGA, JPEG
// or PNG data, plus the derived forms the two drawing paths keep: texture tiles (hardware) and a
// premultiplied top-down 32-bit copy (software).
//
// Edit state: BeginEdit, Fill and CopyPixelsFrom turn the rows top-down so that code composing
// a picture addresses row 0 as the top; the next Draw or SaveBmp turns them back.
#include <cstdint>

#include "engine/base/rect.h"

class Renderer;
class Transform2D;
struct ImagePixels;
struct TextureTile;
class Image;

// Kinds of image data; also the kinds of the executable's image resources.
enum ImageKind {
  kImageKindUnknown = 0,  // sniffed from the data's signature
  kImageKindBmp = 1,
  kImageKindJpeg = 2,
  kImageKindTga = 3,
  kImageKindPng = 4,
};

// The largest width or height any decoder accepts; sizes are computed in 64 bits below it.
constexpr int kMaxImageSide = 16384;
// The most pixels one decoded picture may hold (64 MB at 32 bits): the game's pictures are a
// screen or a few screens, and a header that declares more is refused before anything is
// allocated for it, so a small damaged file cannot take gigabytes and seconds.
constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;

// Whether a decoder may make a picture of that size: each side 1 to kMaxImageSide, and no more
// than kMaxImagePixels in all.
constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

struct ImageInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int hasColorKey = 0;    // 0 or 1
  uint32_t colorKey = 0;  // COLORREF, 0x00BBGGRR
};

class ImageInterface {
 public:
  virtual ~ImageInterface() = default;
  virtual void CopyPixelsFrom(int imageId) = 0;
  virtual void BeginEdit() = 0;
  virtual void Fill(uint32_t colour) = 0;
  virtual void ClearAlpha() = 0;
  virtual bool HitTest(int x, int y, int alphaThreshold, int radius) = 0;
  virtual bool SaveBmp(const char* path) = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
};

class Image : public ImageInterface {
 public:
  Image();
  ~Image() override;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Loading. Each frees what the image held first; the data is only read during the call.
  void Free();
  // The executable's image resource of that id (module: only the executable's own resources).
  bool LoadFromResource(int resourceId, void* module);
  // kind 1 a BMP file (file header and DIB), 2 JPEG, 3 TGA, 4 PNG; 0 sniffs the signature.
  bool LoadFromMemory(const void* data, unsigned size, int kind);
  // Kind 1 here is a DIB without the file header (as RT_BITMAP resources hold it).
  bool Decode(const uint8_t* data, unsigned size, int kind);
  // pixelOffset: where the rows begin, counted from the info header, or -1 for right after the
  // header and its colour table (a BMP file's bfOffBits - 14).
  bool DecodeDib(const uint8_t* data, unsigned size, int64_t pixelOffset = -1);
  bool DecodeTga(const uint8_t* data, unsigned size);
  bool DecodeJpeg(const uint8_t* data, unsigned size);
  bool DecodePng(const uint8_t* data, unsigned size);

  // width by height pixels of the current depth from the imaging kit, not cleared. False for
  // another depth, an empty or too large size, or no memory.
  bool AllocatePixels();
  void Create32(int width, int height, Renderer* owner);
  void SetColorKey(uint32_t colorref);
  void GetInfo(ImageInfo* out) const;
  // A 24-bit image takes an 8-bit image as its alpha channel and becomes 32-bit.
  void MergeAlpha(const Image* alphaImage);

  void CopyPixelsFrom(int imageId) override;
  void BeginEdit() override;
  void Fill(uint32_t colour) override;  // 0xAABBGGRR
  void ClearAlpha() override;
  // x, y from the picture's top-left.
  bool HitTest(int x, int y, int alphaThreshold, int radius) override;
  bool SaveBmp(const char* path) override;
  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }

  // Drawing and composing. Source rectangles are cut to the image; the pixels that remain are
  // drawn where they would have been.
  bool Draw(const Rect* src, const Transform2D* m, int alpha, const Rect* clip);
  // Cuts src (null: the whole image) to the image; m becomes m after a translation by the part
  // cut off the left and top. False when nothing is left.
  bool ClampSource(const Rect* src, const Transform2D* m, Rect* outSrc, Transform2D* outM) const;
  bool PrepareForDraw();
  void FlipRows();
  bool DrawOntoImage(Image* target, const Rect* src, const Transform2D* m, int alpha);
  bool DrawMaskIntoAlpha(Image* target, const Rect* src, const Transform2D* m,
                         bool clearTransparentColour);
  void BlendRect(const Rect* rect, int alpha, uint32_t colorref);
  void PrepareFrames(int columns, int rows);

  // The derived forms of the two drawing paths, made on demand and dropped with every pixel
  // change (the tiles and the software cache are built by the renderer's drawing code).
  bool CreateTextures();
  void ReleaseTextures();
  bool CreateSoftwareCache();
  void ReleaseSoftwareCache();
  bool DrawHardware(const Rect* src, const Transform2D* m, int alpha, const Rect* clip);
  // Into a 32-bit top-down buffer of dstWidth by dstHeight pixels.
  bool DrawSoftware(const Rect* src, const Transform2D* m, int alpha, const Rect* clip,
                    uint8_t* dst, int dstPitch, int dstWidth, int dstHeight);

  // State the drawing paths read and keep.
  uint8_t* GetPixels() const { return pixels_; }
  int GetStride() const { return stride_; }
  int GetBitsPerPixel() const { return bitsPerPixel_; }
  bool HasColorKey() const { return hasColorKey_; }
  uint32_t GetColorKeyRgb() const { return colorKey_; }  // 0x00RRGGBB
  bool IsRowsFlipped() const { return rowsFlipped_; }
  bool IsCreated() const { return created_; }
  Renderer* GetOwner() const { return owner_; }
  void SetOwner(Renderer* owner) { owner_ = owner; }
  TextureTile* GetTiles() const { return tiles_; }
  void SetTiles(TextureTile* head) { tiles_ = head; }
  bool TexturesReady() const { return texturesReady_; }
  void SetTexturesReady(bool ready) { texturesReady_ = ready; }
  uint8_t* GetSoftwareCache() const { return cache_; }
  int GetSoftwareCacheStep() const { return cacheStep_; }
  void SetSoftwareCache(uint8_t* cache, int step) {
    cache_ = cache;
    cacheStep_ = step;
  }
  bool SoftwareCacheReady() const { return cacheReady_; }
  void SetSoftwareCacheReady(bool ready) { cacheReady_ = ready; }
  bool KeepSoftwareCache() const { return keepCache_; }
  void SetKeepSoftwareCache(bool keep) { keepCache_ = keep; }

  // The stored row that shows picture row y (counted from the top) in the current row order.
  uint8_t* PictureRow(int y) const;

 private:
  // The pixels as the drawing code reads them.
  ImagePixels View() const;
  // Every pixel change drops the textures and the software cache; the next draw rebuilds them.
  void ReleaseDerived();
  void FreePixels();
  bool DecodeTgaRle(const uint8_t* data, uint64_t remaining, int bytesPerPixel);
  // Turns every row end to end (a TGA stored right to left).
  void MirrorRows(int bytesPerPixel);

  int width_ = 0;
  int height_ = 0;
  uint8_t* pixels_ = nullptr;
  bool ownsPixels_ = false;
  int stride_ = 0;
  int bitsPerPixel_ = 0;
  uint32_t colorKey_ = 0;  // 0x00RRGGBB: the first three bytes of a pixel as a little-endian value
  bool hasColorKey_ = false;
  bool texturesReady_ = false;
  bool cacheReady_ = false;
  bool keepCache_ = false;
  TextureTile* tiles_ = nullptr;
  uint8_t* cache_ = nullptr;
  int cacheStep_ = 0;
  bool created_ = false;
  bool rowsFlipped_ = false;
  Renderer* owner_ = nullptr;
  bool framesPrepared_ = false;
};

// ".BMP" 1, ".JPG" 2, ".PNG" 4, ".TGA" 3 (the last four characters, any case); else 0.
int ImageKindFromExtension(const char* name);
// The kind a data block's signature names: PNG, JPEG or BMP; 0 when it has none (TGA has none).
int ImageKindFromSignature(const uint8_t* data, unsigned size);
