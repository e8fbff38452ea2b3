// The XML reader: any bytes parse to a tree or an error, and every part of the tree reads back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/data/xml_parser.h"

namespace {

// Touches every byte the tree hands out, so that a string running past its arena is caught.
size_t Walk(const XmlNode& node) {
  size_t bytes = 0;
  if (const char* name = node.GetName()) bytes += std::strlen(name);
  for (int i = 0; i < node.AttributeCount(); ++i) {
    const XmlAttribute* attribute = node.GetAttributeAt(i);
    bytes += std::strlen(attribute->name);
    if (attribute->value != nullptr) bytes += std::strlen(attribute->value);
  }
  for (int i = 0; i < node.TextCount(); ++i) bytes += std::strlen(node.GetText(i));
  for (int i = 0; i < node.ClearSectionCount(); ++i) {
    bytes += std::strlen(node.GetClearSection(i)->content);
  }
  if (const char* id = node.GetAttribute("ID")) bytes += std::strlen(id);
  bytes += static_cast<size_t>(node.ElementCount());
  for (int i = 0; i < node.ChildCount(); ++i) {
    const XmlNode child = node.GetChild(i);
    if (child.GetParent().IsEmpty()) __builtin_trap();  // a child always knows its parent
    bytes += Walk(child);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  XmlParseResult result;
  XmlNode root = ParseXml(text, size, &result);
  volatile size_t sink = Walk(root);
  (void)sink;
  // A tree taken apart while parts of it are still held.
  if (root.ChildCount() > 0) {
    XmlNode first = root.GetChild(0);
    root = XmlNode();
    sink = Walk(first);
  }
  std::string decoded;
  DecodeXmlEntities(text, size, &decoded);
  return 0;
}
