// Look-ups of a layout's values, image pieces, texts and groups, and the global layout that
// answers before every screen's own.
#include <memory>

#include "engine/data/archive_format.h"
#include "engine/data/data_path.h"
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"

namespace {

// Keeps one process-wide document and answers id look-ups against it and a layout's own tables.
// The global document lives in a function-local static, built on first use and replaced by the
// load functions. A look-up asked with globalFirst picks one layout for the id and reads only that
// one, so results from two layouts never mix. Pointers handed out stay owned by the layout, so
// replacing or freeing the global document ends those that came from it.
std::unique_ptr<XmlDocument>& GlobalDocument() {
  static std::unique_ptr<XmlDocument> document;
  return document;
}

// The tag is compared before the cast, because static_cast does no check of its own; a value of
// another kind gives null.
template <typename Array>
const decltype(Array::items)* ItemsOf(const LayoutValue* value, int tag) {
  if (value == nullptr || value->GetTag() != tag) return nullptr;
  return &static_cast<const Array*>(value)->items;
}

}  // namespace

XmlDocument* GetGlobalLayout() {
  return GlobalDocument().get();
}

// A document with another root element is still held, but the cast turns it into null here, so
// look-ups then fall back to the layout itself.
LayerLayout* GetGlobalLayerLayout() {
  return dynamic_cast<LayerLayout*>(GlobalDocument().get());
}

bool LoadGlobalLayout(const char* fullPath) {
  // The old document goes first, so a failed load leaves no global layout rather than the previous
  // one.
  FreeGlobalLayout();
  ResourceManager* manager = ResourceManager::Current();
  if (manager == nullptr) return false;
  unsigned size = 0;
  std::unique_ptr<uint8_t[]> data(manager->ReadFile(fullPath, &size));
  if (data == nullptr) return false;
  std::string relative;
  MakeRelativeDataPath(fullPath, &relative);
  // Must stay alive across the parse below, since an Include of this same file is recognised by
  // the key it sets.
  LayoutSourceScope source(ArchiveKey(relative));
  GlobalDocument().reset(LoadXmlDocument(reinterpret_cast<const char*>(data.get()), size));
  return GlobalDocument() != nullptr;
}

bool LoadGlobalLayoutFile() {
  // No separator is added, so the data root has to end with one.
  return LoadGlobalLayout((std::string(GetDataRoot()) + "Data\\Global.xml").c_str());
}

void FreeGlobalLayout() {
  GlobalDocument().reset();
}

int GetGlobalValueWord(int id) {
  const LayerLayout* global = GetGlobalLayerLayout();
  return global != nullptr ? global->GetValueWord(id, false) : 0;
}

// The global layout wins only for ids it holds. With id 40 in both, the global value is used; with
// id 40 only here, this one is.
const LayerLayout* LayerLayout::Answering(int id, bool globalFirst) const {
  if (!globalFirst) return this;
  const LayerLayout* global = GetGlobalLayerLayout();
  return global != nullptr && global != this && global->HasValue(id) ? global : this;
}

bool LayerLayout::HasValue(int id) const {
  return values_.count(id) != 0;
}

const LayoutValue* LayerLayout::FindValue(int id, bool globalFirst) const {
  const LayerLayout* layout = Answering(id, globalFirst);
  auto found = layout->values_.find(id);
  return found == layout->values_.end() ? nullptr : found->second.get();
}

// An absent id gives 0, just as a stored 0 does; FindValue tells them apart.
int LayerLayout::GetValueWord(int id, bool globalFirst) const {
  const LayoutValue* value = FindValue(id, globalFirst);
  return value != nullptr ? value->GetWord() : 0;
}

const char* LayerLayout::GetValueText(int id, bool globalFirst) const {
  const LayoutValue* value = FindValue(id, globalFirst);
  return value != nullptr ? value->GetText() : nullptr;
}

Rect* LayerLayout::GetRect(Rect* out, int id, bool globalFirst) const {
  const LayoutValue* value = FindValue(id, globalFirst);
  *out = value != nullptr ? value->GetRect() : Rect();
  return out;
}

IntPoint* LayerLayout::GetPoint(IntPoint* out, int id, bool globalFirst) const {
  const LayoutValue* value = FindValue(id, globalFirst);
  *out = value != nullptr ? value->GetPoint() : IntPoint();
  return out;
}

const LayoutValue* LayerLayout::GetArray(int id, bool globalFirst) const {
  const LayoutValue* value = FindValue(id, globalFirst);
  // Relies on the array tags being numbered after the single-value ones.
  if (value == nullptr || value->GetTag() < LayoutValue::kIntArray) return nullptr;
  return value;
}

const std::vector<int>* LayerLayout::GetIntArray(int id, bool globalFirst) const {
  return ItemsOf<IntArrayValue>(FindValue(id, globalFirst), LayoutValue::kIntArray);
}

const std::vector<Rect>* LayerLayout::GetRectArray(int id, bool globalFirst) const {
  return ItemsOf<RectArrayValue>(FindValue(id, globalFirst), LayoutValue::kRectArray);
}

const std::vector<IntPoint>* LayerLayout::GetPointArray(int id, bool globalFirst) const {
  return ItemsOf<PointArrayValue>(FindValue(id, globalFirst), LayoutValue::kPointArray);
}

const std::vector<String>* LayerLayout::GetStringArray(int id, bool globalFirst) const {
  return ItemsOf<StringArrayValue>(FindValue(id, globalFirst), LayoutValue::kStringArray);
}

bool LayerLayout::GetImageRect(int id, int* imageId, Rect* rect, bool globalFirst) const {
  const LayerLayout* layout = this;
  const LayerLayout* global = globalFirst ? GetGlobalLayerLayout() : nullptr;
  // Pieces live in their own table, so the choice is made on imageRects_ rather than through
  // Answering, which looks at values_.
  if (global != nullptr && global != this && global->imageRects_.count(id) != 0) {
    layout = global;
  }
  auto found = layout->imageRects_.find(id);
  // On failure neither output is written.
  if (found == layout->imageRects_.end()) return false;
  if (imageId != nullptr) *imageId = found->second.imageId;
  if (rect != nullptr) *rect = found->second.rect;
  return true;
}

const String& LayerLayout::GetTextDisplay(int id) const {
  // Static, so the returned reference outlives the call.
  static const String kEmpty;
  for (const auto& item : paint_) {
    if (item->type == kTextItem && item->id == id) {
      return static_cast<const TextLayoutItem*>(item.get())->display;
    }
  }
  return kEmpty;
}

GroupLayoutItem* LayerLayout::FindGroup(int id) const {
  for (const auto& group : groups_) {
    if (group->id == id) return group.get();
  }
  return nullptr;
}

RadioButtonGroupLayoutItem* LayerLayout::FindRadioGroupItem(int id) const {
  auto found = radios_.find(id);
  return found == radios_.end() ? nullptr : found->second;
}

void LayerLayout::RestoreGroups() {
  for (const auto& group : groups_) group->Restore();
}

bool LayerLayout::ButtonOverlaps(const ButtonLayoutItem* record) const {
  if (record == nullptr) return false;
  for (const auto& item : widgets_) {
    if (item.get() == record || item->type != kButtonItem) continue;
    int left = std::max(record->x, item->x);
    int top = std::max(record->y, item->y);
    int right = std::min(record->x + record->width, item->x + item->width);
    int bottom = std::min(record->y + record->height, item->y + item->height);
    // Strict comparisons: buttons that merely share an edge do not overlap.
    if (left < right && top < bottom) return true;
  }
  return false;
}
