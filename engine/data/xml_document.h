#pragma once
// A document loaded from an XML file, and the attribute readers with which documents turn
// attribute texts into numbers, colours, flags, ranges and file paths.
#include <cstddef>

#include "engine/base/string.h"
#include "engine/data/xml_node.h"

class XmlDocument {
 public:
  // The folder starts as the data root; relative paths of the document resolve against it.
  explicit XmlDocument(const char* rootName);
  virtual ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Fills the document from its root element; true on success.
  virtual bool Load(const XmlNode& root) = 0;

  const String& GetFolder() const { return folder_; }
  const String& GetRootName() const { return rootName_; }

 protected:
  String folder_;
  String rootName_;
};

// Builds the document for a root element (the game's scene documents); null for a name it does
// not know. The engine's own factory answers first and makes the layouts ("Layer").
using XmlDocumentFactory = XmlDocument* (*)(const char* rootName);
void SetXmlDocumentFactory(XmlDocumentFactory factory);

// Parses the text and lets the document for its root element load itself. Null when the text
// does not parse with code 0, has no root element, names an unknown root, or fails to load.
// The root is the first element of the file, after any declaration or comment.
XmlDocument* LoadXmlDocument(const char* text);
XmlDocument* LoadXmlDocument(const char* text, size_t length);

// The document's root element within a parse result: the result itself when it is an element,
// else the first element inside it that is not a declaration.
XmlNode FindRootElement(const XmlNode& parsed);

// Number texts, read the same in every locale. Integers as strtol does (leading blanks, a
// sign, digits up to the first other byte, no digits giving 0), clamped to the int range;
// floats as atof does in the C locale.
int ParseIntText(const char* text, int base = 10);
float ParseFloatText(const char* text);

// Attribute readers: an absent attribute, or one without a value, returns false and leaves the
// output untouched so that the caller's default stays.
bool ReadIntAttribute(int* out, const XmlNode& node, const char* name);
bool ReadUIntAttribute(unsigned* out, const XmlNode& node, const char* name);
bool ReadFloatAttribute(float* out, const XmlNode& node, const char* name);
// "true" or "false" without regard to case; any other text returns false.
bool ReadBoolAttribute(bool* out, const XmlNode& node, const char* name);
// True only for an attribute written "true" (without regard to case).
bool IsAttributeTrue(const XmlNode& node, const char* name);
// "first,second"; a text without a comma gives the same value to both.
bool ReadIntRangeAttribute(int* first, int* second, const XmlNode& node, const char* name);
bool ReadFloatRangeAttribute(float* first, float* second, const XmlNode& node, const char* name);

// "red,green,blue", each decimal or hexadecimal after an "x", as a COLORREF (0x00BBGGRR);
// -1 for a null or empty text or one with fewer than three non-empty pieces.
int ReadColorAttribute(const char* text);

// A full path from a path attribute: a leading backslash (or slash) starts at the data root;
// otherwise the text follows base when given and not empty, else the document's folder. No
// separator is added.
void ResolvePath(const XmlDocument* doc, String* out, const char* text, const char* base);
