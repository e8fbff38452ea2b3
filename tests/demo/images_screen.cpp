// The images screen: every image format the engine reads, each drawn opaque, with a colour key,
// with constant alpha, rotated, scaled and clipped, on a labelled grid. The pictures are written
// at build time by make_demo_images and read as loose files through the resource manager.
#include "tests/demo/images_screen.h"

#include <vector>

#include "engine/base/string.h"
#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "graphics/image.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_picture.h"
#include "tests/demo/demo_screens.h"

namespace {

// Lays out a grid of cells, one row per file and one column per way of drawing, and fills it from
// images loaded once. OnCreate loads or composes the images and keeps pointers to them; Draw then
// walks the rows and columns and hands each cell to DrawCell. The functions at the end compute
// cell, transform and clip from row and column alone, so the drawing and other callers of
// images_screen.h share one geometry.
constexpr int kPitchX = 104;
constexpr int kPitchY = 66;
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 62;
// Counted back from the right edge of an 800-pixel page with a 6-pixel margin: 800 - 6 - 5 * 104 -
// 100 = 174, so the last column ends at 794. The row labels use the space to the left.
constexpr int kGridLeft = 800 - 6 - (kImagesColumnCount - 1) * kPitchX - kCellWidth;
constexpr int kGridTop = kDemoContent.top + 22;

struct PictureFile {
  const char* label;
  const char* file;
  const char* note;  // after the depth the file decoded to
};

// Indexed by ImagesRow, so the entries must keep the order of that enum.
const PictureFile kPictures[kImagesRowCount] = {
    {"JPEG", "picture.jpg", ", lossy: no exact key"},
    {"PNG RGB", "picture_rgb.png", ""},
    {"PNG RGBA", "picture_rgba.png", ""},
    {"PNG grey", "picture_grey.png", " mask as alpha"},
    {"PNG palette", "picture_palette.png", ""},
    {"PNG palette+tRNS", "picture_palette_trns.png", ""},
    {"BMP", "picture.bmp", ""},
    {"TGA", "picture.tga", ""},
};

// Indexed by ImagesColumn, in the same order.
const char* const kColumnLabels[kImagesColumnCount] = {
    "opaque", "colour key", "alpha 128", "rotated 30", "scaled 1.5", "clipped",
};

constexpr uint32_t kClipFrame = DemoRgb(255, 255, 255);
constexpr uint32_t kMissing = DemoRgb(220, 0, 0);

class ImagesGrid : public Layer {
 public:
  explicit ImagesGrid(DemoDialog* page) : page_(page) {}
  // Only the images made by Compose are deleted here; the loaded ones are merely looked up in the
  // engine by id.
  ~ImagesGrid() override {
    for (Image* composed : composed_) delete composed;
  }

  void OnCreate() override {
    backdrop_ = page_->LoadImage("IMG_DEMO_BACKDROP", "backdrop.bmp", -1);
    for (int row = 0; row < kImagesRowCount; ++row) {
      // The mask row needs the RGB picture as well and is filled after the loop.
      if (row == kRowPngMask) continue;
      // decoded_ shares the pointer of the plain image; the two differ only in the mask row, where
      // decoded_ keeps the mask itself so that its own depth is reported.
      plain_[row] = decoded_[row] = Find(Load(row, -1));
      keyed_[row] = Find(Load(row, kDemoKeyColour));
    }
    // 8-bit images are masks, which draw nothing by themselves: the grey PNG is shown as the
    // alpha of a copy of the RGB picture.
    const int mask = Load(kRowPngMask, -1);
    decoded_[kRowPngMask] = Find(mask);
    plain_[kRowPngMask] = Compose(mask, -1);
    keyed_[kRowPngMask] = Compose(mask, kDemoKeyColour);
  }

  void Draw() override {
    Font* regular = page_->GetFont(DemoFont::kRegular);
    Font* small = page_->GetFont(DemoFont::kSmall);
    for (int column = 0; column < kImagesColumnCount; ++column) {
      const Rect cell = ImagesCellRect(0, column);
      if (regular) {
        regular->DrawAt(this, (cell.left + cell.right) / 2, kGridTop - 11, 0, kColumnLabels[column],
                        -1, 255);
      }
    }
    for (int row = 0; row < kImagesRowCount; ++row) {
      const Rect cell = ImagesCellRect(row, 0);
      // The row's name and its decoded depth are placed around the cell's middle line, 8 pixels
      // above and 10 below.
      const int middle = (cell.top + cell.bottom) / 2;
      if (regular) regular->DrawAt(this, 8, middle - 8, 1, kPictures[row].label, -1, 255);
      if (small) small->DrawAt(this, 8, middle + 10, 1, DecodedText(row).CStr(), -1, 255);
      for (int column = 0; column < kImagesColumnCount; ++column) DrawCell(row, column);
    }
  }

 private:
  // The row's file under an id of its own for each colour key; -1 when it cannot be read.
  int Load(int row, int colourKey) {
    String name;
    name.Format("IMG_DEMO_%d%s", row, colourKey == -1 ? "" : "_KEYED");
    return page_->LoadImage(name.CStr(), kPictures[row].file, colourKey);
  }

  Image* Find(int id) const { return id == -1 ? nullptr : GetEngine()->FindImage(id); }

  // Builds a picture-sized image with the given colour key, copies the RGB picture into it and
  // then draws the mask over it as alpha. Returns null if either source failed to load or the
  // image cannot be created, which DrawCell shows as a missing picture.
  Image* Compose(int maskId, int colourKey) {
    const int rgb = Load(kRowPngRgb, -1);
    if (maskId == -1 || rgb == -1) return nullptr;
    Image* image = CreateImage(kDemoPictureWidth, kDemoPictureHeight, colourKey);
    if (!image) return nullptr;
    // Recorded at once, since this list is what the destructor frees.
    composed_.push_back(image);
    image->CopyPixelsFrom(rgb);
    DrawMaskOntoImage(image, 0, 0, maskId, nullptr, false);
    return image;
  }

  // How the engine decoded the file.
  String DecodedText(int row) const {
    String text("missing");
    // The note follows the depth directly, so a grey PNG decoded to 8 bits reads "8-bit mask as
    // alpha".
    if (decoded_[row])
      text.Format("%d-bit%s", decoded_[row]->GetBitsPerPixel(), kPictures[row].note);
    return text;
  }

  // Draws the backdrop first, so that keyed, translucent and uncovered parts let it show through.
  // A missing image leaves a red frame with both diagonals instead.
  void DrawCell(int row, int column) {
    const Rect cell = ImagesCellRect(row, column);
    const Rect backdrop{0, 0, kCellWidth, kCellHeight};
    DrawImage(cell.left, cell.top, backdrop_, &backdrop, 255, nullptr);
    // The colour-key column alone uses the keyed image; the other five draw the plain one and
    // differ by transform, alpha or clip.
    Image* image = column == kColumnColourKey ? keyed_[row] : plain_[row];
    if (!image) {
      DrawFrame(Rect{cell.left, cell.top, cell.right - 1, cell.bottom - 1}, kMissing);
      DrawLine(cell.left, cell.top, cell.right - 1, cell.bottom - 1, kMissing);
      DrawLine(cell.left, cell.bottom - 1, cell.right - 1, cell.top, kMissing);
      return;
    }
    const Transform2D m = ImagesPictureTransform(row, column);
    const int alpha = column == kColumnAlpha ? kImagesConstantAlpha : 255;
    const Rect clip = ImagesClipRect(row);
    const bool clipped = column == kColumnClipped;
    DrawImageObjectTransformed(&m, image, nullptr, alpha, clipped ? &clip : nullptr);
    // One pixel outside the clip on each side, so the frame covers none of the clipped picture.
    if (clipped) DrawFrame(Rect{clip.left - 1, clip.top - 1, clip.right, clip.bottom}, kClipFrame);
  }

  DemoDialog* page_;
  int backdrop_ = -1;
  Image* plain_[kImagesRowCount] = {};
  Image* keyed_[kImagesRowCount] = {};
  // As read from the file, for the depth text only; null when the file could not be read.
  Image* decoded_[kImagesRowCount] = {};
  std::vector<Image*> composed_;
};

}  // namespace

Rect ImagesCellRect(int row, int column) {
  const int left = kGridLeft + column * kPitchX, top = kGridTop + row * kPitchY;
  return Rect{left, top, left + kCellWidth, top + kCellHeight};
}

// The order matters: the picture's centre is moved to the origin first, so that rotation and
// scaling turn about it, and only then to the cell's centre. For column 0 that centre is at x =
// (174 + 274) / 2 = 224.
Transform2D ImagesPictureTransform(int row, int column) {
  const Rect cell = ImagesCellRect(row, column);
  Transform2D m;
  m.Translate(-kDemoPictureWidth / 2.0f, -kDemoPictureHeight / 2.0f);
  if (column == kColumnRotated) m.Rotate(kImagesAngle);
  if (column == kColumnScaled) m.Scale(kImagesScale, kImagesScale);
  m.Translate(static_cast<float>((cell.left + cell.right) / 2),
              static_cast<float>((cell.top + cell.bottom) / 2));
  return m;
}

// Centres the unscaled picture in its cell, then trims it. The result is 16 pixels narrower and 8
// lower than the picture, and the uneven sides make a clip shifted or mirrored by mistake visible.
Rect ImagesClipRect(int row) {
  const Rect cell = ImagesCellRect(row, kColumnClipped);
  const int left = (cell.left + cell.right - kDemoPictureWidth) / 2;
  const int top = (cell.top + cell.bottom - kDemoPictureHeight) / 2;
  return Rect{left + 4, top + 4, left + kDemoPictureWidth - 12, top + kDemoPictureHeight - 4};
}

void BuildImagesScreen(DemoDialog* dialog) {
  dialog->AddLayer(new ImagesGrid(dialog), 0, 0);
}
