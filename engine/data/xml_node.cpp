#include "engine/data/xml_node.h"

#include <cstring>
#include <utility>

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

}  // namespace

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

bool XmlNamesEqual(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  return XmlNamesEqual(a, std::strlen(a), b, std::strlen(b));
}

XmlNode::XmlNode(XmlNodeData* data) : data_(data) {}

XmlNode::XmlNode(const XmlNode& other) : data_(other.data_) {
  if (data_ != nullptr) ++data_->refs;
}

XmlNode& XmlNode::operator=(const XmlNode& other) {
  if (other.data_ == data_) return *this;
  Release();
  data_ = other.data_;
  if (data_ != nullptr) ++data_->refs;
  return *this;
}

XmlNode::~XmlNode() {
  Release();
}

void XmlNode::Release() {
  XmlNodeData* data = data_;
  data_ = nullptr;
  if (data == nullptr || --data->refs > 0) return;
  if (data->parent != nullptr) {
    // Only reachable when a record lost its last reference while still linked: unlink it
    // without touching the count again.
    auto& siblings = data->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].data_ == data) {
        siblings[i].data_ = nullptr;
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  // A child still held elsewhere survives as a parentless tree of its own.
  for (XmlNode& child : data->children) {
    if (child.data_ != nullptr) child.data_->parent = nullptr;
    child.Release();
  }
  delete data;
}

XmlNode XmlNode::CreateTop() {
  return XmlNode(new XmlNodeData());
}

const char* XmlNode::GetName() const {
  if (data_ == nullptr || !data_->name) return nullptr;
  return data_->name->c_str();
}

const char* XmlNode::GetAttribute(const char* name) const {
  if (data_ == nullptr || name == nullptr) return nullptr;
  size_t length = std::strlen(name);
  for (const XmlAttribute& attribute : data_->attributes) {
    if (XmlNamesEqual(attribute.name.data(), attribute.name.size(), name, length)) {
      return attribute.value ? attribute.value->c_str() : nullptr;
    }
  }
  return nullptr;
}

int XmlNode::ChildCount() const {
  return data_ == nullptr ? 0 : static_cast<int>(data_->children.size());
}

XmlNode XmlNode::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return XmlNode();
  return data_->children[static_cast<size_t>(index)];
}

bool XmlNode::IsDeclaration() const {
  return data_ != nullptr && data_->isDeclaration;
}

int XmlNode::ElementCount() const {
  if (data_ == nullptr) return 0;
  return static_cast<int>(data_->children.size() + data_->texts.size() +
                          data_->clearSections.size() + data_->attributes.size());
}

int XmlNode::AttributeCount() const {
  return data_ == nullptr ? 0 : static_cast<int>(data_->attributes.size());
}

const XmlAttribute* XmlNode::GetAttributeAt(int index) const {
  if (index < 0 || index >= AttributeCount()) return nullptr;
  return &data_->attributes[static_cast<size_t>(index)];
}

int XmlNode::TextCount() const {
  return data_ == nullptr ? 0 : static_cast<int>(data_->texts.size());
}

const char* XmlNode::GetText(int index) const {
  if (index < 0 || index >= TextCount()) return nullptr;
  return data_->texts[static_cast<size_t>(index)].c_str();
}

int XmlNode::ClearSectionCount() const {
  return data_ == nullptr ? 0 : static_cast<int>(data_->clearSections.size());
}

const XmlClearSection* XmlNode::GetClearSection(int index) const {
  if (index < 0 || index >= ClearSectionCount()) return nullptr;
  return &data_->clearSections[static_cast<size_t>(index)];
}

XmlNode XmlNode::GetParent() const {
  if (data_ == nullptr || data_->parent == nullptr) return XmlNode();
  ++data_->parent->refs;
  return XmlNode(data_->parent);
}

int XmlNode::RefCount() const {
  return data_ == nullptr ? 0 : data_->refs;
}

XmlNode XmlNode::AddChild(const char* name, bool isDeclaration) {
  if (name == nullptr) return XmlNode();
  return AddChild(std::string(name), isDeclaration);
}

XmlNode XmlNode::AddChild(std::string name, bool isDeclaration) {
  if (data_ == nullptr) return XmlNode();
  auto* child = new XmlNodeData();
  child->name = std::move(name);
  child->isDeclaration = isDeclaration;
  child->parent = data_;
  data_->children.push_back(XmlNode(child));  // the parent's reference
  return data_->children.back();              // and the caller's
}

XmlAttribute* XmlNode::AddAttribute(std::string name, std::optional<std::string> value) {
  if (data_ == nullptr) return nullptr;
  // Layout elements carry a handful of attributes: one allocation instead of several moves.
  if (data_->attributes.empty()) data_->attributes.reserve(8);
  data_->attributes.push_back(XmlAttribute{std::move(name), std::move(value)});
  return &data_->attributes.back();
}

XmlAttribute* XmlNode::AddAttribute(const char* name, const char* value) {
  if (name == nullptr) return nullptr;
  std::optional<std::string> stored;
  if (value != nullptr) stored = std::string(value);
  return AddAttribute(std::string(name), std::move(stored));
}

const char* XmlNode::AddText(std::string text) {
  if (data_ == nullptr) return nullptr;
  data_->texts.push_back(std::move(text));
  return data_->texts.back().c_str();
}

XmlClearSection* XmlNode::AddClearSection(std::string content, const char* opener,
                                          const char* closer) {
  if (data_ == nullptr) return nullptr;
  data_->clearSections.push_back(XmlClearSection{std::move(content), opener, closer});
  return &data_->clearSections.back();
}
