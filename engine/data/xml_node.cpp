#include "engine/data/xml_node.h"

#include <cstring>

#include "platform/text_encoding.h"

namespace {

// Windows-1252 lower case by byte, built once; names are compared byte by byte.
struct LowerTable {
  LowerTable() {
    for (int i = 0; i < 256; ++i) {
      lower[i] = static_cast<unsigned char>(platform::Cp1252ToLower(static_cast<char>(i)));
    }
  }
  unsigned char lower[256];
};

const LowerTable& Lower() {
  static const LowerTable table;
  return table;
}

// Room for one more entry in an array of the arena. Outside a parse arrays double; the parser
// hands over arrays of exact length.
template <class T>
T* GrowArray(XmlArena* arena, T* items, int32_t count, int32_t* capacity) {
  if (count < *capacity) return items;
  int32_t grown = *capacity < 4 ? 4 : *capacity * 2;
  T* larger = arena->Allocate<T>(static_cast<size_t>(grown));
  if (count > 0)
    std::memcpy(static_cast<void*>(larger), items, sizeof(T) * static_cast<size_t>(count));
  *capacity = grown;
  return larger;
}

}  // namespace

const unsigned char* XmlLowerTable() {
  return Lower().lower;
}

bool XmlNamesEqual(const char* a, size_t aLength, const char* b, size_t bLength) {
  if (aLength != bLength) return false;
  const unsigned char* lower = Lower().lower;
  for (size_t i = 0; i < aLength; ++i) {
    if (a[i] != b[i] &&
        lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) {
      return false;
    }
  }
  return true;
}

namespace {

// Two NUL-terminated names compared as they are walked: most differ in their first byte.
bool SameNames(const char* a, const char* b, const unsigned char* lower) {
  for (;; ++a, ++b) {
    auto ca = static_cast<unsigned char>(*a);
    auto cb = static_cast<unsigned char>(*b);
    if (ca == cb) {
      if (ca == 0) return true;
      continue;
    }
    if (ca == 0 || cb == 0 || lower[ca] != lower[cb]) return false;
  }
}

}  // namespace

bool XmlNamesEqual(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  return SameNames(a, b, Lower().lower);
}

XmlNode& XmlNode::operator=(const XmlNode& other) {
  if (other.data_ == data_) return *this;
  XmlNode copy(other);
  return *this = static_cast<XmlNode&&>(copy);
}

XmlNode& XmlNode::operator=(XmlNode&& other) noexcept {
  if (this == &other) return *this;
  if (data_ != nullptr) Release();
  data_ = other.data_;
  other.data_ = nullptr;
  return *this;
}

void XmlNode::Release() {
  XmlNodeData* data = data_;
  data_ = nullptr;
  XmlArena* arena = data->arena;
  // With no handle left nothing in the document can be reached: no need to walk it.
  if (arena->DropHandle()) {
    arena->Destroy();
    return;
  }
  if (--data->refs == 0) ReleaseRecord(data);
}

void XmlNode::ReleaseRecord(XmlNodeData* record) {
  // A record reaches no references only when it has no parent: a parent holds one until its own
  // release, which clears the link first. A child still held elsewhere survives, parentless.
  for (int32_t i = 0; i < record->childCount; ++i) {
    XmlNodeData* child = record->children[i];
    child->parent = nullptr;
    if (--child->refs == 0) ReleaseRecord(child);
  }
  record->childCount = 0;
}

XmlNode XmlNode::CreateTop() {
  XmlNode top;
  top.data_ = NewRecord(XmlArena::Create(0), nullptr, 0, false);
  top.data_->arena->AddHandle();
  return top;
}

const char* XmlNode::GetAttribute(const char* name) const {
  if (data_ == nullptr || name == nullptr) return nullptr;
  const unsigned char* lower = Lower().lower;
  const XmlAttribute* attributes = data_->attributes;
  const int32_t count = data_->attributeCount;
  // The keys rule out nearly every other name without touching its text.
  const uint32_t key = XmlNameKey(lower, name, std::strlen(name));
  uint64_t filter = data_->attributeFilter;
  if (filter == 0) {
    for (int32_t i = 0; i < count; ++i) filter |= XmlNameKeyBit(attributes[i].nameKey);
    data_->attributeFilter = filter;
  }
  if (!(filter & XmlNameKeyBit(key))) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (attributes[i].nameKey != key) continue;
    // Attribute names hold no zero byte, so their text compares the whole name.
    if (SameNames(attributes[i].name, name, lower)) return attributes[i].value;
  }
  return nullptr;
}

int XmlNode::ElementCount() const {
  if (data_ == nullptr) return 0;
  return data_->childCount + data_->attributeCount + TextCount() + ClearSectionCount();
}

const XmlAttribute* XmlNode::GetAttributeAt(int index) const {
  if (index < 0 || index >= AttributeCount()) return nullptr;
  return &data_->attributes[index];
}

int XmlNode::TextCount() const {
  return data_ == nullptr || data_->extras == nullptr ? 0 : data_->extras->textCount;
}

const char* XmlNode::GetText(int index) const {
  if (index < 0 || index >= TextCount()) return nullptr;
  return data_->extras->texts[index];
}

int XmlNode::ClearSectionCount() const {
  return data_ == nullptr || data_->extras == nullptr ? 0 : data_->extras->clearSectionCount;
}

const XmlClearSection* XmlNode::GetClearSection(int index) const {
  if (index < 0 || index >= ClearSectionCount()) return nullptr;
  return &data_->extras->clearSections[index];
}

XmlNode XmlNode::GetParent() const {
  if (data_ == nullptr || data_->parent == nullptr) return XmlNode();
  return Adopt(data_->parent);
}

XmlNodeExtras* XmlNode::Extras() {
  if (data_->extras == nullptr) {
    data_->extras = data_->arena->Allocate<XmlNodeExtras>(1);
    *data_->extras = XmlNodeExtras{};
  }
  return data_->extras;
}

XmlNode XmlNode::AddChild(const char* name, bool isDeclaration) {
  if (data_ == nullptr || name == nullptr) return XmlNode();
  XmlArena* arena = data_->arena;
  size_t length = std::strlen(name);
  XmlNodeData* child =
      NewRecord(arena, arena->CopyString(name, length), static_cast<uint32_t>(length),
                isDeclaration);  // its one reference is the parent's
  child->parent = data_;
  data_->children = GrowArray(arena, data_->children, data_->childCount, &data_->childCapacity);
  data_->children[data_->childCount++] = child;
  return Adopt(child);
}

XmlAttribute* XmlNode::AddAttribute(const char* name, const char* value) {
  if (data_ == nullptr || name == nullptr) return nullptr;
  XmlArena* arena = data_->arena;
  XmlAttribute attribute{};
  size_t nameLength = std::strlen(name);
  attribute.name = arena->CopyString(name, nameLength);
  attribute.nameKey = XmlNameKey(Lower().lower, attribute.name, nameLength);
  if (value != nullptr) {
    size_t valueLength = std::strlen(value);
    attribute.value = arena->CopyString(value, valueLength);
    attribute.valueLength = static_cast<uint32_t>(valueLength);
  }
  data_->attributes =
      GrowArray(arena, data_->attributes, data_->attributeCount, &data_->attributeCapacity);
  data_->attributes[data_->attributeCount] = attribute;
  // A filter already made takes the new name in; one not made yet is made from all of them.
  if (data_->attributeFilter != 0) data_->attributeFilter |= XmlNameKeyBit(attribute.nameKey);
  return &data_->attributes[data_->attributeCount++];
}

const char* XmlNode::AddText(const char* text) {
  if (data_ == nullptr || text == nullptr) return nullptr;
  XmlNodeExtras* extras = Extras();
  const char* copy = data_->arena->CopyString(text, std::strlen(text));
  extras->texts = GrowArray(data_->arena, extras->texts, extras->textCount, &extras->textCapacity);
  extras->texts[extras->textCount++] = copy;
  return copy;
}

XmlClearSection* XmlNode::AddClearSection(const char* content, const char* opener,
                                          const char* closer) {
  if (data_ == nullptr || content == nullptr) return nullptr;
  XmlNodeExtras* extras = Extras();
  XmlClearSection section{data_->arena->CopyString(content, std::strlen(content)), opener, closer};
  extras->clearSections = GrowArray(data_->arena, extras->clearSections, extras->clearSectionCount,
                                    &extras->clearSectionCapacity);
  extras->clearSections[extras->clearSectionCount] = section;
  return &extras->clearSections[extras->clearSectionCount++];
}
