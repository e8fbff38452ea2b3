/*
 * Turns attribute texts into typed values and finds the element a document is loaded from. The
 * readers fetch a text from the node and pass it to the two number parsers, which stop quietly at
 * the first byte they can't use, so malformed input yields a number and not an error. Ranges and
 * colours are first cut at their commas and then go through the same parsers. Apart from the
 * folder and root name of a document, nothing here keeps state between calls.
 */
#include "engine/data/xml_document.h"

#include <charconv>
#include <climits>
#include <cstring>

#include "engine/data/data_path.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// 99 lies above the largest base these digits can express, 36, so the terminating zero or a comma
// ends the digit loop in ParseIntText.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

XmlDocument::XmlDocument(const char* rootName) : folder_(GetDataRoot()), rootName_(rootName) {}

XmlDocument::~XmlDocument() = default;

// Searches depth first: a declaration is entered before its later siblings are tried, so a root
// element parsed as a declaration's content is found by the recursion. An empty node means there
// was none.
XmlNode FindRootElement(const XmlNode& parsed) {
  if (parsed.IsEmpty()) return XmlNode();
  if (parsed.GetName() != nullptr && !parsed.IsDeclaration()) return parsed;
  for (int i = 0; i < parsed.ChildCount(); ++i) {
    XmlNode child = parsed.GetChild(i);
    if (!child.IsDeclaration()) return child;
    // A declaration has no end tag: the rest of the file is its content.
    XmlNode inner = FindRootElement(child);
    if (!inner.IsEmpty()) return inner;
  }
  return XmlNode();
}

int ParseIntText(const char* text, int base) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) p += 2;
  long long value = 0;
  for (int digit; (digit = DigitValue(*p)) < base; ++p) {
    value = value * base + digit;
    // Capping after each digit keeps the product within long long however many digits follow. The
    // cap is one above INT_MAX so that "-2147483648" keeps its exact value, while the same digits
    // without the sign end up as INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float ParseFloatText(const char* text) {
  if (text == nullptr) return 0.0f;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // from_chars accepts neither leading blanks nor a plus sign, so both are consumed by hand before
  // it is called.
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  double value = 0.0;
  // from_chars never consults the locale, so "1.5" reads the same under a decimal comma.
  auto [end, ec] = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  if (ec != std::errc() && ec != std::errc::result_out_of_range) return 0.0f;
  (void)end;
  return static_cast<float>(negative ? -value : value);
}

bool ReadIntAttribute(int* out, const XmlNode& node, const char* name) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  *out = ParseIntText(text);
  return true;
}

bool ReadUIntAttribute(unsigned* out, const XmlNode& node, const char* name) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  *out = static_cast<unsigned>(ParseIntText(text));
  return true;
}

bool ReadFloatAttribute(float* out, const XmlNode& node, const char* name) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  *out = ParseFloatText(text);
  return true;
}

bool ReadBoolAttribute(bool* out, const XmlNode& node, const char* name) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  if (XmlNamesEqual(text, "true")) {
    *out = true;
    return true;
  }
  if (XmlNamesEqual(text, "false")) {
    *out = false;
    return true;
  }
  return false;
}

// An absent attribute gives a null text, which XmlNamesEqual reports as unequal.
bool IsAttributeTrue(const XmlNode& node, const char* name) {
  return XmlNamesEqual(node.GetAttribute(name), "true");
}

template <typename T, typename Parse>
static bool ReadRange(T* first, T* second, const XmlNode& node, const char* name, Parse parse) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  // "3,7" gives 3 and 7, and "5" gives 5 twice. In "3," the second piece is empty and parses as 0.
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr) {
    *first = *second = parse(text);
    return true;
  }
  *first = parse(std::string(text, static_cast<size_t>(comma - text)).c_str());
  *second = parse(comma + 1);
  return true;
}

bool ReadIntRangeAttribute(int* first, int* second, const XmlNode& node, const char* name) {
  return ReadRange(first, second, node, name, [](const char* t) { return ParseIntText(t); });
}

bool ReadFloatRangeAttribute(float* first, float* second, const XmlNode& node, const char* name) {
  return ReadRange(first, second, node, name, ParseFloatText);
}

// "255,x80,0" gives the channels 255, 128 and 0, packed as 0x000080FF. Each channel keeps its low
// eight bits, so 256 becomes 0, and a packed colour can't be mistaken for -1. Anything after a
// third comma is ignored.
int ReadColorAttribute(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  int channels[3];
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    const char* end = std::strchr(p, ',');
    size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
    if (length == 0) return -1;
    std::string piece(p, length);
    size_t x = piece.find_first_of("xX");
    channels[i] = x != std::string::npos ? ParseIntText(piece.c_str() + x + 1, 16)
                                         : ParseIntText(piece.c_str());
    if (end == nullptr) {
      if (i < 2) return -1;
      break;
    }
    p = end + 1;
  }
  return (channels[0] & 0xFF) | (channels[1] & 0xFF) << 8 | (channels[2] & 0xFF) << 16;
}

namespace {

// a followed by b in one allocation.
String JoinTexts(const char* a, const char* b) {
  size_t aLength = std::strlen(a);
  size_t bLength = std::strlen(b);
  if (aLength + bLength == 0) return String();
  // GetBuffer is given an int length, so very long results take the ordinary concatenation
  // instead.
  if (aLength + bLength > static_cast<size_t>(INT_MAX / 2)) return String(a) + b;
  int total = static_cast<int>(aLength + bLength);
  String joined;
  char* chars = joined.GetBuffer(total);
  std::memcpy(chars, a, aLength);
  std::memcpy(chars + aLength, b, bLength);
  joined.ReleaseBuffer(total);
  return joined;
}

}  // namespace

// Each branch builds the complete path before assigning it, so text or base may point into *out.
// The document is used only in the last branch, when text has no leading separator and base is
// null or empty.
void ResolvePath(const XmlDocument* doc, String* out, const char* text, const char* base) {
  if (text == nullptr) text = "";
  if (text[0] == '\\' || text[0] == '/') {
    *out = JoinTexts(GetDataRoot(), text + 1);
  } else if (base != nullptr && base[0] != '\0') {
    *out = JoinTexts(base, text);
  } else {
    *out = doc->GetFolder() + text;
  }
}
