#pragma once
// One element of a parsed XML document. XmlNode is a handle that shares a reference-counted
// XmlNodeData; copying a handle shares the record. A handle without a record is the empty node,
// which every look-up that finds nothing returns.
#include <optional>
#include <string>
#include <vector>

class XmlNode;
struct XmlNodeData;

struct XmlAttribute {
  std::string name;
  std::optional<std::string> value;  // absent for an attribute written without "="
};

struct XmlClearSection {
  std::string content;
  const char* opener;  // static texts of the section kind, such as "<!--" and "-->"
  const char* closer;
};

class XmlNode {
 public:
  XmlNode() = default;
  XmlNode(const XmlNode& other);
  XmlNode& operator=(const XmlNode& other);
  ~XmlNode();

  // A new nameless node, the top node a parse starts from.
  static XmlNode CreateTop();

  // Null for the empty node and for the nameless top node.
  const char* GetName() const;
  // The value of the first attribute whose name matches without regard to case; null when it
  // is absent, has no value, or for the empty node.
  const char* GetAttribute(const char* name) const;
  int ChildCount() const;
  // The empty node for an index outside 0..ChildCount()-1.
  XmlNode GetChild(int index) const;
  bool IsDeclaration() const;
  bool IsEmpty() const { return data_ == nullptr; }
  // Children + texts + clear sections + attributes.
  int ElementCount() const;

  int AttributeCount() const;
  const XmlAttribute* GetAttributeAt(int index) const;
  int TextCount() const;
  const char* GetText(int index) const;
  int ClearSectionCount() const;
  const XmlClearSection* GetClearSection(int index) const;
  // The parent element, or the empty node at a root or for a detached node.
  XmlNode GetParent() const;
  int RefCount() const;  // 0 for the empty node; visible for tests of the sharing rules

  // Building. A null name or content adds nothing and returns the empty item.
  XmlNode AddChild(const char* name, bool isDeclaration);
  XmlNode AddChild(std::string name, bool isDeclaration);
  XmlAttribute* AddAttribute(std::string name, std::optional<std::string> value);
  XmlAttribute* AddAttribute(const char* name, const char* value);
  const char* AddText(std::string text);
  XmlClearSection* AddClearSection(std::string content, const char* opener, const char* closer);

 private:
  explicit XmlNode(XmlNodeData* data);  // takes one reference
  void Release();

  XmlNodeData* data_ = nullptr;
};

struct XmlNodeData {
  std::optional<std::string> name;  // absent for the top node
  bool isDeclaration = false;
  XmlNodeData* parent = nullptr;  // not owning
  std::vector<XmlNode> children;
  std::vector<std::string> texts;
  std::vector<XmlClearSection> clearSections;
  std::vector<XmlAttribute> attributes;
  int refs = 1;
};

// Name comparison of the XML dialect: bytes compared without regard to letter case
// (Windows-1252).
bool XmlNamesEqual(const char* a, size_t aLength, const char* b, size_t bLength);
bool XmlNamesEqual(const char* a, const char* b);
