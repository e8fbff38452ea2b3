/*
 * Checks the readers that turn attribute text into colours, numbers, flags and ranges, then the
 * loader that picks a document type by root element, and last the joining of file names with
 * folders. The reader tests parse one small element and read it back; the int and bool readers
 * leave their output alone when they return false. The loader and path tests change the document
 * factory and the data root, which are shared by the whole program, and reset them at the end.
 */
#include "engine/data/xml_document.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/data/data_path.h"
#include "engine/data/layer_layout.h"
#include "engine/data/xml_parser.h"

namespace {

// Wraps the attribute text in one empty element, so v='1.5' is parsed as <E v='1.5'/>.
XmlNode Element(const char* attributes) {
  return ParseXml((std::string("<E ") + attributes + "/>").c_str());
}

// Red goes into the low byte: 255,128,0 gives 255 + 128 * 256 = 0x80FF. Only the low 8 bits of
// each part count, so 256,-1,7 becomes 00, FF and 07, packed as 0x07FF00. A fourth part is
// ignored, while a missing or empty one among the first three makes the whole text invalid.
TEST(AttributeReaders, ColourTexts) {
  struct Case {
    const char* text;
    // -1 means no colour. A real colour fills only the low 24 bits, so the two cannot be confused.
    int colour;
  } cases[] = {
      {"255,128,0", 0x000080FF},
      {"0xFF,0,0", 255},
      {"x10,x20,x30", 0x302010},
      {"255,0", -1},
      {"", -1},
      {"1,2,3,4", 0x030201},
      {"1,,3", -1},
      {"256,-1,7", 0x07FF00},
      {" 9 , 8 ,7", 0x070809},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadColorAttribute(c.text), c.colour) << c.text;
  EXPECT_EQ(ReadColorAttribute(nullptr), -1);
}

TEST(AttributeReaders, NumbersFlagsAndRanges) {
  XmlNode node = Element(
      "a='12px' b='abc' c=' -7' d='99999999999' f='2.5e1x' t='TRUE' y='yes' r1='5' r2='5,9' "
      "r3='5,' fr='0.5,1.5' novalue");
  int i = -1;
  // Attribute names match without regard to case. Reading stops at the first character that does
  // not belong to the number, so "12px" gives 12, and "abc" still counts as read, with 0.
  EXPECT_TRUE(ReadIntAttribute(&i, node, "A"));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(ReadIntAttribute(&i, node, "b"));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(ReadIntAttribute(&i, node, "c"));
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(ReadIntAttribute(&i, node, "d"));
  EXPECT_EQ(i, 2147483647);  // clamped, not wrapped
  // A known number shows that neither a missing attribute nor one without a value touches the
  // output.
  i = 42;
  EXPECT_FALSE(ReadIntAttribute(&i, node, "missing"));
  EXPECT_FALSE(ReadIntAttribute(&i, node, "novalue"));
  EXPECT_EQ(i, 42);

  float f = 0;
  EXPECT_TRUE(ReadFloatAttribute(&f, node, "f"));
  // The exponent is used and the trailing x dropped: 2.5e1 is 25.
  EXPECT_FLOAT_EQ(f, 25.0f);

  bool b = false;
  EXPECT_TRUE(ReadBoolAttribute(&b, node, "t"));
  EXPECT_TRUE(b);
  EXPECT_FALSE(ReadBoolAttribute(&b, node, "y"));  // neither true nor false: default stays
  EXPECT_TRUE(b);
  EXPECT_TRUE(IsAttributeTrue(node, "t"));
  EXPECT_FALSE(IsAttributeTrue(node, "y"));
  EXPECT_FALSE(IsAttributeTrue(node, "missing"));

  // A single number serves as both ends of the range, while a comma with nothing after it makes
  // the second end 0.
  struct RangeCase {
    const char* name;
    int first, second;
  } ranges[] = {{"r1", 5, 5}, {"r2", 5, 9}, {"r3", 5, 0}};
  for (const RangeCase& r : ranges) {
    int first = -1, second = -1;
    EXPECT_TRUE(ReadIntRangeAttribute(&first, &second, node, r.name));
    EXPECT_EQ(first, r.first) << r.name;
    EXPECT_EQ(second, r.second) << r.name;
  }
  float first = 0, second = 0;
  EXPECT_TRUE(ReadFloatRangeAttribute(&first, &second, node, "fr"));
  EXPECT_FLOAT_EQ(first, 0.5f);
  EXPECT_FLOAT_EQ(second, 1.5f);
}

// Under a locale with a decimal comma, a reader that follows the locale would stop at the point in
// "1.5" and give 1.
TEST(AttributeReaders, FloatsIgnoreTheUsersLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the text the pointer refers to.
  std::string saved = previous != nullptr ? previous : "C";
  // A setlocale call that fails changes nothing, so the skip has no locale to restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "de_DE") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  float value = 0;
  bool read = ReadFloatAttribute(&value, Element("v='1.5'"), "v");
  // Put back right after the read, so nothing later runs with the decimal comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(read);
  EXPECT_FLOAT_EQ(value, 1.5f);
}

// A document whose Load succeeds or fails as the test chooses. It counts its living instances, so
// one that is not deleted shows up.
class TestDocument : public XmlDocument {
 public:
  explicit TestDocument(bool succeed) : XmlDocument("scene"), succeed_(succeed) { ++alive; }
  ~TestDocument() override { --alive; }
  bool Load(const XmlNode& root) override { return succeed_; }
  static int alive;

 private:
  bool succeed_;
};
int TestDocument::alive = 0;

// Creates the document for a root name, or gives null for a name it does not know. The new object
// is handed over: LoadXmlDocument returns it to its caller, or deletes it if Load fails.
XmlDocument* Factory(const char* rootName) {
  if (XmlNamesEqual(rootName, "scene")) return new TestDocument(true);
  if (XmlNamesEqual(rootName, "broken")) return new TestDocument(false);
  return nullptr;
}

TEST(LoadXmlDocument, PicksTheDocumentByItsRootElement) {
  // Factory does not know Layer, yet the Layer rows must still produce a LayerLayout; it supplies
  // the other root names.
  SetXmlDocumentFactory(Factory);
  struct Case {
    const char* text;
    const char* kind;  // "layout", "scene" or null for no document
  } cases[] = {
      {"<?xml version=\"1.0\"?><Layer x=\"3\"/>", "layout"},
      {"<Layer x=\"3\"><Image/></Layer>", "layout"},  // no declaration needed
      {"<!-- made by hand --><Layer/>", "layout"},
      {"\xEF\xBB\xBF<?xml version='1.0'?><Layer/>", "layout"},
      {"<LAYER/>", "layout"},
      {"<?xml version='1.0'?><Scene/>", "scene"},
      {"<?xml version='1.0'?><Other/>", nullptr},
      {"<?xml version='1.0'?><broken/>", nullptr},
      {"<Layer><Image></Layer>", nullptr},  // parsed with code 1: no document
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // The owner frees each document at the end of its round, which the count of 0 after the loop
    // depends on.
    std::unique_ptr<XmlDocument> doc(LoadXmlDocument(c.text));
    if (c.kind == nullptr) {
      EXPECT_EQ(doc, nullptr) << c.text;
    } else if (std::string(c.kind) == "layout") {
      ASSERT_NE(dynamic_cast<LayerLayout*>(doc.get()), nullptr) << c.text;
    } else {
      EXPECT_NE(dynamic_cast<TestDocument*>(doc.get()), nullptr) << c.text;
    }
  }
  EXPECT_EQ(TestDocument::alive, 0);  // the document whose Load failed was deleted
  EXPECT_EQ(LoadXmlDocument(nullptr), nullptr);
  SetXmlDocumentFactory(nullptr);
}

// A leading backslash means the data root, whatever the base. Other names go behind the base if it
// has text, and behind the document's folder if the base is null or empty. The separators inside
// the text stay as they are.
TEST(ResolvePath, AgainstRootBaseOrFolder) {
  // Must come before the load, because the document's folder is built from this root.
  SetDataRoot("/game/");
  std::unique_ptr<XmlDocument> doc(LoadXmlDocument("<Layer Path=\"Data\\Menu\"/>"));
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->GetFolder().CStr(), "/game/Data\\Menu\\");
  struct Case {
    const char* text;
    const char* base;
    const char* path;
  } cases[] = {
      {"\\Art\\a.png", nullptr, "/game/Art\\a.png"},
      {"\\Art\\a.png", "/game/Data\\Menu\\Img\\", "/game/Art\\a.png"},
      {"a.png", "/game/Data\\Menu\\Img\\", "/game/Data\\Menu\\Img\\a.png"},
      {"a.png", "", "/game/Data\\Menu\\a.png"},
      {"a.png", nullptr, "/game/Data\\Menu\\a.png"},
      {nullptr, nullptr, "/game/Data\\Menu\\"},
  };
  for (const Case& c : cases) {
    String out;
    ResolvePath(doc.get(), &out, c.text, c.base);
    EXPECT_STREQ(out.CStr(), c.path) << (c.text != nullptr ? c.text : "(null)");
  }
  // The base may be the output's own text.
  String out("/game/Img\\");
  // Here the base points into the string being written, so it has to be read in full before the
  // output is replaced.
  ResolvePath(doc.get(), &out, "a.png", out.CStr());
  EXPECT_STREQ(out.CStr(), "/game/Img\\a.png");
  SetDataRoot("");
}

}  // namespace
