#pragma once
// The engine's small, forgiving XML reader: elements, attributes, text runs and verbatim
// sections of an 8-bit text, without validation or schema.
#include <cstddef>
#include <string>

#include "engine/data/xml_node.h"

enum XmlError {
  kXmlOk = 0,
  kXmlUnmatchedEndTag = 1,  // or the text ended inside an element; the tree is still returned
  kXmlMissingName = 4,      // "<" or "<?" not followed by a name
  kXmlBadEndTag = 5,        // "</" not followed by a name and ">"
  kXmlStrayEndTag = 7,      // an end tag that matched no open element reached the top
  kXmlUnclosedSection = 8,  // a verbatim section without its closer
  kXmlBadTagToken = 9,      // a token that is not allowed at that place inside a tag
  kXmlNoText = 11,
  kXmlBadEntity = 14,  // an unknown named entity, or a malformed character reference
  kXmlTooDeep = 15,    // elements nested deeper than kXmlMaxDepth
};

// Elements nest at most this deep; deeper text is refused rather than exhausting the stack.
constexpr int kXmlMaxDepth = 256;

struct XmlParseResult {
  int errorCode = 0;
  int line = 0;  // 1-based, filled only when errorCode is not 0 (0 for kXmlNoText)
  int column = 0;
};

// Parses a NUL-terminated text. Codes 0 and 1 give the tree, every other code the empty node.
// When the top node holds exactly one child and nothing else, that child is the result.
XmlNode ParseXml(const char* text, XmlParseResult* result = nullptr);
// The same over exactly length bytes (a zero byte inside also ends the text); nothing past
// text + length is read.
XmlNode ParseXml(const char* text, size_t length, XmlParseResult* result);

// Entity decoding of the dialect: "&amp;" and its four siblings without regard to case, and
// decimal or hexadecimal character references, each giving one byte. Reads at most length
// bytes, stopping at a zero byte. False for an unknown entity or a malformed reference.
bool DecodeXmlEntities(const char* text, size_t length, std::string* out);
