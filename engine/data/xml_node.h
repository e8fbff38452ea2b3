#pragma once
// One element of a parsed XML document. XmlNode is a handle that shares a reference-counted
// XmlNodeData; copying a handle shares the record. A handle without a record is the empty node,
// which every look-up that finds nothing returns.
//
// Every record of a document, with its arrays and strings, lives in the document's XmlArena. A
// record whose last reference goes releases its children (a child still held elsewhere lives on
// as a parentless tree of its own); the memory itself goes back in one piece once no handle into
// the document is left.
#include <cstddef>
#include <cstdint>

#include "engine/data/xml_arena.h"

class XmlNode;
struct XmlNodeData;

struct XmlAttribute {
  const char* name;      // NUL-terminated
  const char* value;     // NUL-terminated; null for an attribute written without "="
  uint32_t nameKey;      // XmlNameKey of the name: look-ups by name skip most others by it alone
  uint32_t valueLength;  // a character reference may put a zero byte inside the value
};

// A filter for name look-ups: two names equal under XmlNamesEqual have the same key. It holds
// the length (saturated at 2^24 - 1) and the lower-case first byte, so the look-ups readers
// make (mostly for names an element does not have) are decided without reading the names.
inline uint32_t XmlNameKey(const unsigned char* lower, const char* name, size_t length) {
  uint32_t saturated = length < 0xFFFFFFu ? static_cast<uint32_t>(length) : 0xFFFFFFu;
  return saturated << 8 | lower[static_cast<unsigned char>(name[0])];
}
// The bit of a key in an element's attribute filter.
inline uint64_t XmlNameKeyBit(uint32_t key) {
  return uint64_t{1} << ((key + (key >> 8) * 7) & 63);
}

struct XmlClearSection {
  const char* content;  // NUL-terminated
  const char* opener;   // static texts of the section kind, such as "<!--" and "-->"
  const char* closer;
};

// Texts and verbatim sections, which layouts hardly have: kept apart so that the common record
// stays small.
struct XmlNodeExtras {
  const char** texts = nullptr;
  XmlClearSection* clearSections = nullptr;
  int32_t textCount = 0;
  int32_t textCapacity = 0;
  int32_t clearSectionCount = 0;
  int32_t clearSectionCapacity = 0;
};

struct XmlNodeData {
  const char* name;     // null for the top node
  XmlNodeData* parent;  // not owning
  XmlArena* arena;
  XmlNodeData** children;  // each holds one reference to its child
  XmlAttribute* attributes;
  XmlNodeExtras* extras;  // null while the element has neither texts nor sections
  // The XmlNameKeyBit of every attribute's key, made by the first look-up (0 until then): most
  // look-ups of a name the element does not have end on it. Documents are read on one thread.
  uint64_t attributeFilter;
  int32_t refs;
  uint32_t nameLength;
  int32_t childCount;
  int32_t childCapacity;
  int32_t attributeCount;
  int32_t attributeCapacity;
  bool isDeclaration;
};

class XmlNode {
 public:
  XmlNode() = default;
  XmlNode(const XmlNode& other) : data_(other.data_) { Share(); }
  XmlNode(XmlNode&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  XmlNode& operator=(const XmlNode& other);
  XmlNode& operator=(XmlNode&& other) noexcept;
  ~XmlNode() {
    if (data_ != nullptr) Release();
  }

  // A new nameless node, the top node a parse starts from.
  static XmlNode CreateTop();

  // Null for the empty node and for the nameless top node.
  const char* GetName() const { return data_ == nullptr ? nullptr : data_->name; }
  // The value of the first attribute whose name matches without regard to case; null when it
  // is absent, has no value, or for the empty node.
  const char* GetAttribute(const char* name) const;
  int ChildCount() const { return data_ == nullptr ? 0 : data_->childCount; }
  // The empty node for an index outside 0..ChildCount()-1.
  XmlNode GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return XmlNode();
    return Adopt(data_->children[index]);
  }
  bool IsDeclaration() const { return data_ != nullptr && data_->isDeclaration; }
  bool IsEmpty() const { return data_ == nullptr; }
  // Children + texts + clear sections + attributes.
  int ElementCount() const;

  int AttributeCount() const { return data_ == nullptr ? 0 : data_->attributeCount; }
  const XmlAttribute* GetAttributeAt(int index) const;
  int TextCount() const;
  const char* GetText(int index) const;
  int ClearSectionCount() const;
  const XmlClearSection* GetClearSection(int index) const;
  // The parent element, or the empty node at a root or for a detached node.
  XmlNode GetParent() const;
  int RefCount() const { return data_ == nullptr ? 0 : data_->refs; }  // visible for tests

  // Building. A null name or content adds nothing and returns the empty item. The strings are
  // copied into the document.
  XmlNode AddChild(const char* name, bool isDeclaration);
  XmlAttribute* AddAttribute(const char* name, const char* value);
  const char* AddText(const char* text);
  XmlClearSection* AddClearSection(const char* content, const char* opener, const char* closer);

 private:
  friend class XmlParser;

  // A new handle that shares record (not null): one more reference.
  static XmlNode Adopt(XmlNodeData* record) {
    XmlNode node;
    node.data_ = record;
    node.Share();
    return node;
  }
  // A record of arena with everything zero and one reference, the caller's.
  static XmlNodeData* NewRecord(XmlArena* arena, const char* name, uint32_t nameLength,
                                bool isDeclaration) {
    XmlNodeData* record = arena->Allocate<XmlNodeData>(1);
    *record = XmlNodeData{};
    record->name = name;
    record->nameLength = nameLength;
    record->arena = arena;
    record->refs = 1;
    record->isDeclaration = isDeclaration;
    return record;
  }
  static void ReleaseRecord(XmlNodeData* record);
  void Share() {
    if (data_ != nullptr) {
      ++data_->refs;
      data_->arena->AddHandle();
    }
  }
  void Release();
  XmlNodeExtras* Extras();

  XmlNodeData* data_ = nullptr;
};

// Name comparison of the XML dialect: bytes compared without regard to letter case
// (Windows-1252).
bool XmlNamesEqual(const char* a, size_t aLength, const char* b, size_t bLength);
bool XmlNamesEqual(const char* a, const char* b);
// The lower-case form of every byte under the same rule, 256 entries.
const unsigned char* XmlLowerTable();
