// Choosing the document class for a parsed file. The factories are asked in turn: the engine's
// own (layouts) first, then the one the game sets for its documents; the reader of the grammar
// itself knows no document class.
#include <cstring>

#include "engine/data/layer_layout.h"
#include "engine/data/xml_document.h"
#include "engine/data/xml_parser.h"

namespace {

XmlDocument* MakeEngineDocument(const char* rootName) {
  if (XmlNamesEqual(rootName, "Layer")) return new LayerLayout();
  return nullptr;
}

XmlDocumentFactory g_gameFactory = nullptr;

XmlDocument* MakeDocument(const char* rootName) {
  for (XmlDocumentFactory factory : {&MakeEngineDocument, g_gameFactory}) {
    if (factory == nullptr) continue;
    if (XmlDocument* document = factory(rootName)) return document;
  }
  return nullptr;
}

}  // namespace

void SetXmlDocumentFactory(XmlDocumentFactory factory) {
  g_gameFactory = factory;
}

XmlDocument* LoadXmlDocument(const char* text) {
  return text == nullptr ? nullptr : LoadXmlDocument(text, std::strlen(text));
}

XmlDocument* LoadXmlDocument(const char* text, size_t length) {
  if (text == nullptr) return nullptr;
  XmlParseResult result;
  XmlNode parsed = ParseXml(text, length, &result);
  if (result.errorCode != kXmlOk) return nullptr;
  XmlNode root = FindRootElement(parsed);
  const char* name = root.GetName();
  if (name == nullptr) return nullptr;
  XmlDocument* document = MakeDocument(name);
  if (document == nullptr) return nullptr;
  if (!document->Load(root)) {
    delete document;
    return nullptr;
  }
  return document;
}
