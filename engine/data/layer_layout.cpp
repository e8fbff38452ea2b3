// Loading a layout: one walk over the element tree that loads the resources it names and keeps
// a record for everything else.
#include "engine/data/layer_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/data/resource_manager.h"
#include "engine/data/xml_parser.h"

namespace {

// Both first letters go through the lower-case table, so the shortcut ignores case. A null on
// either side skips it and is left to XmlNamesEqual, which is why callers hand in attribute values
// without testing them first.
bool Is(const char* name, const char* wanted) {
  // Element names are matched against long lists; most differ from a wanted name in their
  // first letter, which is tested before the full comparison.
  static const unsigned char* const lower = XmlLowerTable();
  if (name != nullptr && wanted != nullptr &&
      lower[static_cast<unsigned char>(name[0])] != lower[static_cast<unsigned char>(wanted[0])]) {
    return false;
  }
  return XmlNamesEqual(name, wanted);
}

// A checked downcast by the record's type tag. It gives null both for a missing parent and for a
// parent of another kind, so a reader needs one test to reject an element that stands in the wrong
// place. The tag passed in must belong to T, since the static_cast checks nothing itself.
template <typename T>
T* As(LayoutItem* item, int type) {
  return item != nullptr && item->type == type ? static_cast<T*>(item) : nullptr;
}

int ClampInt(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}

// Uses Lookup rather than Find, so reading an attribute registers a name not met before. A missing
// or empty attribute gives -1, which many readers below take as "no id".
int LookupId(const XmlNode& node, const char* attribute) {
  return IdRegistry::Lookup(node.GetAttribute(attribute));
}

// An image id for a path when no resource manager is at hand: the name's id or a fresh one.
int IdWithoutManager(const char* idName) {
  int id = IdRegistry::Lookup(idName);
  // Lookup gives -1 only when there is no name, so unnamed images draw a number of their own and
  // two of them never share an id.
  return id != -1 ? id : IdRegistry::NextAutomaticId();
}

// The particle system keeps these times in 16 bits.
constexpr int kMaxShortTime = 32767;

// The widgets do pixel, frame and time arithmetic on what a layout gives them, so every number
// of a drawable or widget element is bounded where it is read: a damaged file then gives odd
// sizes, never an overflow or a division by zero. Real screens stay far inside both limits, and
// a size times a count still fits an int.
constexpr int kMaxLayoutNumber = 1 << 20;  // pixels and milliseconds
// The largest size times the largest count is 1048576 * 1024 = 1073741824, which is still below
// the int maximum of 2147483647. Raising either limit by more than a factor of two less one step
// would break that.
constexpr int kMaxLayoutCount = 1 << 10;   // frames, tiles, rows, icons, particles, characters

// The limit holds in both directions, so offsets may be negative: with a limit of 1048576, 5000000
// becomes 1048576 and -5000000 becomes -1048576. When the attribute can't be read the clamp is
// skipped and false is returned; callers set their defaults beforehand.
bool ReadBoundedInt(int* out, const XmlNode& node, const char* name, int limit) {
  if (!ReadIntAttribute(out, node, name)) return false;
  *out = ClampInt(*out, -limit, limit);
  return true;
}

bool ReadNumber(int* out, const XmlNode& node, const char* name) {
  return ReadBoundedInt(out, node, name, kMaxLayoutNumber);
}

bool ReadCount(int* out, const XmlNode& node, const char* name) {
  return ReadBoundedInt(out, node, name, kMaxLayoutCount);
}

// A float that code turns into an int (the emitters' forces): NaN gives 0, and the rest is held
// where the conversion is defined.
bool ReadWholeFloat(float* out, const XmlNode& node, const char* name) {
  if (!ReadFloatAttribute(out, node, name)) return false;
  // The limit is a power of two and so is exact as a float. NaN has to be tested for separately,
  // because each comparison with it is false and std::clamp would pass it through.
  const float limit = static_cast<float>(kMaxLayoutNumber);
  *out = std::isnan(*out) ? 0.0f : std::clamp(*out, -limit, limit);
  return true;
}

// Each end is bounded by itself. The order of the two is not checked, so the first may be larger
// than the second.
bool ReadNumberRange(int* first, int* second, const XmlNode& node, const char* name) {
  if (!ReadIntRangeAttribute(first, second, node, name)) return false;
  *first = ClampInt(*first, -kMaxLayoutNumber, kMaxLayoutNumber);
  *second = ClampInt(*second, -kMaxLayoutNumber, kMaxLayoutNumber);
  return true;
}

}  // namespace

LayoutItem::~LayoutItem() = default;

// LoadGroup calls this once after reading all attributes, so that Restore can bring back the
// visibility, transform and alpha the layout gave, whatever was changed since. The id and the path
// are not part of the saved state.
void GroupLayoutItem::Save() {
  savedVisible = visible;
  savedTransform.Assign(transform);
  savedAlpha = alpha;
}

void GroupLayoutItem::Restore() {
  visible = savedVisible;
  transform.Assign(savedTransform);
  alpha = savedAlpha;
}

// Rebuilds the transform from the record's fields, so width, height, scale, rotation and position
// must be set before the call. Nothing of the earlier transform survives, and calling it again
// with the same fields gives the same result.
void VisualLayoutItem::BuildTransform(int mode) {
  transform.SetIdentity();
  bool unscaled = xScale == 1.0f && yScale == 1.0f;
  // Without scaling and rotation the two shifts around them would cancel out, so the whole block
  // can be skipped.
  if (!unscaled || rotation != 0.0f) {
    // The halves are taken in whole pixels: a width of 101 gives 50, not 50.5.
    float halfWidth = static_cast<float>(width / 2);
    float halfHeight = static_cast<float>(height / 2);
    // Modes 1 and 2 shift by half the size before the scaling and rotation and by the opposite
    // amount after them, with opposite signs to each other. Any other mode scales and turns
    // without these shifts. The shift after must mirror the one before, or the item would move as
    // well as turn.
    if (mode == 1) transform.Translate(-halfWidth, -halfHeight);
    if (mode == 2) transform.Translate(halfWidth, halfHeight);
    if (!unscaled) transform.Scale(xScale, yScale);
    if (rotation != 0.0f) transform.Rotate(rotation);
    if (mode == 1) transform.Translate(halfWidth, halfHeight);
    if (mode == 2) transform.Translate(-halfWidth, -halfHeight);
  }
  transform.Translate(static_cast<float>(x), static_cast<float>(y));
}

// The value returned is the position in the list, so the order of the names is the coding itself:
// ALIGN_CENTER is 0 and ALIGN_RIGHT_BOTTOM is 8. Inserting a name in the middle would renumber
// those behind it. Text that matches none gives 1, the same as ALIGN_LEFT.
int ParseAlign(const char* text) {
  static const char* const kNames[] = {
      "ALIGN_CENTER",   "ALIGN_LEFT",      "ALIGN_RIGHT",       "ALIGN_TOP",         "ALIGN_BOTTOM",
      "ALIGN_LEFT_TOP", "ALIGN_RIGHT_TOP", "ALIGN_LEFT_BOTTOM", "ALIGN_RIGHT_BOTTOM"};
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    if (Is(text, kNames[i])) return i;
  }
  return 1;
}

// Text that matches neither name leaves out untouched. The readers ignore the result and rely on
// this: the record then keeps the direction it was constructed with.
bool ParseImageDirection(const char* text, int* out) {
  if (Is(text, "HORIZONTAL"))
    *out = 0;
  else if (Is(text, "VERTICAL"))
    *out = 1;
  else
    return false;
  return true;
}

// Anything but the two known words, a misspelt one included, means that the image is loaded at
// once.
int ParseDelayLoad(const char* text) {
  if (Is(text, "auto")) return LayerLayout::kDelayAuto;
  if (Is(text, "manual")) return LayerLayout::kDelayManual;
  return LayerLayout::kLoadNow;
}

// As with the image direction, an unknown name leaves the caller's value as it was.
bool ParseMoveDirection(const char* text, int* out) {
  if (Is(text, "ANIMATION_MOVE_RANDOM"))
    *out = -1;
  else if (Is(text, "ANIMATION_MOVE_FORWARD"))
    *out = 0;
  else if (Is(text, "ANIMATION_MOVE_BACKWARD"))
    *out = 1;
  else
    return false;
  return true;
}

// Reverse (1) is the default, also for unknown text. The flip adds 2 to whichever action was
// chosen: repeat goes from 0 to 2 and reverse from 1 to 3, so a flip without a named action gives
// 3.
int ParseLimitAction(const char* text, bool flip) {
  int action = 1;
  if (Is(text, "ANIMATION_LIMIT_REPEAT"))
    action = 0;
  else if (Is(text, "ANIMATION_LIMIT_REVERSE"))
    action = 1;
  else if (Is(text, "ANIMATION_LIMIT_STOP"))
    action = 4;
  return flip ? action + 2 : action;
}

namespace {
std::string g_layoutSource;
}  // namespace

// Makes key the current source for the lifetime of the scope; the destructor puts the earlier one
// back. Scopes may be nested but must end in the reverse order of their start. The source is one
// process-wide string without a lock, so layouts on several threads would see each other's.
LayoutSourceScope::LayoutSourceScope(const std::string& key) : previous_(g_layoutSource) {
  g_layoutSource = key;
}

LayoutSourceScope::~LayoutSourceScope() {
  g_layoutSource = previous_;
}

const std::string& LayoutSourceScope::Current() {
  return g_layoutSource;
}

// The source key is taken here and not in Load, so a layout must be constructed inside the
// LayoutSourceScope of its file. LoadInclude compares against this key to notice a file that
// includes itself.
LayerLayout::LayerLayout() : XmlDocument("Layer"), sourceKey_(LayoutSourceScope::Current()) {}

LayerLayout::~LayerLayout() = default;

// The result is false for a root element that is a failed Include, or when too many elements were
// met. A failed Include further down only loses its own content, because LoadElement doesn't pass
// on the results of children. Records made before a failure stay in the lists.
bool LayerLayout::Load(const XmlNode& root) {
  elementCount_ = 0;
  const bool loaded = LoadElement(root, nullptr);
  includes_.clear();  // the parsed files are only needed while the records are made
  return loaded && elementCount_ <= kMaxElements;
}

// What reading one element gives: the record that becomes the parent of its children (null
// keeps the element's own parent), a wrapper dropped after the children, and false only for an
// Include that failed.
struct LayerLayout::ElementRead {
  // The default is the most common answer: no new parent, nothing to drop, read successfully. The
  // children then belong to the parent of the element itself.
  ElementRead() = default;
  explicit ElementRead(LayoutItem* newParent) : parent(newParent) {}
  ElementRead(LayoutItem* newParent, std::unique_ptr<LayoutItem> record, bool read = true)
      : parent(newParent), temporary(std::move(record)), ok(read) {}

  LayoutItem* parent = nullptr;
  std::unique_ptr<LayoutItem> temporary;
  bool ok = true;
};

// One reader per element name. Inside an AnimationEffect every name from "Sound" on is the
// effect's content instead (so a Text there is ignored); the names before it keep their meaning.
struct LayerLayout::ElementReader {
  const char* name;
  bool outsideEffectsOnly;
  ElementRead (*read)(LayerLayout& layout, const XmlNode& node, LayoutItem* parent);
};

// Searches the table from top to bottom and returns the first entry whose name matches without
// regard to case, or null. The result points into a static table and stays valid for the life of
// the process.
const LayerLayout::ElementReader* LayerLayout::FindElementReader(const char* name) {
  using L = LayerLayout;
  using N = const XmlNode&;
  using P = LayoutItem*;
  // The lambdas capture nothing and so convert to plain function pointers; the layout is handed in
  // as l. Where a loader's result is not needed, the comma runs it, drops what it returns and
  // answers with an empty ElementRead.
  static const ElementReader kReaders[] = {
      {"Layer", false, [](L& l, N n, P) { return l.LoadLayer(n), ElementRead{}; }},
      {"Include", false,
       [](L& l, N n, P p) {
         // The Include itself makes no record, so the parent stays null. The third value carries
         // the failure, and LoadElement then returns before reading the Include's own children.
         return ElementRead{nullptr, {}, l.LoadInclude(n, p)};
       }},
      {"Group", false, [](L& l, N n, P p) { return ElementRead{l.LoadGroup(n, p)}; }},
      {"Constant", false,
       [](L& l, N n, P) {
         // The wrapper has no owner in the layout. It travels in the temporary field, serves as
         // parent of the Item elements and is destroyed when LoadElement returns.
         return ElementRead{nullptr, l.LoadConstant(n)};
       }},
      {"Item", false, [](L& l, N n, P p) { return l.LoadArrayItem(n, p), ElementRead{}; }},
      {"String", false, [](L& l, N n, P) { return l.LoadString(n), ElementRead{}; }},
      {"StringArray", false,
       [](L& l, N n, P) {
         return ElementRead{nullptr, l.LoadStringArray(n)};
       }},
      {"StringItem", false, [](L& l, N n, P p) { return l.LoadStringItem(n, p), ElementRead{}; }},
      {"Image", false, [](L& l, N n, P p) { return l.LoadImage(n, p), ElementRead{}; }},
      {"PackedImage", false,
       [](L& l, N n, P) {
         return ElementRead{nullptr, l.LoadPackedImage(n)};
       }},
      {"ImageItem", false, [](L& l, N n, P p) { return l.LoadImagePiece(n, p), ElementRead{}; }},
      {"AnimationSimple", false, [](L& l, N n, P) { return l.LoadAnimation(n, 1), ElementRead{}; }},
      {"AnimationReverse", false,
       [](L& l, N n, P) { return l.LoadAnimation(n, 2), ElementRead{}; }},
      {"AnimationOscillate", false,
       [](L& l, N n, P) { return l.LoadAnimation(n, 3), ElementRead{}; }},
      {"AnimationEffect", false,
       [](L& l, N n, P) { return ElementRead{l.LoadAnimationEffect(n)}; }},
      {"Sound", true, [](L& l, N n, P) { return l.LoadSound(n, false), ElementRead{}; }},
      {"Music", true, [](L& l, N n, P) { return l.LoadSound(n, true), ElementRead{}; }},
      {"Font", true, [](L& l, N n, P) { return l.LoadFont(n), ElementRead{}; }},
      {"Text", true, [](L& l, N n, P p) { return l.LoadText(n, p), ElementRead{}; }},
      {"Button", true, [](L& l, N n, P) { return ElementRead{l.LoadButton(n)}; }},
      {"PopupHelp", true, [](L& l, N n, P p) { return l.LoadPopupHelp(n, p), ElementRead{}; }},
      {"CheckBox", true, [](L& l, N n, P) { return l.LoadCheckBox(n), ElementRead{}; }},
      {"RadioButtonGroup", true,
       [](L& l, N n, P) { return ElementRead{l.LoadRadioButtonGroup(n)}; }},
      {"RadioButton", true, [](L& l, N n, P p) { return l.LoadRadioButton(n, p), ElementRead{}; }},
      {"Slider", true, [](L& l, N n, P) { return l.LoadSlider(n), ElementRead{}; }},
      {"ListBox", true, [](L& l, N n, P) { return l.LoadListBox(n), ElementRead{}; }},
      {"TextEntry", true, [](L& l, N n, P) { return l.LoadTextEntry(n), ElementRead{}; }},
      {"ParticleEngine", true, [](L& l, N n, P) { return ElementRead{l.LoadParticleEngine(n)}; }},
      {"ParticleEmitter", true,
       [](L& l, N n, P p) { return ElementRead{l.LoadParticleEmitter(n, p)}; }},
  };
  for (const ElementReader& reader : kReaders) {
    if (Is(name, reader.name)) return &reader;
  }
  return nullptr;
}

// Reads one element, settles which record its children belong to, and then walks the children in
// document order. The counter is shared with included files, since LoadInclude comes back here for
// their content.
bool LayerLayout::LoadElement(const XmlNode& node, LayoutItem* parent) {
  // Past the limit nothing more is read; the load as a whole fails.
  if (++elementCount_ > kMaxElements) return true;
  const char* name = node.GetName();
  ElementRead read;
  // The parent here is the nearest record, not the nearest element. An unknown element between an
  // effect and its content therefore changes nothing: its children still see the effect.
  auto* effect = As<AnimationEffectLayoutItem>(parent, kAnimationEffectItem);
  auto* emitter = As<ParticleEmitterLayoutItem>(parent, kParticleEmitterItem);

  // A nameless node is the top of an included file with several elements: only its children.
  if (name != nullptr) {
    const ElementReader* reader = FindElementReader(name);
    // Within an effect, a Sound or Text entry is found but passed over, so the name goes on to the
    // effect's content reader. An emitter's children arrive in the last branch only if the table
    // has no reader for their name; an Image there is read as an ordinary image.
    if (reader != nullptr && !(reader->outsideEffectsOnly && effect != nullptr)) {
      read = reader->read(*this, node, parent);
      if (!read.ok) return false;
    } else if (effect != nullptr) {
      LoadAnimationEffectContent(node, effect);
    } else if (emitter != nullptr) {
      LoadEmitterChild(node, emitter);
    }
  }
  // Any other name is ignored, but what it holds is still read.

  if (read.temporary != nullptr) read.parent = read.temporary.get();
  // For a wrapper this pointer leads into read.temporary, so read has to outlive the loop over the
  // children below.
  LayoutItem* childParent = read.parent != nullptr ? read.parent : parent;
  // Bounds the recursion and with it the stack. Deeper children are left out without making the
  // load fail, unlike the element limit. The root of an included file runs at the depth of its
  // Include element, which is why nesting of includes has a limit of its own.
  if (elementDepth_ >= kMaxElementDepth) return true;
  ++elementDepth_;
  for (int i = 0; i < node.ChildCount(); ++i) LoadElement(node.GetChild(i), childParent);
  --elementDepth_;
  return true;
}

// The base is the folder of the enclosing group when an image has one; all other callers pass
// null.
String LayerLayout::ResolveSrc(const XmlNode& node, const char* attribute, const char* base) const {
  String path;
  ResolvePath(this, &path, node.GetAttribute(attribute), base);
  return path;
}

// The layout borrows the font from the manager. Null comes back when there is no manager or it has
// no such font: LoadText then drops its element, while the buttons, boxes and effects store the
// null.
Font* LayerLayout::FindFont(const XmlNode& node) const {
  ResourceManager* manager = ResourceManager::Current();
  return manager != nullptr ? manager->GetFont(node.GetAttribute("FontID")) : nullptr;
}

// Position and PaintFirst overwrite the layout's values, but the folder is extended. One leading
// separator is dropped and a trailing one added: with folder_ at "Data\", a Path of "\Img\Menu"
// gives "Data\Img\Menu\". A second Layer element, for instance in an included file, appends to
// that again.
LayoutItem* LayerLayout::LoadLayer(const XmlNode& node) {
  ReadNumber(&x_, node, "x");
  ReadNumber(&y_, node, "y");
  ReadBoolAttribute(&paintFirst_, node, "PaintFirst");
  const char* path = node.GetAttribute("Path");
  if (path != nullptr) {
    if (path[0] == '\\' || path[0] == '/') ++path;
    // A Path that is empty or a lone separator leaves the folder as it is. This also makes sure
    // that folder_ has a last character to look at below.
    if (path[0] != '\0') {
      folder_ += path;
      char last = folder_[folder_.GetLength() - 1];
      if (last != '\\' && last != '/') folder_ += '\\';
    }
  }
  return nullptr;
}

// Reads the elements of another file as if they stood in place of the Include, under the same
// parent. It fails when there is no manager, when the path leaves the data root, when the file
// can't be read or parsed, or when the includes form a loop.
bool LayerLayout::LoadInclude(const XmlNode& node, LayoutItem* parent) {
  ResourceManager* manager = ResourceManager::Current();
  if (manager == nullptr) return false;
  String path = ResolveSrc(node, "Src", nullptr);
  std::string key;
  // The key has one spelling per path, with upper-case letters and without "." or "..". Without
  // it, "a.xml" and "Sub\..\A.XML" would pass for different files and a loop could go unnoticed
  // until the depth limit.
  if (!MakeDataKey(path.CStr(), &key)) return false;
  // A file that includes itself through any chain, or includes nested too deep, fails.
  if (static_cast<int>(includeStack_.size()) >= kMaxIncludeDepth || key == sourceKey_ ||
      std::find(includeStack_.begin(), includeStack_.end(), key) != includeStack_.end()) {
    return false;
  }
  // Each file is read and parsed once per load, and later Includes of it walk the same tree again.
  // A failure is kept as well: the entry stays unparsed, so the next Include of that file fails
  // without another read.
  auto [cached, added] = includes_.try_emplace(key);
  ParsedInclude& include = cached->second;
  if (added) {
    unsigned size = 0;
    // The entry takes over the buffer that ReadFile returns and keeps it together with the parsed
    // tree until Load clears the map.
    include.data.reset(manager->ReadFile(path.CStr(), &size));
    if (include.data != nullptr) {
      XmlParseResult result;
      XmlNode parsed = ParseXml(reinterpret_cast<const char*>(include.data.get()), size, &result);
      include.root = parsed;
      include.parsed = result.errorCode == kXmlOk;
    }
  }
  if (!include.parsed) return false;
  // The stack holds only the files being walked at this moment. The same file may therefore be
  // included twice side by side, and only a file that is still open counts as a loop.
  includeStack_.push_back(key);
  // The root is passed by reference while nested Includes may add entries to includes_, so that
  // container must not move its elements on insertion. The standard maps keep them in place; a
  // vector would not.
  LoadElement(include.root, parent);
  includeStack_.pop_back();
  return true;
}

// Builds the group's record and returns it, so that images and texts directly below can refer to
// it. The layout owns the record through groups_; moving the unique_ptr leaves the record at its
// address, so the returned pointer stays good.
LayoutItem* LayerLayout::LoadGroup(const XmlNode& node, LayoutItem* parent) {
  auto group = std::make_unique<GroupLayoutItem>();
  group->id = LookupId(node, "ID");
  int x = 0, y = 0, xPivot = 0, yPivot = 0, alpha = 255;
  float xScale = 1.0f, yScale = 1.0f, rotate = 0.0f;
  ReadNumber(&x, node, "x");
  ReadNumber(&y, node, "y");
  ReadNumber(&xPivot, node, "xPivot");
  ReadNumber(&yPivot, node, "yPivot");
  ReadFloatAttribute(&xScale, node, "xScale");
  ReadFloatAttribute(&yScale, node, "yScale");
  ReadFloatAttribute(&rotate, node, "Rotate");
  ReadNumber(&alpha, node, "Alpha");
  ReadBoolAttribute(&group->visible, node, "Visible");
  group->SetAlpha(alpha);
  // The pivot matters only when something is scaled or turned. Otherwise the shifts by minus and
  // plus the pivot cancel out, and the group is just moved to x, y.
  if (xScale != 1.0f || yScale != 1.0f || rotate != 0.0f) {
    group->transform.Translate(static_cast<float>(-xPivot), static_cast<float>(-yPivot));
    if (xScale != 1.0f || yScale != 1.0f) group->transform.Scale(xScale, yScale);
    if (rotate != 0.0f) group->transform.Rotate(rotate);
    group->transform.Translate(static_cast<float>(xPivot), static_cast<float>(yPivot));
  }
  group->transform.Translate(static_cast<float>(x), static_cast<float>(y));
  group->path = ResolveSrc(node, "Path", nullptr);
  // The test for an empty path must come first, as the length less one would otherwise index
  // before the first character.
  if (group->path.IsEmpty() || (group->path[group->path.GetLength() - 1] != '\\' &&
                                group->path[group->path.GetLength() - 1] != '/')) {
    group->path += '\\';
  }
  // Has to follow the last change to visibility, alpha and transform, or Restore would bring back
  // half-read values.
  group->Save();
  groups_.push_back(std::move(group));
  return groups_.back().get();
}

// Takes ownership of the value and deletes whatever was stored under the id before. Pointers to
// that earlier value are dead from then on, which is why the item readers check the table before
// they use theirs.
void LayerLayout::SetValue(int id, LayoutValue* value) {
  values_[id].reset(value);
}

// Single values are stored complete and return null. The array types store an empty array first
// and return a wrapper through which the child Items fill it. These numbers are kept as written,
// without the limits that apply to drawables and widgets.
std::unique_ptr<LayoutItem> LayerLayout::LoadConstant(const XmlNode& node) {
  int id = LookupId(node, "ID");
  if (id == -1) return nullptr;
  const char* type = node.GetAttribute("Type");
  LayoutValue* value = nullptr;
  if (Is(type, "INT")) {
    int number = 0;
    ReadIntAttribute(&number, node, "Value");
    SetValue(id, LayoutValue::MakeInt(number));
    return nullptr;
  }
  if (Is(type, "RECT")) {
    Rect rect;
    ReadIntAttribute(&rect.left, node, "Left");
    ReadIntAttribute(&rect.top, node, "Top");
    ReadIntAttribute(&rect.right, node, "Right");
    ReadIntAttribute(&rect.bottom, node, "Bottom");
    SetValue(id, LayoutValue::MakeRect(rect));
    return nullptr;
  }
  if (Is(type, "POINT")) {
    IntPoint point;
    ReadIntAttribute(&point.x, node, "x");
    ReadIntAttribute(&point.y, node, "y");
    SetValue(id, LayoutValue::MakePoint(point));
    return nullptr;
  }
  if (Is(type, "INT_ARRAY"))
    value = new IntArrayValue();
  else if (Is(type, "RECT_ARRAY"))
    value = new RectArrayValue();
  else if (Is(type, "POINT_ARRAY"))
    value = new PointArrayValue();
  // An unknown Type stores nothing, and an earlier value under the same id is left alone.
  if (value == nullptr) return nullptr;
  // The table owns the array from here on; the wrapper made below only borrows it.
  SetValue(id, value);
  auto wrapper = std::make_unique<ArrayLayoutItem>();
  wrapper->id = id;
  wrapper->value = value;
  return wrapper;
}

// Adds one entry to the array of the enclosing Constant. An Item whose attributes are missing
// still adds one, so the positions of the later items don't shift.
void LayerLayout::LoadArrayItem(const XmlNode& node, LayoutItem* parent) {
  auto* wrapper = As<ArrayLayoutItem>(parent, kArrayItem);
  if (wrapper == nullptr) return;
  // A nested element may have replaced the value under the same id meanwhile.
  auto found = values_.find(wrapper->id);
  // The pointers are compared before the value is touched, because the wrapper's may refer to a
  // deleted object.
  if (found == values_.end() || found->second.get() != wrapper->value) return;
  // The same wrapper type serves string arrays too, so an Item below a StringArray reaches the
  // default branch and is ignored.
  switch (wrapper->value->GetTag()) {
    case LayoutValue::kIntArray: {
      int number = 0;
      ReadIntAttribute(&number, node, "Value");
      static_cast<IntArrayValue*>(wrapper->value)->items.push_back(number);
      break;
    }
    case LayoutValue::kRectArray: {
      Rect rect;
      ReadIntAttribute(&rect.left, node, "Left");
      ReadIntAttribute(&rect.top, node, "Top");
      ReadIntAttribute(&rect.right, node, "Right");
      ReadIntAttribute(&rect.bottom, node, "Bottom");
      static_cast<RectArrayValue*>(wrapper->value)->items.push_back(rect);
      break;
    }
    case LayoutValue::kPointArray: {
      IntPoint point;
      ReadIntAttribute(&point.x, node, "x");
      ReadIntAttribute(&point.y, node, "y");
      static_cast<PointArrayValue*>(wrapper->value)->items.push_back(point);
      break;
    }
    default:
      break;
  }
}

void LayerLayout::LoadString(const XmlNode& node) {
  int id = LookupId(node, "ID");
  if (id != -1) SetValue(id, LayoutValue::MakeString(node.GetAttribute("Display")));
}

// Works as the arrays in LoadConstant do: the table owns the array, and the temporary wrapper
// leads the StringItem children to it.
std::unique_ptr<LayoutItem> LayerLayout::LoadStringArray(const XmlNode& node) {
  int id = LookupId(node, "ID");
  if (id == -1) return nullptr;
  auto* value = new StringArrayValue();
  SetValue(id, value);
  auto wrapper = std::make_unique<ArrayLayoutItem>();
  wrapper->id = id;
  wrapper->value = value;
  return wrapper;
}

void LayerLayout::LoadStringItem(const XmlNode& node, LayoutItem* parent) {
  auto* wrapper = As<ArrayLayoutItem>(parent, kArrayItem);
  if (wrapper == nullptr) return;
  // A nested element may have replaced (and freed) the value under the same id meanwhile: only
  // a value still in the table may be looked at.
  auto found = values_.find(wrapper->id);
  if (found == values_.end() || found->second.get() != wrapper->value) return;
  // The counterpart of the default branch in LoadArrayItem: a StringItem below an integer,
  // rectangle or point array is ignored, and the cast below is valid.
  if (wrapper->value->GetTag() != LayoutValue::kStringArray) return;
  static_cast<StringArrayValue*>(wrapper->value)
      ->items.push_back(String(node.GetAttribute("Display")));
}

// Gives the image id for an element, or -1 when it names no image. Images and animations pass
// idNamesImage as true, so ID is the image's own name. For buttons and sliders ID names the
// control, so the image is loaded without a name, and without a Src the result is -1.
int LayerLayout::LoadImageAttributes(const XmlNode& node, GroupLayoutItem* group, bool idNamesImage,
                                     int delayLoad) {
  const char* src = node.GetAttribute("Src");
  const char* idName = idNamesImage ? node.GetAttribute("ID") : nullptr;
  int id;
  if (src != nullptr) {
    String path = ResolveSrc(node, "Src", group != nullptr ? group->path.CStr() : nullptr);
    int colourKey = ReadColorAttribute(node.GetAttribute("TransparentColor"));
    bool loadAlpha = IsAttributeTrue(node, "LoadAlpha");
    ResourceManager* manager = ResourceManager::Current();
    // The manager is told only that loading is delayed. Whether that is automatic or manual is
    // kept in delayLoad_ below.
    id = manager != nullptr
             ? manager->LoadImage(path.CStr(), idName, loadAlpha, colourKey, delayLoad != 0)
             : IdWithoutManager(idName);
  } else {
    // Without a file the name refers to an image registered by other means.
    id = IdRegistry::Lookup(idName);
  }
  // Images loaded at once get no entry here. If several elements give the same id a delay, the
  // last one counts.
  if (id != -1 && delayLoad != kLoadNow) delayLoad_[id] = delayLoad;
  return id;
}

// Reads a second image of one element through prefixed attributes: "Up" leads to UpSrc,
// UpTransparentColor and UpLoadAlpha. It is loaded at once and without a name. A missing source
// gives -1.
int LayerLayout::LoadExtraImage(const XmlNode& node, const char* prefix) {
  std::string name(prefix);
  const char* src = node.GetAttribute((name + "Src").c_str());
  if (src == nullptr) return -1;
  String path = ResolveSrc(node, (name + "Src").c_str(), nullptr);
  int colourKey = ReadColorAttribute(node.GetAttribute((name + "TransparentColor").c_str()));
  bool loadAlpha = IsAttributeTrue(node, (name + "LoadAlpha").c_str());
  ResourceManager* manager = ResourceManager::Current();
  return manager != nullptr ? manager->LoadImage(path.CStr(), nullptr, loadAlpha, colourKey, false)
                            : IdWithoutManager(nullptr);
}

// Reads what images and texts have in common. The result tells whether both x and y were given,
// and each caller decides what that means: LoadImage drops the record, LoadText keeps it.
bool LayerLayout::ReadVisualAttributes(VisualLayoutItem* record, const XmlNode& node, bool readId,
                                       LayoutItem* parent) {
  bool hasX = ReadNumber(&record->x, node, "x");
  bool hasY = ReadNumber(&record->y, node, "y");
  ReadFloatAttribute(&record->xScale, node, "xScale");
  ReadFloatAttribute(&record->yScale, node, "yScale");
  ReadFloatAttribute(&record->rotation, node, "Rotate");
  if (ReadNumber(&record->alpha, node, "Alpha")) {
    record->alpha = ClampInt(record->alpha, 0, 255);
  }
  bool complete = hasX && hasY;
  // Without a full position the record starts hidden, but an explicit Visible attribute, read
  // afterwards, overrides that. Swapping the two lines would lose the attribute.
  record->visible = complete;
  ReadBoolAttribute(&record->visible, node, "Visible");
  if (readId) record->id = LookupId(node, "ID");
  // Only a group that is the direct parent record counts; under any other record the pointer is
  // null.
  record->group = As<GroupLayoutItem>(parent, kGroupItem);
  return complete;
}

void LayerLayout::LoadImage(const XmlNode& node, LayoutItem* parent) {
  auto* group = As<GroupLayoutItem>(parent, kGroupItem);
  int delay = ParseDelayLoad(node.GetAttribute("DelayLoad"));
  int imageId = LoadImageAttributes(node, group, true, delay);
  if (imageId == -1) return;
  auto item = std::make_unique<ImageLayoutItem>();
  item->id = imageId;
  // An Image without both coordinates is a pure resource declaration: by now the image is loaded
  // or its name registered, and only the record for painting is dropped, even if Visible is set.
  if (!ReadVisualAttributes(item.get(), node, false, parent)) return;
  paint_.push_back(std::move(item));
}

// The sheet's record only carries the image id to the ImageItem children and goes away after them.
// What remains are their entries in imageRects_.
std::unique_ptr<LayoutItem> LayerLayout::LoadPackedImage(const XmlNode& node) {
  int delay = ParseDelayLoad(node.GetAttribute("DelayLoad"));
  int imageId = LoadImageAttributes(node, nullptr, true, delay);
  if (imageId == -1) return nullptr;
  auto sheet = std::make_unique<PackedImageLayoutItem>();
  sheet->id = imageId;
  return sheet;
}

// Names a rectangle of the enclosing sheet. The entry stores the sheet's image id rather than a
// pointer, as the sheet's record is temporary. A later piece with the same id replaces the earlier
// one.
void LayerLayout::LoadImagePiece(const XmlNode& node, LayoutItem* parent) {
  auto* sheet = As<PackedImageLayoutItem>(parent, kPackedImageItem);
  int id = LookupId(node, "ID");
  if (sheet == nullptr || id == -1) return;
  PackedImageRect piece;
  piece.imageId = sheet->id;
  ReadIntAttribute(&piece.rect.left, node, "Left");
  ReadIntAttribute(&piece.rect.top, node, "Top");
  ReadIntAttribute(&piece.rect.right, node, "Right");
  ReadIntAttribute(&piece.rect.bottom, node, "Bottom");
  imageRects_[id] = piece;
}

// The three animation elements share this reader and differ only in mode: 1 for AnimationSimple, 2
// for AnimationReverse and 3 for AnimationOscillate.
void LayerLayout::LoadAnimation(const XmlNode& node, int mode) {
  int imageId = LoadImageAttributes(node, nullptr, true, kLoadNow);
  if (imageId == -1) return;
  auto a = std::make_unique<AnimationLayoutItem>();
  a->id = imageId;
  a->mode = mode;
  ReadNumber(&a->x, node, "x");
  ReadNumber(&a->y, node, "y");
  // Pairs each whole-number attribute with its field, so that one loop reads and bounds them all.
  // The flag picks the limit: tile numbers stop at 1024, while the loop counts are bounded like
  // pixels and times at 1048576.
  struct IntField {
    const char* name;
    int* field;
    bool count;  // a number of tiles rather than pixels or milliseconds
  } ints[] = {
      {"TileCount", &a->tileCount, true},
      {"TileColumns", &a->tileColumns, true},
      {"TimingPerFrameMS", &a->timingPerFrameMs, false},
      {"StartTile", &a->startTile, true},
      {"Loops", &a->loops, false},
      {"DelayMS", &a->delayMs, false},
      {"MidDelayMS", &a->midDelayMs, false},
      {"RandomStartDelayMS", &a->randomStartDelayMs, false},
      {"RandomEndDelayMS", &a->randomEndDelayMs, false},
      {"RandomStartLoops", &a->randomStartLoops, false},
      {"RandomEndLoops", &a->randomEndLoops, false},
      {"CenterTile", &a->centerTile, true},
      {"LeftStartOffset", &a->leftStartOffset, true},
      {"RightStartOffset", &a->rightStartOffset, true},
      {"OscillateChangeDelayMS", &a->oscillateChangeDelayMs, false},
      {"ClipLeft", &a->clip.left, false},
      {"ClipTop", &a->clip.top, false},
      {"ClipRight", &a->clip.right, false},
      {"ClipBottom", &a->clip.bottom, false},
      {"MoveLeft", &a->move.left, false},
      {"MoveTop", &a->move.top, false},
      {"MoveRight", &a->move.right, false},
      {"MoveBottom", &a->move.bottom, false},
      {"TimingPerMoveMS", &a->timingPerMoveMs, false},
  };
  for (const IntField& f : ints) {
    ReadBoundedInt(f.field, node, f.name, f.count ? kMaxLayoutCount : kMaxLayoutNumber);
  }
  ReadFloatAttribute(&a->xPerFrame, node, "xPerFrame");
  ReadFloatAttribute(&a->yPerFrame, node, "yPerFrame");
  ParseMoveDirection(node.GetAttribute("xMoveDirection"), &a->xMoveDirection);
  ParseMoveDirection(node.GetAttribute("yMoveDirection"), &a->yMoveDirection);
  a->xLimitAction =
      ParseLimitAction(node.GetAttribute("xLimitAction"), IsAttributeTrue(node, "xLimitFlip"));
  a->yLimitAction =
      ParseLimitAction(node.GetAttribute("yLimitAction"), IsAttributeTrue(node, "yLimitFlip"));
  ReadBoolAttribute(&a->movePopup, node, "MovePopup");
  // Frame counts and periods divide later: a zero from a file must not reach them.
  a->tileCount = std::max(a->tileCount, 1);
  // Only zero is replaced; a negative column count from the file is left as it is.
  if (a->tileColumns == 0) a->tileColumns = -1;
  a->timingPerFrameMs = std::max(a->timingPerFrameMs, 1);
  a->timingPerMoveMs = std::max(a->timingPerMoveMs, 1);
  // The tile count must be raised to at least 1 before this, so that the upper bound isn't below
  // zero. With 8 tiles a StartTile of 12 becomes 7; with a TileCount of 0 there is one tile, and
  // 12 becomes 0.
  a->startTile = ClampInt(a->startTile, -1, a->tileCount - 1);  // -1: a random tile
  a->centerTile = ClampInt(a->centerTile, 0, a->tileCount - 1);
  widgets_.push_back(std::move(a));
}

// Returns the effect as the parent for its content. Without an ID no effect exists, and the
// children are read under the outer parent: a Text in there then becomes an ordinary text.
LayoutItem* LayerLayout::LoadAnimationEffect(const XmlNode& node) {
  int id = LookupId(node, "ID");
  if (id == -1) return nullptr;
  auto effect = std::make_unique<AnimationEffectLayoutItem>();
  effect->id = id;
  ReadNumber(&effect->x, node, "x");
  ReadNumber(&effect->y, node, "y");
  ReadNumber(&effect->startDelayMs, node, "StartDelayMS");
  effect->align = ParseAlign(node.GetAttribute("Align"));
  ReadBoolAttribute(&effect->alignLocked, node, "AlignLocked");
  widgets_.push_back(std::move(effect));
  return widgets_.back().get();
}

// An effect shows one kind of content. If several content elements follow each other, the last
// decides contentKind, while fields set by the earlier ones keep their values.
void LayerLayout::LoadAnimationEffectContent(const XmlNode& node,
                                             AnimationEffectLayoutItem* effect) {
  const char* name = node.GetName();
  if (Is(name, "ImageEffect")) {
    effect->contentKind = AnimationEffectLayoutItem::kImageContent;
    effect->imageId = LoadImageAttributes(node, nullptr, true, kLoadNow);
  } else if (Is(name, "TextEffect")) {
    effect->contentKind = AnimationEffectLayoutItem::kTextContent;
    effect->font = FindFont(node);
    ReadNumber(&effect->lineHeight, node, "LineHeight");
    effect->display = node.GetAttribute("Display");
  } else if (Is(name, "NumberTextEffect")) {
    effect->contentKind = AnimationEffectLayoutItem::kNumberContent;
    effect->font = FindFont(node);
    ReadIntAttribute(&effect->number, node, "Display");
  }
  // SequenceItem and any other name change nothing.
}

// Sounds and music leave no record in the layout; they go straight to the manager under their ID.
// Without a manager the element is skipped and the load goes on.
void LayerLayout::LoadSound(const XmlNode& node, bool music) {
  ResourceManager* manager = ResourceManager::Current();
  if (manager == nullptr) return;
  String path = ResolveSrc(node, "Src", nullptr);
  bool loop = IsAttributeTrue(node, "Loop");
  const char* id = node.GetAttribute("ID");
  if (music) {
    manager->LoadMusic(path.CStr(), loop, id);
  } else {
    manager->LoadSound(path.CStr(), loop, id);
  }
}

// Fonts are looked up while the walk is under way, so a Font element has to stand before the
// elements that name it by FontID, unless the manager already has that font.
void LayerLayout::LoadFont(const XmlNode& node) {
  ResourceManager* manager = ResourceManager::Current();
  if (manager == nullptr) return;
  String image = ResolveSrc(node, "SrcImage", nullptr);
  String data = ResolveSrc(node, "SrcData", nullptr);
  manager->LoadFont(image.CStr(), data.CStr(), IsAttributeTrue(node, "LoadAlpha"),
                    ReadColorAttribute(node.GetAttribute("TransparentColor")),
                    node.GetAttribute("ID"));
}

// A text whose font can't be found is dropped. One without x and y is kept, in contrast to an
// image, and is hidden unless Visible says otherwise.
void LayerLayout::LoadText(const XmlNode& node, LayoutItem* parent) {
  Font* font = FindFont(node);
  if (font == nullptr) return;
  auto text = std::make_unique<TextLayoutItem>();
  text->font = font;
  text->fontId = LookupId(node, "FontID");
  text->display = node.GetAttribute("Display");
  text->align = ParseAlign(node.GetAttribute("Align"));
  ReadNumber(&text->lineHeight, node, "LineHeight");
  ReadNumber(&text->maxWidth, node, "MaxWidth");
  ReadNumber(&text->maxHeight, node, "MaxHeight");
  ReadVisualAttributes(text.get(), node, true, parent);
  paint_.push_back(std::move(text));
}

// Fills what buttons, check boxes and radio buttons share. Here id is the image and controlId the
// name given by ID. False means that there is no image to show; the callers then discard the
// record before it gets into any list.
bool LayerLayout::ReadButtonAttributes(ControlLayoutItem* record, const XmlNode& node) {
  if (node.GetAttribute("Src") == nullptr) return false;
  record->id = LoadImageAttributes(node, nullptr, false, kLoadNow);
  if (record->id == -1) return false;
  ReadNumber(&record->x, node, "x");
  ReadNumber(&record->y, node, "y");
  record->controlId = LookupId(node, "ID");
  ReadCount(&record->states, node, "States");
  record->states = std::max(record->states, 1);  // the strip is divided by it
  record->display = node.GetAttribute("Display");
  record->font = FindFont(node);
  ReadNumber(&record->xTextPos, node, "xTextPos");
  ReadNumber(&record->yTextPos, node, "yTextPos");
  ReadNumber(&record->disabledAlpha, node, "DisabledAlpha");
  ParseImageDirection(node.GetAttribute("ImageDirection"), &record->imageDirection);
  ReadNumber(&record->hitArea, node, "HitArea");
  return true;
}

// The button becomes the parent of its children so that a PopupHelp can find it. If it is dropped
// for want of an image, its PopupHelp finds no button and is ignored too.
LayoutItem* LayerLayout::LoadButton(const XmlNode& node) {
  auto button = std::make_unique<ButtonLayoutItem>();
  if (!ReadButtonAttributes(button.get(), node)) return nullptr;
  ReadNumber(&button->xTextOffset, node, "xTextOffset");
  ReadNumber(&button->yTextOffset, node, "yTextOffset");
  ReadNumber(&button->lineHeight, node, "LineHeight");
  ReadFloatAttribute(&button->textRotationDeg, node, "TextRotationDeg");
  widgets_.push_back(std::move(button));
  return widgets_.back().get();
}

// The tooltip has no record of its own but is written into the enclosing button. Without an image
// of its own it is ignored, and the button's tooltip stays as it was.
void LayerLayout::LoadPopupHelp(const XmlNode& node, LayoutItem* parent) {
  auto* button = As<ButtonLayoutItem>(parent, kButtonItem);
  if (button == nullptr) return;
  int imageId = LoadImageAttributes(node, nullptr, false, kLoadNow);
  if (imageId == -1) return;
  ButtonTooltip& tip = button->tooltip;
  tip.imageId = imageId;
  ReadNumber(&tip.x, node, "x");
  ReadNumber(&tip.y, node, "y");
  ReadNumber(&tip.textX, node, "xTextPos");
  ReadNumber(&tip.textY, node, "yTextPos");
  tip.display = node.GetAttribute("Display");
  tip.font = FindFont(node);
}

void LayerLayout::LoadCheckBox(const XmlNode& node) {
  auto box = std::make_unique<CheckBoxLayoutItem>();
  if (ReadButtonAttributes(box.get(), node)) widgets_.push_back(std::move(box));
}

LayoutItem* LayerLayout::LoadRadioButtonGroup(const XmlNode& node) {
  auto group = std::make_unique<RadioButtonGroupLayoutItem>();
  group->id = LookupId(node, "ID");
  // The map only refers to the record, which radioRecords_ owns. A later group with the same id
  // takes over the map entry, while the earlier record lives on for the buttons that point to it.
  radios_[group->id] = group.get();
  radioRecords_.push_back(std::move(group));
  return radioRecords_.back().get();
}

// Radio buttons count only directly below their group's record. They stand in widgets_ next to the
// other widgets and point back to the group, so that record must live as long as they do.
void LayerLayout::LoadRadioButton(const XmlNode& node, LayoutItem* parent) {
  auto* group = As<RadioButtonGroupLayoutItem>(parent, kRadioButtonGroupItem);
  if (group == nullptr) return;
  auto radio = std::make_unique<RadioButtonLayoutItem>();
  if (!ReadButtonAttributes(radio.get(), node)) return;
  radio->group = group;
  widgets_.push_back(std::move(radio));
}

// As with buttons, id is the image and controlId the slider's name. A slider without a Src is
// dropped.
void LayerLayout::LoadSlider(const XmlNode& node) {
  int imageId = LoadImageAttributes(node, nullptr, false, kLoadNow);
  if (imageId == -1) return;
  auto slider = std::make_unique<SliderLayoutItem>();
  slider->id = imageId;
  slider->controlId = LookupId(node, "ID");
  ReadNumber(&slider->x, node, "x");
  ReadNumber(&slider->y, node, "y");
  ReadNumber(&slider->width, node, "Width");
  ParseImageDirection(node.GetAttribute("ImageDirection"), &slider->imageDirection);
  widgets_.push_back(std::move(slider));
}

// Shared by list boxes and text entries. These have no main image, so here id is the control's own
// name, unlike in the button records.
void LayerLayout::ReadBoxAttributes(BoxLayoutItem* record, const XmlNode& node) {
  record->id = LookupId(node, "ID");
  ReadNumber(&record->x, node, "x");
  ReadNumber(&record->y, node, "y");
  ReadNumber(&record->width, node, "Width");
  ReadNumber(&record->height, node, "Height");
  ReadNumber(&record->yTextPos, node, "yTextPos");
  ReadNumber(&record->disabledAlpha, node, "DisabledAlpha");
  record->font = FindFont(node);
  record->selectionColor = ReadColorAttribute(node.GetAttribute("SelectionColor"));
  record->borderDarkColor = ReadColorAttribute(node.GetAttribute("BorderDarkColor"));
  record->borderLightColor = ReadColorAttribute(node.GetAttribute("BorderLightColor"));
  record->borderShadowColor = ReadColorAttribute(node.GetAttribute("BorderShadowColor"));
}

void LayerLayout::LoadListBox(const XmlNode& node) {
  auto list = std::make_unique<ListBoxLayoutItem>();
  ReadBoxAttributes(list.get(), node);
  ReadCount(&list->itemsVisible, node, "ItemsVisible");
  list->itemsVisible = std::max(list->itemsVisible, 1);  // the height is divided by it
  ReadCount(&list->itemsLocked, node, "ItemsLocked");
  ReadNumber(&list->xTextPos, node, "xTextPos");
  // The down arrow is looked for only when the list has an up arrow. The icons below are
  // independent of both.
  if (node.GetAttribute("UpSrc") != nullptr) {
    list->upImageId = LoadExtraImage(node, "Up");
    list->downImageId = LoadExtraImage(node, "Down");
  }
  ReadNumber(&list->upDownMargin, node, "UpDownMargin");
  list->iconsImageId = LoadExtraImage(node, "Icons");
  ReadCount(&list->iconsCount, node, "IconsCount");
  ReadCount(&list->iconsColumns, node, "IconsColumns");
  ParseImageDirection(node.GetAttribute("ImageDirection"), &list->imageDirection);
  widgets_.push_back(std::move(list));
}

void LayerLayout::LoadTextEntry(const XmlNode& node) {
  auto entry = std::make_unique<TextEntryLayoutItem>();
  ReadBoxAttributes(entry.get(), node);
  ReadCount(&entry->maxChars, node, "MaxChars");
  ReadBoolAttribute(&entry->showUnderline, node, "ShowUnderline");
  entry->caretColor = ReadColorAttribute(node.GetAttribute("CaretColor"));
  widgets_.push_back(std::move(entry));
}

// The engine needs an ID, since without one it is dropped, and its emitters with it, as they find
// no engine for a parent. Otherwise it is returned as the owner of its emitters.
LayoutItem* LayerLayout::LoadParticleEngine(const XmlNode& node) {
  int id = LookupId(node, "ID");
  if (id == -1) return nullptr;
  auto engine = std::make_unique<ParticleEngineLayoutItem>();
  engine->id = id;
  ReadNumber(&engine->x, node, "x");
  ReadNumber(&engine->y, node, "y");
  ReadNumber(&engine->engineLifeMs, node, "EngineLifeMS");
  ReadNumber(&engine->fadeOutDurationMs, node, "FadeOutDurationMS");
  widgets_.push_back(std::move(engine));
  return widgets_.back().get();
}

// Reads one emitter into the enclosing engine and returns it as parent, so that the elements
// inside reach LoadEmitterChild.
LayoutItem* LayerLayout::LoadParticleEmitter(const XmlNode& node, LayoutItem* parent) {
  auto* engine = As<ParticleEngineLayoutItem>(parent, kParticleEngineItem);
  if (engine == nullptr) return nullptr;
  auto e = std::make_unique<ParticleEmitterLayoutItem>();
  ReadNumber(&e->x, node, "x");
  ReadNumber(&e->y, node, "y");
  ReadNumber(&e->startDelayMs, node, "StartDelayMS");
  ReadNumber(&e->emitterLifeMs, node, "EmitterLifeMS");
  ReadNumberRange(&e->particleLifeMs.first, &e->particleLifeMs.second, node, "ParticleLifeMS");
  // A second, tighter bound than that of ReadNumber, because these times must fit 16 bits and
  // can't be negative: 60000 becomes 32767 and -5 becomes 0.
  e->startDelayMs = ClampInt(e->startDelayMs, 0, kMaxShortTime);
  e->emitterLifeMs = ClampInt(e->emitterLifeMs, 0, kMaxShortTime);
  e->particleLifeMs.first = ClampInt(e->particleLifeMs.first, 0, kMaxShortTime);
  e->particleLifeMs.second = ClampInt(e->particleLifeMs.second, 0, kMaxShortTime);
  ReadFloatAttribute(&e->emitRate, node, "EmitRate");
  ReadCount(&e->maxParticles, node, "MaxParticles");
  ReadCount(&e->clusterCount, node, "ClusterCount");
  ReadBoolAttribute(&e->offsetRelative, node, "OffsetRelative");
  if (Is(node.GetAttribute("ImageSequence"), "ORDERED")) e->imageSequence = 1;
  ReadCount(&e->imageCount, node, "ImageCount");
  // The general limit for counts isn't enough here: the loop below writes one id per frame into
  // imageIds, so the count must not exceed kMaxFrames.
  e->imageCount = ClampInt(e->imageCount, 0, ParticleEmitterLayoutItem::kMaxFrames);

  // A single image is loaded under its exact file name, with no number added. With a count of 0
  // and a Src, the other branch runs its loop zero times.
  if (e->imageCount == 1) {
    e->imageIds[0] = LoadImageAttributes(node, nullptr, false, kLoadNow);
  } else if (node.GetAttribute("Src") != nullptr) {
    // Frames are numbered before the extension: Spark.png gives Spark0.png, Spark1.png ...
    std::string path = ResolveSrc(node, "Src", nullptr).ToStdString();
    size_t slash = path.find_last_of("\\/");
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder. "Data\v1.2\Spark" has no extension, so
    // dot moves to the end and the frames are "Data\v1.2\Spark0", "Data\v1.2\Spark1" and so on.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
      dot = path.size();
    }
    int colourKey = ReadColorAttribute(node.GetAttribute("TransparentColor"));
    bool loadAlpha = IsAttributeTrue(node, "LoadAlpha");
    ResourceManager* manager = ResourceManager::Current();
    for (int i = 0; i < e->imageCount; ++i) {
      // Cuts the path at the dot and puts the number between: with i at 2, "Spark.png" gives
      // "Spark2.png". When dot equals the length, the second substr is an empty string, which the
      // standard allows.
      std::string frame = path.substr(0, dot) + std::to_string(i) + path.substr(dot);
      e->imageIds[i] = manager != nullptr
                           ? manager->LoadImage(frame.c_str(), nullptr, loadAlpha, colourKey, false)
                           : IdWithoutManager(nullptr);
    }
  }
  // The engine owns the emitter. The pointer returned stays valid when more emitters are added, as
  // only the unique_ptrs move.
  engine->emitters.push_back(std::move(e));
  return engine->emitters.back().get();
}

// Each child element sets one aspect of the emitter, so they combine freely. Attributes that are
// left out keep what the record holds, and a repeated element overwrites the earlier one, except
// for VisualSequence.
void LayerLayout::LoadEmitterChild(const XmlNode& node, ParticleEmitterLayoutItem* e) {
  const char* name = node.GetName();
  // EmitNormal and EmitRing exclude each other: the later one decides the emission. Both write the
  // same acceleration range.
  if (Is(name, "EmitNormal")) {
    e->emission = ParticleEmitterLayoutItem::kEmitNormal;
    ReadNumberRange(&e->xStart.first, &e->xStart.second, node, "xStart");
    ReadNumberRange(&e->yStart.first, &e->yStart.second, node, "yStart");
    ReadFloatRangeAttribute(&e->xVelocity.first, &e->xVelocity.second, node, "xVelocity");
    ReadFloatRangeAttribute(&e->yVelocity.first, &e->yVelocity.second, node, "yVelocity");
    ReadFloatRangeAttribute(&e->acceleration.first, &e->acceleration.second, node, "Acceleration");
  } else if (Is(name, "EmitRing")) {
    e->emission = ParticleEmitterLayoutItem::kEmitRing;
    ReadNumber(&e->xOrigin, node, "xOrigin");
    ReadNumber(&e->yOrigin, node, "yOrigin");
    ReadNumber(&e->radius, node, "Radius");
    ReadFloatAttribute(&e->angle, node, "Angle");
    ReadFloatRangeAttribute(&e->velocity.first, &e->velocity.second, node, "Velocity");
    ReadFloatRangeAttribute(&e->acceleration.first, &e->acceleration.second, node, "Acceleration");
    ReadFloatAttribute(&e->vectorAngle, node, "VectorAngle");
  } else if (Is(name, "VisualStatic")) {
    ReadNumberRange(&e->alpha.first, &e->alpha.second, node, "Alpha");
    ReadFloatRangeAttribute(&e->scale.first, &e->scale.second, node, "Scale");
    ReadFloatRangeAttribute(&e->rotationDeg.first, &e->rotationDeg.second, node, "RotationDeg");
  } else if (Is(name, "VisualSequence")) {
    ParticleVisualKey key;
    ReadFloatAttribute(&key.index, node, "Index");
    ReadNumber(&key.alpha, node, "Alpha");
    ReadFloatAttribute(&key.scale, node, "Scale");
    ReadFloatAttribute(&key.rotationDeg, node, "RotationDeg");
    // Each VisualSequence adds a key in document order; the keys are not sorted by their index
    // here.
    e->visualKeys.push_back(key);
  } else if (Is(name, "VelocityRotation")) {
    e->velocityRotation = true;
    ReadFloatAttribute(&e->rotationOffsetDeg, node, "RotationOffsetDeg");
  } else if (Is(name, "ExternalForce")) {
    // The forces are turned into whole numbers later, so they go through the reader that removes
    // NaN and bounds the size; other fractional values are read as they stand.
    ReadWholeFloat(&e->xForce, node, "xForce");
    ReadWholeFloat(&e->yForce, node, "yForce");
  } else if (Is(name, "PointGravity")) {
    ReadNumber(&e->gravityX, node, "xOrigin");
    ReadNumber(&e->gravityY, node, "yOrigin");
    ReadFloatAttribute(&e->gravityAcceleration, node, "Acceleration");
  } else if (Is(name, "Oscillate")) {
    const char* axis = node.GetAttribute("Axis");
    // Any other axis name leaves the axis as it was, but period and distance are still read.
    if (Is(axis, "X"))
      e->oscillateAxis = 1;
    else if (Is(axis, "Y"))
      e->oscillateAxis = 2;
    ReadNumber(&e->oscillatePeriodMs, node, "PeriodMS");
    // Applied whether or not the attribute was given, so the period is at least 1 ms after any
    // Oscillate element.
    e->oscillatePeriodMs = std::max(e->oscillatePeriodMs, 1);
    ReadNumber(&e->oscillateDistance, node, "Distance");
  }
}
