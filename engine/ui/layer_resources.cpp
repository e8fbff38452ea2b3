// Layer operations that reach the bound layout, the resource manager and the renderer.
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layer.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/radio_button_group.h"
#include "graphics/image.h"

namespace {

// Turns an optional vector into a bare pointer and a count. A missing or empty vector gives null
// and 0, so a caller may loop on the count alone. The pointer leads into the vector itself, not to
// a copy, and holds only while that vector stays unchanged. A caller that does not want the count
// passes null for it.
template <typename T>
const T* ArrayStart(const std::vector<T>* values, int* count) {
  int n = values ? static_cast<int>(values->size()) : 0;
  if (count) *count = n;
  return n > 0 ? values->data() : nullptr;
}

}  // namespace

// --- The bound layout -------------------------------------------------------------------------

void Layer::BindLayout(const char* name) {
  // Without a name or a current manager the earlier binding stays. Otherwise the cast decides: a
  // resource of another kind gives null, which leaves the layer unbound, and delayed images are
  // loaded only for a real layout.
  ResourceManager* resources = ResourceManager::Current();
  if (!name || !resources) return;
  layout_ = dynamic_cast<LayerLayout*>(resources->GetLayout(name));
  if (layout_) resources->LoadDelayedImages(layout_);
}

// The layout's position is added to the layer's own, not stored over it, so each further call
// would shift the layer again and make a second set of widgets. It needs BindLayout first;
// unbound, it does nothing.
void Layer::AttachLayout() {
  if (!layout_) return;
  x_ += layout_->GetX();
  y_ += layout_->GetY();
  CreateLayoutWidgets(layout_);
  layout_->RestoreGroups();
}

// Undoes BindLayout. The manager needs the layout pointer to release its delayed images, so
// layout_ is cleared last. With widgetLayout_ null, FindRadioGroup finds nothing from here on.
void Layer::ReleaseLayout() {
  // The radio groups go with the widgets made for them, bound layout or not.
  radioGroups_.clear();
  widgetLayout_ = nullptr;
  if (!layout_) return;
  if (ResourceManager* resources = ResourceManager::Current())
    resources->ReleaseDelayedImages(layout_);
  layout_ = nullptr;
}

// The source of the widgets is kept apart from layout_, so widgets can come from a layout the
// layer is not bound to, and FindRadioGroup still searches the right one.
void Layer::CreateLayoutWidgets(LayerLayout* layout) {
  widgetLayout_ = layout;
  BuildLayoutWidgets(layout, this, &radioGroups_);
}

bool Layer::LayoutPaintsFirst() const {
  return layout_ && layout_->PaintsFirst();
}

void Layer::PaintLayout() {
  if (layout_) ::PaintLayout(*layout_, this);
}

// Values, rectangles, points and arrays fall back to the global layout when none is bound. Texts,
// groups and packed images do not: they read layout_ alone.
const LayerLayout* Layer::LookupLayout() const {
  return layout_ ? layout_ : GetGlobalLayerLayout();
}

// Finds the sheet that holds a packed piece and the piece's place on it. Go by the result only:
// when the sheet is not loaded, the rectangle may already be filled in.
bool Layer::FindPackedImage(int imageId, Image** sheet, Rect* rect) const {
  int sheetId = -1;
  if (!layout_ || !engine_ || !layout_->GetImageRect(imageId, &sheetId, rect, true)) return false;
  *sheet = engine_->FindImage(sheetId);
  return *sheet != nullptr;
}

GroupLayoutItem* Layer::FindLayoutGroup(int id) const {
  return layout_ ? layout_->FindGroup(id) : nullptr;
}

RadioButtonGroup* Layer::FindRadioGroup(int id) const {
  // The live group of this layer's widgets; two layers bound to one layout each have their own.
  if (!widgetLayout_) return nullptr;
  // Two steps: the id leads to the shared group record, and the record is the key to this layer's
  // own live group.
  auto group = radioGroups_.find(widgetLayout_->FindRadioGroupItem(id));
  return group == radioGroups_.end() ? nullptr : group->second.get();
}

String Layer::GetLayoutText(int id) const {
  return layout_ ? layout_->GetTextDisplay(id) : String();
}

// Gives 0 when there is no layout at all, which a caller cannot tell from a stored 0.
int Layer::GetLayoutValue(int id) const {
  const LayerLayout* layout = LookupLayout();
  return layout ? layout->GetValueWord(id, true) : 0;
}

const char* Layer::GetLayoutValueText(int id) const {
  const LayerLayout* layout = LookupLayout();
  return layout ? layout->GetValueText(id, true) : nullptr;
}

// With no layout to ask, *out keeps what the caller put there, so set it beforehand. The same
// holds for GetLayoutPoint.
void Layer::GetLayoutRect(Rect* out, int id) const {
  if (const LayerLayout* layout = LookupLayout()) layout->GetRect(out, id, true);
}

void Layer::GetLayoutPoint(IntPoint* out, int id) const {
  if (const LayerLayout* layout = LookupLayout()) layout->GetPoint(out, id, true);
}

const int* Layer::GetLayoutIntArray(int id, int* count) const {
  const LayerLayout* layout = LookupLayout();
  return ArrayStart(layout ? layout->GetIntArray(id, true) : nullptr, count);
}

const IntPoint* Layer::GetLayoutPointArray(int id, int* count) const {
  const LayerLayout* layout = LookupLayout();
  return ArrayStart(layout ? layout->GetPointArray(id, true) : nullptr, count);
}

const String* Layer::GetLayoutStringArray(int id, int* count) const {
  const LayerLayout* layout = LookupLayout();
  return ArrayStart(layout ? layout->GetStringArray(id, true) : nullptr, count);
}

void Layer::ReloadImage(int imageId) {
  if (ResourceManager* resources = ResourceManager::Current()) resources->ReloadImage(imageId);
}

Font* Layer::FindFont(int fontId) const {
  return engine_ ? engine_->FindFont(fontId) : nullptr;
}

Font* Layer::LoadFont(int fontId, int textResourceId) {
  if (!engine_) return nullptr;
  // A font already registered under the id is reused, and textResourceId then plays no part.
  if (Font* font = engine_->FindFont(fontId)) return font;
  return engine_->LoadFontFromResource(fontId, textResourceId);
}

void Layer::LoadImageResource(int imageId, uint32_t colourKey) {
  // An image already loaded is left alone, so the colour key of the first load stays in force.
  if (engine_ && !engine_->FindImage(imageId))
    engine_->LoadImageResource(imageId, static_cast<int>(colourKey));
}

// --- Images -----------------------------------------------------------------------------------

void Layer::GetImageSize(int imageId, ImageInfo* out) const {
  if (!engine_ || !out) return;
  if (engine_->FindImage(imageId)) {
    engine_->GetImageInfo(imageId, out);
    return;
  }
  // A packed piece takes its info from the sheet, then the sheet's size is replaced by its own:
  // left 10 and right 42 give a width of 32. When nothing is found *out is untouched.
  int sheetId = -1;
  Rect rect;
  if (!layout_ || !layout_->GetImageRect(imageId, &sheetId, &rect, true)) return;
  if (!engine_->FindImage(sheetId)) return;
  engine_->GetImageInfo(sheetId, out);
  out->width = rect.right - rect.left;
  out->height = rect.bottom - rect.top;
}

bool Layer::HitTestImage(int imageId, int x, int y, int alphaThreshold, int radius) const {
  if (x < 0 || y < 0 || !engine_) return false;
  if (Image* image = engine_->FindImage(imageId))
    return image->HitTest(x, y, alphaThreshold, radius);
  Image* sheet = nullptr;
  Rect rect;
  if (!FindPackedImage(imageId, &sheet, &rect)) return false;
  // Coordinates are relative to the piece. Without this bound a point past its edge would test the
  // neighbouring piece on the sheet. Inside it, x 5 on a piece starting at 64 tests column 69.
  if (x >= rect.right - rect.left || y >= rect.bottom - rect.top) return false;
  return sheet->HitTest(rect.left + x, rect.top + y, alphaThreshold, radius);
}

void Layer::GetCellRect(Rect* out, int imageId, int index, int columns, int rows) const {
  ImageInfo info;
  GetImageSize(imageId, &info);
  *out = CellRect(info.width, info.height, index, columns, rows);
}

void Layer::PrepareImageFrames(int imageId, int columns, int rows) {
  if (engine_) engine_->PrepareImageFrames(imageId, columns, rows);
}

Image* Layer::CreateImage(int width, int height, int colourKey) {
  return engine_ ? engine_->CreateImage(width, height, colourKey) : nullptr;
}

Image* Layer::CopyImage(int imageId) {
  Image* source = engine_ ? engine_->FindImage(imageId) : nullptr;
  if (!source) return nullptr;
  Image* copy = engine_->CreateImage(source->GetWidth(), source->GetHeight(), -1);
  if (copy) copy->CopyPixelsFrom(imageId);
  return copy;
}

void Layer::BlendImageRect(Image* image, const Rect* rect, int alpha, uint32_t colour) {
  if (image) image->BlendRect(rect, alpha, colour);
}

void DrawImageObjectOntoImage(Image* target, Image* image, const Rect* src,
                              const Transform2D* matrix, int alpha) {
  if (!target || !image) return;
  // A null src means the whole image, so its full rectangle stands ready as the fallback.
  Rect whole{0, 0, image->GetWidth(), image->GetHeight()};
  image->DrawOntoImage(target, src ? src : &whole, matrix, alpha);
}

void DrawMaskObjectOntoImage(Image* target, Image* mask, const Rect* src, const Transform2D* matrix,
                             bool clearTransparent) {
  if (!target || !mask) return;
  Rect whole{0, 0, mask->GetWidth(), mask->GetHeight()};
  mask->DrawMaskIntoAlpha(target, src ? src : &whole, matrix, clearTransparent);
}

// The id is the layout's to set once the button exists; the button measures its own frames.
Button* Layer::CreateButton(int id, int imageId, int states, int orientation) {
  return new Button(imageId, states, orientation);
}
