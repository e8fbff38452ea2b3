// The drawing half of Layer: tree order, and the image, fill and line operations that layers
// call from Draw. Everything is given in layer coordinates; the screen position, the clip and
// the dialog's and the layer's alpha are applied here, and what was covered is added to the
// drawn rectangle, which is also the layer's mouse hit rectangle.
#include "engine/base/transform2d.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "engine/ui/layer_element.h"

namespace {

// A layer without a dialog counts as fully opaque, so callers can compare with 255 and need no
// null check.
int DialogAlpha(const Dialog* dialog) {
  return dialog ? dialog->GetAlpha() : 255;
}

}  // namespace

// Paints one subtree back to front: elements and the layer's own drawing, then the children
// recursively, then DrawAfterChildren on top of them all.
void Layer::DrawTree() {
  // Cleared before the visibility test, so a hidden layer is left with an empty rectangle and the
  // hit area of its last visible frame doesn't linger. The drawing calls below grow it again
  // through AddDrawnRect.
  drawn_ = Rect{};
  if (!IsVisible()) return;
  if (!elementsFirst_) DrawSelf();
  // By index: what is drawn may add elements or children, which moves the vectors' storage.
  for (size_t i = 0; i < elements_.size(); ++i) elements_[i]->DrawIfShown();
  if (elementsFirst_) DrawSelf();
  // The first on-top child is drawn after all its siblings; any further one keeps its place.
  Layer* held = nullptr;
  for (size_t i = 0; i < children_.size(); ++i) {
    Layer* child = children_[i];
    if (!held && child->IsOnTop()) {
      held = child;
      continue;
    }
    child->DrawTree();
  }
  if (held) held->DrawTree();
  DrawAfterChildren();
}

void Layer::DrawSelf() {
  // What is painted later covers what came before, so this choice puts the layout either behind or
  // in front of what Draw paints.
  if (layout_ && LayoutPaintsFirst()) {
    PaintLayout();
    Draw();
  } else {
    Draw();
    if (layout_) PaintLayout();
  }
}

void Layer::DrawImage(int x, int y, int imageId, const Rect* src, int alpha, const Rect* clip) {
  DrawImageById(x, y, imageId, src, nullptr, alpha, clip);
}

void Layer::DrawImageTransformed(const Transform2D* matrix, int imageId, const Rect* src, int alpha,
                                 const Rect* clip) {
  DrawImageById(0, 0, imageId, src, matrix, alpha, clip);
}

void Layer::DrawImageById(int x, int y, int imageId, const Rect* src, const Transform2D* matrix,
                          int alpha, const Rect* clip) {
  Image* image = engine_ ? engine_->FindImage(imageId) : nullptr;
  // An image the engine finds under this id wins over a packed one with the same id. Without an
  // engine the packed path still runs, but DrawImageCore then returns at once.
  if (image)
    DrawImageCore(x, y, image, src, matrix, alpha, clip);
  else
    DrawPackedImage(x, y, imageId, src, matrix, alpha, clip);
}

bool Layer::DrawPackedImage(int x, int y, int imageId, const Rect* src, const Transform2D* matrix,
                            int alpha, const Rect* clip) {
  Image* sheet = nullptr;
  Rect source;
  if (!PackedSource(imageId, src, &sheet, &source)) return false;
  DrawImageCore(x, y, sheet, &source, matrix, alpha, clip);
  return true;
}

// Turns a packed image id into its sheet plus a rectangle in sheet coordinates. On false, source
// is left unwritten and must not be used.
bool Layer::PackedSource(int imageId, const Rect* src, Image** sheet, Rect* source) const {
  Rect packed;
  if (!FindPackedImage(imageId, sheet, &packed) || !*sheet) return false;
  *source = packed;
  if (src) {
    // A given source is relative to the packed rectangle and stays inside it.
    Rect relative = *src;
    OffsetRect(&relative, packed.left, packed.top);
    // With packed {100, 50, 164, 82} and src {10, 0, 80, 20}, the shifted source {110, 50, 180,
    // 70} is cut to {110, 50, 164, 70}, so neighbouring images on the sheet don't show.
    IntersectRect(source, relative, packed);
  }
  return true;
}

void Layer::DrawImageObject(int x, int y, Image* image, const Rect* src, int alpha,
                            const Rect* clip) {
  DrawImageCore(x, y, image, src, nullptr, alpha, clip);
}

void Layer::DrawImageObjectTransformed(const Transform2D* matrix, Image* image, const Rect* src,
                                       int alpha, const Rect* clip) {
  DrawImageCore(0, 0, image, src, matrix, alpha, clip);
}

// The common end of the image drawing calls. The matrix goes to the engine unchanged beside the
// screen offset, so it works in layer coordinates.
void Layer::DrawImageCore(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                          int alpha, const Rect* clip) {
  if (!image || !engine_) return;
  IntPoint p;
  GetScreenPosition(&p);
  Rect clipRect;
  const Rect* finalClip = nullptr;
  if (clip_) {
    clipRect = *clip_;
    // Both clips apply, so only their overlap may show. It is built in a local copy because the
    // shift to screen coordinates below must not alter clip_ or the caller's rectangle.
    if (clip) IntersectRect(&clipRect, clipRect, *clip);
    finalClip = &clipRect;
  } else if (clip) {
    clipRect = *clip;
    finalClip = &clipRect;
  }
  if (finalClip) OffsetRect(&clipRect, p.x, p.y);
  int a = CombinedAlpha(alpha);
  Rect covered;
  engine_->DrawImageObject(p.x + x, p.y + y, image, src, matrix, a, finalClip, &covered);
  AddDrawnRect(covered);
}

// Each factor scales by n / 255, rounding down at each step: alpha 200 with dialog and layer alpha
// both 128 becomes 100, then 50.
int Layer::CombinedAlpha(int alpha) const {
  int dialogAlpha = DialogAlpha(dialog_);
  if (dialogAlpha != 255) alpha = alpha * dialogAlpha / 255;
  if (alpha_ != 255) alpha = alpha * alpha_ / 255;
  return alpha;
}

void Layer::DrawImageOntoImage(Image* target, int x, int y, int imageId, const Rect* src,
                               int alpha) {
  Transform2D matrix;
  // The position becomes a translation, so the plain and the transformed form share one image
  // lookup.
  matrix.Translate(static_cast<float>(x), static_cast<float>(y));
  DrawImageOntoImageTransformed(target, &matrix, imageId, src, alpha);
}

void Layer::DrawImageOntoImageTransformed(Image* target, const Transform2D* matrix, int imageId,
                                          const Rect* src, int alpha) {
  Image* image = engine_ ? engine_->FindImage(imageId) : nullptr;
  if (image) {
    DrawImageObjectOntoImage(target, image, src, matrix, alpha);
    return;
  }
  Image* sheet = nullptr;
  Rect source;
  if (PackedSource(imageId, src, &sheet, &source))
    DrawImageObjectOntoImage(target, sheet, &source, matrix, alpha);
}

void Layer::DrawMaskOntoImage(Image* target, int x, int y, int maskId, const Rect* src,
                              bool clearTransparent) {
  Transform2D matrix;
  matrix.Translate(static_cast<float>(x), static_cast<float>(y));
  DrawMaskOntoImageTransformed(target, &matrix, maskId, src, clearTransparent);
}

void Layer::DrawMaskOntoImageTransformed(Image* target, const Transform2D* matrix, int maskId,
                                         const Rect* src, bool clearTransparent) {
  Image* mask = engine_ ? engine_->FindImage(maskId) : nullptr;
  if (mask) {
    DrawMaskObjectOntoImage(target, mask, src, matrix, clearTransparent);
    return;
  }
  Image* sheet = nullptr;
  Rect source;
  if (PackedSource(maskId, src, &sheet, &source))
    DrawMaskObjectOntoImage(target, sheet, &source, matrix, clearTransparent);
}

// Clips first and shifts afterwards, because rect and clip_ are both in layer coordinates. Rect
// {0, 0, 50, 20} with clip {10, 0, 40, 40} on a layer at screen (100, 200) gives {110, 200, 140,
// 220}. On false, out is not written.
bool Layer::ScreenFillRect(const Rect& rect, Rect* out) const {
  Rect r = rect;
  if (clip_ && !IntersectRect(&r, r, *clip_)) return false;
  if (IsRectEmpty(r)) return false;
  IntPoint p;
  GetScreenPosition(&p);
  OffsetRect(&r, p.x, p.y);
  *out = r;
  return true;
}

void Layer::FillRect(const Rect& rect, uint32_t colour) {
  Rect r;
  if (!engine_ || !ScreenFillRect(rect, &r)) return;
  // Only the dialog's alpha decides between a plain fill and a blend; the layer's alpha_ is not
  // read here.
  int dialogAlpha = DialogAlpha(dialog_);
  if (dialogAlpha == 255)
    engine_->FillScreenRect(r, colour);
  else
    engine_->BlendScreenRect(r, dialogAlpha, colour);
  AddDrawnRect(r);
}

// Uses alpha as given, with neither the dialog's nor the layer's alpha multiplied in. A caller
// that wants those must include them, as DrawLine does for the dialog.
void Layer::FillRectAlpha(const Rect& rect, int alpha, uint32_t colour) {
  Rect r;
  if (!engine_ || !ScreenFillRect(rect, &r)) return;
  engine_->BlendScreenRect(r, alpha, colour);
  AddDrawnRect(r);
}

// A line is a one-pixel-thick rectangle whose end point is excluded: (5, 10) to (5, 20) fills {5,
// 10, 6, 20}, rows 10 to 19. Coordinates must ascend, since equal or reversed ends give an empty
// rectangle and draw nothing.
void Layer::DrawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
  Rect r;
  if (x1 == x2)
    r = Rect{x1, y1, x1 + 1, y2};
  else if (y1 == y2)
    r = Rect{x1, y1, x2, y1 + 1};
  else
    return;  // only horizontal and vertical lines are drawn
  int dialogAlpha = DialogAlpha(dialog_);
  if (dialogAlpha == 255)
    FillRect(r, colour);
  else
    FillRectAlpha(r, dialogAlpha, colour);
}

void Layer::DrawFrame(const Rect& rect, uint32_t colour) {
  DrawLine(rect.left, rect.top, rect.right, rect.top, colour);
  DrawLine(rect.right, rect.top, rect.right, rect.bottom, colour);
  // The extra pixel fills the bottom right corner, which the right edge leaves open because its
  // end is excluded. Rect {0, 0, 10, 5} thus gets a frame 11 pixels wide and 6 high, with its
  // right and bottom edges on x = 10 and y = 5.
  DrawLine(rect.left, rect.bottom, rect.right + 1, rect.bottom, colour);
  DrawLine(rect.left, rect.top, rect.left, rect.bottom, colour);
}

Rect Layer::CellRect(int width, int height, int index, int columns, int rows) {
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  // Gutters lie only between cells, so there is one fewer than there are columns. A 134 by 66
  // sheet of 4 columns and 2 rows has 32 by 32 cells, and index 5 is column 1, row 1: {34, 34, 66,
  // 66}.
  int cellWidth = (width - 2 * (columns - 1)) / columns;
  int cellHeight = (height - 2 * (rows - 1)) / rows;
  int last = columns * rows - 1;
  if (index < 0) index = 0;
  // An index past the end shows the last cell, so 9 on a sheet of 8 cells acts as 7.
  if (index > last) index = last;
  int left = (index % columns) * (cellWidth + 2);
  int top = (index / columns) * (cellHeight + 2);
  return Rect{left, top, left + cellWidth, top + cellHeight};
}
