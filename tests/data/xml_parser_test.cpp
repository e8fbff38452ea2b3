/*
 * Runs the XML parser over short texts, long generated ones and texts cut off part way, and checks
 * the error code, the tree and the lifetime of the nodes. Dump turns a tree into one line, so a
 * row of kParseCases can state a whole expected tree as a string, and XmlParseTable runs once per
 * row. The tests after the table cover what such a row can't show: look-ups by name, error
 * positions, the depth limit, reference counts and nodes built by hand. The tests that cut a text
 * at every place rely on the address sanitizer, as they compare few results themselves.
 */
#include "engine/data/xml_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A compact picture of a tree: Name[attr=value,flag]{"text"}{!section}(children), "^" for the
// nameless top node and "?" marking a declaration.
std::string Dump(const XmlNode& node) {
  // An empty node is what a refused text gives, and it must stay distinct from the nameless top
  // node, which prints as "^".
  if (node.IsEmpty()) return "<empty>";
  std::string out = node.GetName() != nullptr ? node.GetName() : "^";
  if (node.IsDeclaration()) out = "?" + out;
  if (node.AttributeCount() > 0) {
    out += "[";
    for (int i = 0; i < node.AttributeCount(); ++i) {
      const XmlAttribute* a = node.GetAttributeAt(i);
      if (i > 0) out += ",";
      out += a->name;
      // A null value marks an attribute written without "=", so it prints as the bare name, while
      // an empty value would still print "=". The stored length is used here, so a wrong
      // valueLength shows up in the picture.
      if (a->value != nullptr) out += "=" + std::string(a->value, a->valueLength);
    }
    out += "]";
  }
  if (node.TextCount() > 0) {
    out += "{";
    for (int i = 0; i < node.TextCount(); ++i) {
      if (i > 0) out += ",";
      out += std::string("\"") + node.GetText(i) + "\"";
    }
    out += "}";
  }
  for (int i = 0; i < node.ClearSectionCount(); ++i) {
    out += std::string("{!") + node.GetClearSection(i)->content + "}";
  }
  if (node.ChildCount() > 0) {
    out += "(";
    for (int i = 0; i < node.ChildCount(); ++i) {
      if (i > 0) out += " ";
      // Children come after all texts and sections, whatever their order in the source, so the
      // picture doesn't show how the kinds were interleaved.
      out += Dump(node.GetChild(i));
    }
    out += ")";
  }
  return out;
}

// One row of the table. The tree is compared for failing texts too, because some errors still hand
// back what was read.
struct ParseCase {
  const char* label;
  const char* text;
  int code;
  const char* tree;
};

class XmlParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XmlParseTable, ParsesToTree) {
  const ParseCase& c = GetParam();
  XmlParseResult result;
  XmlNode node = ParseXml(c.text, &result);
  EXPECT_EQ(result.errorCode, c.code) << c.text;
  EXPECT_EQ(Dump(node), c.tree) << c.text;
}

// Of the failing rows, those with kXmlUnmatchedEndTag keep their tree, while the others give an
// empty node. A numeric reference keeps its low byte: &#321; is 256 + 65 and so reads as 'A'. The
// DOCTYPE section ends at the first '>', which leaves "]>" behind as text. The opener <pre>
// matches in any case, but its closer has to be </PRE>. Text is decoded before a tag and left raw
// before a comment. A root standing alone is returned itself, while two roots, or a root beside a
// text or comment, come back under the top node.
const ParseCase kParseCases[] = {
    {"quotes_and_apostrophes", "<Layer x=\"5\" y='7'/>", 0, "Layer[x=5,y=7]"},
    {"unquoted_and_valueless", "<Image x=5 Visible/>", 0, "Image[x=5,Visible]"},
    {"valueless_before_close", "<Image Visible>t</Image>", 0, "Image[Visible]{\"t\"}"},
    {"lt_inside_quotes", "<A v=\"a<b\"/>", kXmlBadTagToken, "<empty>"},
    {"entities", "<A v=\"&AMP;&#65;&#x41;&#321;&lt;&Gt;&quot;&apos;\"/>", 0, "A[v=&AAA<>\"']"},
    {"hex_upper_digits", "<A v=\"&#X4a;&#x4A;\"/>", 0, "A[v=JJ]"},
    {"unknown_entity", "<A v=\"&nbsp;\"/>", kXmlBadEntity, "<empty>"},
    {"reference_without_semicolon", "<A v=\"&#65\"/>", kXmlBadEntity, "<empty>"},
    {"bad_digit", "<A v=\"&#6z;\"/>", kXmlBadEntity, "<empty>"},
    {"entity_cut_at_end", "<A v=x&am", kXmlBadEntity, "<empty>"},
    {"comment_with_gt", "<A><!-- a > b --></A>", 0, "A{! a > b }"},
    {"doctype_subset", "<A><!DOCTYPE x [<!ENTITY y \"z\">]></A>", 0,
     "A{\"]>\"}{! x [<!ENTITY y \"z\"}"},
    {"pre_lower_opener", "<A><pre>x</PRE></A>", 0, "A{!x}"},
    {"pre_lower_closer", "<A><pre>x</pre></A>", kXmlUnclosedSection, "<empty>"},
    {"cdata", "<A><![CDATA[<b>&amp;]]></A>", 0, "A{!<b>&amp;}"},
    {"unclosed_child", "<A><B></A>", kXmlUnmatchedEndTag, "A(B)"},
    {"stray_end_at_top", "<A></B>", kXmlStrayEndTag, "<empty>"},
    {"end_tag_directly_at_top", "</A>", kXmlStrayEndTag, "<empty>"},
    {"end_tag_prefix", "<Items><Item></Items></Item>", kXmlStrayEndTag, "<empty>"},
    {"end_tag_shorter", "<Ite><Item></Ite>", kXmlUnmatchedEndTag, "Ite(Item)"},
    {"end_tag_any_case", "<Layer></LAYER>", 0, "Layer"},
    {"text_before_comment_raw", "<A>x &amp; y<!--c--></A>", 0, "A{\"x &amp; y\"}{!c}"},
    {"text_before_tag_decoded", "<A>x &amp; y  <B/></A>", 0, "A{\"x & y\"}(B)"},
    {"declaration_then_root", "<?xml version=\"1.0\"?><Layer x=1/>", 0,
     "?xml[version=1.0](Layer[x=1])"},
    {"declaration_unquoted", "<?xml version=1.0?><L/>", 0, "?xml[version=1.0](L)"},
    {"text_before_declaration", "BOM<?xml version='1'?><Layer/>", 0,
     "^{\"BOM\"}(?xml[version=1](Layer))"},
    {"comment_before_root", "<!--c--><Layer/>", 0, "^{!c}(Layer)"},
    {"two_roots", "<A/><B/>", 0, "^(A B)"},
    {"open_without_name", "<A><=/></A>", kXmlMissingName, "<empty>"},
    {"end_without_gt", "<A></A</B>", kXmlBadEndTag, "<empty>"},
    {"equals_in_name_state", "<A =5/>", kXmlBadTagToken, "<empty>"},
    {"unclosed_at_end", "<A><B>", kXmlUnmatchedEndTag, "A(B)"},
    {"value_cut_at_end", "<A x=5", kXmlUnmatchedEndTag, "A[x=5]"},
    {"quote_cut_at_end", "<A x=\"5", kXmlUnmatchedEndTag, "A[x=\"5]"},
    {"section_cut_at_end", "<A><!-- never", kXmlUnclosedSection, "<empty>"},
    {"empty_text", "", 0, "^"},
    {"trailing_whitespace_dropped", "<A>  hi \t\n</A>", 0, "A{\"hi\"}"},
    {"spaces_around_equals", "<A x = \"5\" y ='6' z= 7/>", 0, "A[x=5,y=6,z=7]"},
    {"attributes_without_space", "<A x=\"1\"y='2'/>", 0, "A[x=1,y=2]"},
    {"slash_inside_name", "<A a/b=\"1\" c/ d=2/>", 0, "A[a/b=1,c/,d=2]"},
    {"long_whitespace_runs", "<A \t\r\n          x=\"1\"\n\t\t\t\t\t\t\t\t\t/>", 0, "A[x=1]"},
    {"control_byte_ends_whitespace", "<A>          \x01 t</A>", 0, "A{\"\x01 t\"}"},
    {"entities_shift_long_runs", "<A v=\"&amp;abcdefghijklmnop&lt;qrstuvwxyz0123456789&gt;\"/>", 0,
     "A[v=&abcdefghijklmnop<qrstuvwxyz0123456789>]"},
    {"long_end_tag_any_case", "<StringArrayItem></STRINGARRAYITEM>", 0, "StringArrayItem"},
    {"long_end_tag_differs_late", "<StringArrayItem><B></StringArrayItex></StringArrayItem>",
     kXmlStrayEndTag, "<empty>"},
};

// The label becomes part of the test's name, so labels have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialect, XmlParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(XmlParser, AttributeLookupIgnoresCaseAndFirstWins) {
  XmlNode node = ParseXml("<Image Path=\"a\" PATH=\"b\" Visible/>");
  EXPECT_STREQ(node.GetAttribute("path"), "a");
  // A null result can't tell a valueless attribute from a missing one; a caller who cares has to
  // walk the attributes with GetAttributeAt.
  EXPECT_EQ(node.GetAttribute("Visible"), nullptr);  // present without a value
  EXPECT_EQ(node.GetAttribute("Missing"), nullptr);
  EXPECT_EQ(XmlNode().GetAttribute("Path"), nullptr);
}

// The scanners take sixteen or eight bytes a step where they can: names, values and texts of
// every length around those steps, with an entity, a '/' or a control byte at every place, read
// as they do byte by byte. Look-ups find names of every length in any case and no name that
// only shares a length and a first letter.
TEST(XmlParser, NamesValuesAndTextsOfEveryLength) {
  // Forty is two steps of sixteen and one of eight, so the lengths cover tokens shorter than a
  // step, exact multiples and those with bytes left over.
  for (int n = 1; n <= 40; ++n) {
    for (int p = 0; p < n; ++p) {
      std::string name(n, 'e');
      // With n = 4 the names are "eeee", "e/ee", "e\x01ee" and "eee\x01": the first letter stays
      // plain, and the last place takes the control byte even where p is odd.
      if (p > 0) name[p] = (p % 2) != 0 && p + 1 < n ? '/' : '\x01';  // "/>" would end it
      std::string attribute(n, 'a');
      std::string twin = attribute;  // same length and first letter
      // The twin is written before the real attribute, so a look-up that compared only length and
      // first letter would stop at it and return "t".
      twin.back() = 'z';
      std::string value(n, 'v');
      // With n = 3 and p = 1 this writes "v&amp;vv", which has to read back as "v&vv".
      std::string written = value.substr(0, p) + "&amp;" + value.substr(p);
      std::string text = std::string(n, 't').insert(p, "&lt;");
      std::string xml = "<" + name + " " + twin + "=\"t\" " + attribute + "=\"" + written + "\">" +
                        text + "</" + name + ">";
      XmlParseResult result;
      XmlNode node = ParseXml(xml.data(), xml.size(), &result);
      ASSERT_EQ(result.errorCode, kXmlOk) << xml;
      EXPECT_EQ(std::string(node.GetName()), name) << xml;
      std::string upper = attribute;
      // Only the first letter changes case, so the look-up has to fold that one and still match
      // the rest.
      upper[0] = 'A';
      const char* found = node.GetAttribute(upper.c_str());
      // This has to stop the test, since building a std::string from a null pointer on the next
      // line is undefined.
      ASSERT_NE(found, nullptr) << xml;
      EXPECT_EQ(std::string(found), value.substr(0, p) + "&" + value.substr(p)) << xml;
      EXPECT_STREQ(node.GetAttribute(twin.c_str()), "t") << xml;
      // The name now ends in 'y', which neither attribute does, though it has their length.
      twin.back() = 'y';
      EXPECT_EQ(node.GetAttribute(twin.c_str()), nullptr) << xml;
      ASSERT_EQ(node.TextCount(), 1) << xml;
      EXPECT_EQ(std::string(node.GetText(0)), std::string(n, 't').insert(p, "<")) << xml;
    }
  }
}

// A longer text cut at every place, so that the wide steps meet the end inside every token.
TEST(XmlParser, ReadsNothingPastTheGivenLengthOfLongTokens) {
  const std::string text =
      "<ElementWithALongName AttributeWithALongName=\"a value longer than sixteen &amp; more\" "
      "Other='also quite a long value'>a text that runs on for a while &lt; and on</"
      "ElementWithALongName>";
  // The range includes the full size, so the last round parses the whole text and proves that it
  // is valid.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    // The buffer holds exactly the cut's bytes with no terminator, so one byte read too far leaves
    // the allocation. A cut of 0 still allocates one byte.
    std::unique_ptr<char[]> buffer(new char[cut == 0 ? 1 : cut]);
    std::memcpy(buffer.get(), text.data(), cut);
    XmlParseResult result;
    XmlNode node = ParseXml(buffer.get(), cut, &result);
    // Shorter cuts have no expected result here; for them only the reads matter.
    if (cut == text.size()) {
      ASSERT_EQ(result.errorCode, kXmlOk);
      EXPECT_STREQ(node.GetAttribute("attributewithalongname"),
                   "a value longer than sixteen & more");
      EXPECT_STREQ(node.GetText(0), "a text that runs on for a while < and on");
    }
  }
}

// Look-ups keep a filter of the names an element has, made by the first one: attributes
// added before and after it are found all the same.
TEST(XmlParser, AttributesAddedAroundTheFirstLookupAreFound) {
  XmlNode node = ParseXml("<Image x=\"1\"/>");
  node.AddAttribute("Before", "b");
  // This is the first look-up on the node, so it comes after one added attribute and before the
  // other.
  EXPECT_STREQ(node.GetAttribute("before"), "b");
  // The miss matters: if AddAttribute did not bring the filter up to date, the look-up of "AFTER"
  // below would go on missing.
  EXPECT_EQ(node.GetAttribute("After"), nullptr);
  node.AddAttribute("After", "a");
  EXPECT_STREQ(node.GetAttribute("AFTER"), "a");
  EXPECT_STREQ(node.GetAttribute("X"), "1");
  // The temporary top node is released at the end of this statement, so the new child is used
  // without its parent from here on.
  XmlNode built = XmlNode::CreateTop().AddChild("Built", false);
  // Here the first look-up meets an element with no attributes at all, and the one added next must
  // still be found.
  EXPECT_EQ(built.GetAttribute("y"), nullptr);
  built.AddAttribute("y", "2");
  EXPECT_STREQ(built.GetAttribute("Y"), "2");
}

TEST(XmlParser, ChildIndexOutsideRangeGivesEmptyNode) {
  XmlNode node = ParseXml("<A><B/><C/></A>");
  ASSERT_EQ(node.ChildCount(), 2);
  EXPECT_STREQ(node.GetChild(1).GetName(), "C");
  // Both sides of the range are tried: with two children the valid indexes are 0 and 1.
  EXPECT_TRUE(node.GetChild(-1).IsEmpty());
  EXPECT_TRUE(node.GetChild(2).IsEmpty());
  EXPECT_EQ(XmlNode().ChildCount(), 0);
}

TEST(XmlParser, ErrorPositionCountsLinesAndColumns) {
  XmlParseResult result;
  ParseXml("<A>\n  <B x=\"<\"/>\n</A>", &result);
  EXPECT_EQ(result.errorCode, kXmlBadTagToken);
  EXPECT_EQ(result.line, 2);
  // On the second line the refused '<' is the ninth character counting from 1, so the column names
  // the place just after it.
  EXPECT_EQ(result.column, 10);

  // The same result object is used again, so the 2 and 10 left by the last parse have to be
  // overwritten with zeros.
  ParseXml(nullptr, &result);
  EXPECT_EQ(result.errorCode, kXmlNoText);
  EXPECT_EQ(result.line, 0);
  EXPECT_EQ(result.column, 0);

  ParseXml("<A><B></A>", &result);  // points at the end tag that closed the wrong element
  EXPECT_EQ(result.errorCode, kXmlUnmatchedEndTag);
  // The text is ten characters long, so 11 is the place just after the final '>'.
  EXPECT_EQ(result.column, 11);
}

TEST(XmlParser, NestingDepthIsCapped) {
  std::string deep;
  // The tags are balanced, so depth is the only thing that can make this text fail. One level less
  // is accepted below, which pins the limit from both sides.
  for (int i = 0; i < kXmlMaxDepth + 1; ++i) deep += "<a>";
  for (int i = 0; i < kXmlMaxDepth + 1; ++i) deep += "</a>";
  XmlParseResult result;
  EXPECT_TRUE(ParseXml(deep.c_str(), &result).IsEmpty());
  EXPECT_EQ(result.errorCode, kXmlTooDeep);

  std::string fits;
  for (int i = 0; i < kXmlMaxDepth; ++i) fits += "<a>";
  for (int i = 0; i < kXmlMaxDepth; ++i) fits += "</a>";
  EXPECT_FALSE(ParseXml(fits.c_str(), &result).IsEmpty());
  EXPECT_EQ(result.errorCode, kXmlOk);
}

TEST(XmlParser, ReadsNothingPastTheGivenLength) {
  // Every cut ends inside some token. The copies have no terminator and exactly the cut's size,
  // so a reader that looks past the end trips the address sanitizer.
  const std::string text = "<A v=\"&amp;&#65;\"><!-- c --><B/>x&lt;</A>";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    std::unique_ptr<char[]> buffer(new char[cut == 0 ? 1 : cut]);
    std::memcpy(buffer.get(), text.data(), cut);
    XmlParseResult result;
    XmlNode node = ParseXml(buffer.get(), cut, &result);
    if (cut == 0) {
      EXPECT_EQ(Dump(node), "^");
    } else if (cut == text.size()) {
      // The source has the comment, then B, then the text; Dump prints them by kind instead.
      EXPECT_EQ(Dump(node), "A[v=&A]{\"x<\"}{! c }(B)");
    }
  }
}

TEST(XmlParser, ChildOutlivesItsReleasedParent) {
  XmlNode child;
  {
    XmlNode root = ParseXml("<A><B x=1/></A>");
    child = root.GetChild(0);
    // One reference is the parent's and one is held by the variable.
    EXPECT_EQ(child.RefCount(), 2);
    EXPECT_FALSE(child.GetParent().IsEmpty());
  }
  EXPECT_EQ(child.RefCount(), 1);
  // The parent is gone by now, so the child must have been detached from it and not left pointing
  // at a released record.
  EXPECT_TRUE(child.GetParent().IsEmpty());
  EXPECT_STREQ(child.GetAttribute("x"), "1");
  XmlNode& self = child;
  // The variable holds the only reference, so an assignment that released the old record before
  // taking the new one would free the very record it is about to keep.
  child = self;  // self-assignment keeps the record
  EXPECT_STREQ(child.GetName(), "B");
}

TEST(XmlParser, ManyAttributesAndLargeDocuments) {
  // More attributes than a tag's first room, and enough elements for several memory blocks,
  // so that some tag's attributes straddle the end of one.
  std::string text = "<Root>";
  for (int e = 0; e < 3000; ++e) {
    text += "<E";
    // The counts run from 1 to 40 and repeat, which makes 61500 attributes in all. A value is e *
    // 100 + a with a below 40, so no two are alike and one taken from another element would be
    // noticed.
    for (int a = 0; a < 1 + e % 40; ++a) {
      text += " a" + std::to_string(a) + "=\"" + std::to_string(e * 100 + a) + "\"";
    }
    text += "/>";
  }
  text += "</Root>";
  XmlParseResult result;
  XmlNode root = ParseXml(text.c_str(), &result);
  ASSERT_EQ(result.errorCode, kXmlOk);
  ASSERT_EQ(root.ChildCount(), 3000);
  for (int e = 0; e < 3000; ++e) {
    XmlNode element = root.GetChild(e);
    ASSERT_EQ(element.AttributeCount(), 1 + e % 40) << e;
    for (int a = 0; a < element.AttributeCount(); ++a) {
      // The text has a small 'a', so each of these look-ups also has to ignore case.
      std::string name = "A" + std::to_string(a);
      ASSERT_STREQ(element.GetAttribute(name.c_str()), std::to_string(e * 100 + a).c_str());
    }
  }
}

TEST(XmlParser, RecordsOutliveTheirDocumentsRoot) {
  XmlNode grandchild;
  XmlNode sibling;
  {
    XmlNode root = ParseXml("<A><B><C x=\"1\"/></B><D/></A>");
    // The handle to B in the middle is a temporary, so only A keeps B alive after this line.
    grandchild = root.GetChild(0).GetChild(0);
    sibling = root.GetChild(1);
    EXPECT_EQ(grandchild.RefCount(), 2);  // its parent's reference and ours
  }
  // B went with A; C and D live on without parents.
  EXPECT_TRUE(grandchild.GetParent().IsEmpty());
  EXPECT_TRUE(sibling.GetParent().IsEmpty());
  EXPECT_EQ(grandchild.RefCount(), 1);
  EXPECT_STREQ(grandchild.GetAttribute("X"), "1");
  // This lets go of D, so C is the last record of the document still held, and its name must
  // remain readable.
  sibling = XmlNode();
  EXPECT_STREQ(grandchild.GetName(), "C");

  // A parsed element takes more items later, past the exact arrays the parse made.
  XmlNode parsed = ParseXml("<A a=\"1\"><B/></A>");
  for (int i = 0; i < 20; ++i) {
    parsed.AddChild(("N" + std::to_string(i)).c_str(), false);
    parsed.AddAttribute(("k" + std::to_string(i)).c_str(), "v");
  }
  parsed.AddText("t");
  EXPECT_EQ(parsed.ChildCount(), 21);
  EXPECT_STREQ(parsed.GetChild(0).GetName(), "B");
  EXPECT_STREQ(parsed.GetChild(20).GetName(), "N19");
  EXPECT_STREQ(parsed.GetAttribute("a"), "1");
  EXPECT_STREQ(parsed.GetAttribute("K19"), "v");
  // One parsed and twenty added children, the same number of attributes, and one text make 43.
  EXPECT_EQ(parsed.ElementCount(), 21 + 21 + 1);
  // Both sides are plain pointers, so this compares addresses and not letters: the parent must be
  // the same record, not one with an equal name.
  EXPECT_EQ(parsed.GetChild(20).GetParent().GetName(), parsed.GetName());
}

TEST(XmlParser, BuildingWithNullAddsNothing) {
  XmlNode top = XmlNode::CreateTop();
  EXPECT_TRUE(top.AddChild(nullptr, false).IsEmpty());
  EXPECT_EQ(top.AddAttribute(nullptr, "v"), nullptr);
  // The count shows that the refused calls above left nothing behind in the node.
  EXPECT_EQ(top.ElementCount(), 0);
  EXPECT_EQ(XmlNode().AddText("t"), nullptr);
}

}  // namespace
