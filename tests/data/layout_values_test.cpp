/*
 * Writes small layout files into a temporary data folder, loads them, and checks what the
 * resulting LayerLayout answers for each id. Values are read through typed getters; the final flag
 * of most lookups decides whether the global layout, which is shared state, is asked before the
 * layout itself. Later tests place parts beside the main file and check where their elements land,
 * which Includes are refused, and how depth, nesting and repetition are limited. A file has to be
 * written before the load that reads it, or before the load of a file that includes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/data/layout_fixture.h"

namespace {

class LayoutValues : public LayoutFixture {};

// Asks for each id by its own kind and also by some wrong ones, so the answers to mismatched
// queries are fixed as well as the normal ones.
TEST_F(LayoutValues, ConstantsStringsAndArraysByKind) {
  // Good entries stand among odd ones: a type FLOAT, an array without an ID, an Item without a
  // Value, an id defined twice and an Item outside any array. If the stray 99 or 7 reached one of
  // the named arrays, its size or contents below would no longer match.
  LayerLayout* layout = Load("Values.xml", R"(<?xml version="1.0"?>
<Layer>
  <Constant ID="INT_SPEED" Type="int" Value="42"/>
  <Constant ID="RECT_BOARD" Type="RECT" Left="1" Top="2" Right="30" Bottom="40"/>
  <Constant ID="POINT_START" Type="Point" x="-5" y="6"/>
  <Constant ID="INT_BAD_TYPE" Type="FLOAT" Value="1"/>
  <Constant Type="INT_ARRAY"><Item Value="99"/></Constant>
  <Constant ID="INTARRAY_STEPS" Type="INT_ARRAY"><Item Value="3"/><Item/><Item Value="9"/>
  </Constant>
  <Constant ID="RECTARRAY_SLOTS" Type="RECT_ARRAY"><Item Left="1" Right="2"/></Constant>
  <Constant ID="POINTARRAY_PATH" Type="POINT_ARRAY"><Item x="1" y="2"/><Item x="3" y="4"/>
  </Constant>
  <String ID="STRING_TITLE" Display="first"/>
  <String ID="STRING_TITLE" Display="second"/>
  <String ID="STRING_EMPTY" Display=""/>
  <String ID="STRING_ABSENT"/>
  <StringArray ID="STRING_NAMES"><StringItem Display="Ann"/><StringItem/>
    <StringItem Display="Bo"/></StringArray>
  <Item Value="7"/>
  <PackedImage Src="sheet.png" ID="IMG_SHEET">
    <ImageItem ID="IMG_PIECE" Left="10" Top="20" Right="30" Bottom="40"/>
  </PackedImage>
</Layer>)");
  ASSERT_NE(layout, nullptr);

  // One row drives three lookups of the same id: the tag of the stored value, the single word and
  // the rectangle.
  struct Case {
    const char* id;
    int tag;  // 0: absent
    // What GetValueWord gives: a point answers with its x, while a string, an array or an unknown
    // id gives 0.
    int word;
    // Filled from the front with the numbers the value has: the int 42 reads as left 42, the point
    // (-5, 6) as left -5 and top 6, and the rest stays 0.
    Rect rect;
  } cases[] = {
      {"INT_SPEED", LayoutValue::kInt, 42, {42, 0, 0, 0}},
      {"RECT_BOARD", LayoutValue::kRect, 1, {1, 2, 30, 40}},  // asked for a word: its left
      {"POINT_START", LayoutValue::kPoint, -5, {-5, 6, 0, 0}},
      {"INT_BAD_TYPE", 0, 0, {}},
      {"STRING_TITLE", LayoutValue::kString, 0, {}},
      {"INTARRAY_STEPS", LayoutValue::kIntArray, 0, {}},
      {"NEVER_DEFINED", 0, 0, {}},
  };
  for (const Case& c : cases) {
    const LayoutValue* value = layout->FindValue(Id(c.id), true);
    // Null is turned into 0 so that absent and stored ids share one comparison; this needs every
    // kind tag in the table to differ from 0.
    EXPECT_EQ(value != nullptr ? value->GetTag() : 0, c.tag) << c.id;
    EXPECT_EQ(layout->GetValueWord(Id(c.id), true), c.word) << c.id;
    // Declared inside the loop so that no row sees the numbers of the row before it. An id without
    // a value must end with four zeros.
    Rect rect;
    layout->GetRect(&rect, Id(c.id), true);
    EXPECT_EQ(rect.left, c.rect.left) << c.id;
    EXPECT_EQ(rect.top, c.rect.top) << c.id;
    EXPECT_EQ(rect.right, c.rect.right) << c.id;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.id;
  }
  IntPoint point;
  layout->GetPoint(&point, Id("POINT_START"), true);
  EXPECT_EQ(point.x, -5);
  EXPECT_EQ(point.y, 6);

  // When an id is defined twice, the later definition wins.
  EXPECT_STREQ(layout->GetValueText(Id("STRING_TITLE"), true), "second");
  // An empty Display reads as null, just as a missing one does. HasValue still reports an id that
  // was defined without text, so it can tell "no text" from "no such id".
  EXPECT_EQ(layout->GetValueText(Id("STRING_EMPTY"), true), nullptr);
  EXPECT_EQ(layout->GetValueText(Id("STRING_ABSENT"), true), nullptr);
  EXPECT_TRUE(layout->HasValue(Id("STRING_ABSENT")));
  EXPECT_EQ(layout->GetValueText(Id("INT_SPEED"), true), nullptr);

  const std::vector<int>* steps = layout->GetIntArray(Id("INTARRAY_STEPS"), true);
  ASSERT_NE(steps, nullptr);
  // The Item without a Value keeps its place as 0, so the 9 stays at index 2.
  EXPECT_EQ(*steps, (std::vector<int>{3, 0, 9}));
  const std::vector<Rect>* slots = layout->GetRectArray(Id("RECTARRAY_SLOTS"), true);
  ASSERT_NE(slots, nullptr);
  ASSERT_EQ(slots->size(), 1u);
  EXPECT_EQ((*slots)[0].right, 2);
  const std::vector<IntPoint>* path = layout->GetPointArray(Id("POINTARRAY_PATH"), true);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->size(), 2u);
  EXPECT_EQ((*path)[1].y, 4);
  const std::vector<String>* names = layout->GetStringArray(Id("STRING_NAMES"), true);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_STREQ((*names)[0].CStr(), "Ann");
  // Inside an array a missing Display becomes an empty string, not null as for a single String,
  // and the entry still counts towards the size of 3.
  EXPECT_STREQ((*names)[1].CStr(), "");
  EXPECT_EQ(layout->GetIntArray(Id("STRING_NAMES"), true), nullptr);  // not an int array
  // GetArray gives null for a plain int, yet it finds the string array that GetIntArray refused
  // just above.
  EXPECT_EQ(layout->GetArray(Id("INT_SPEED"), true), nullptr);
  EXPECT_NE(layout->GetArray(Id("STRING_NAMES"), true), nullptr);

  int imageId = -1;
  Rect piece;
  // Looking up a piece gives two results: the id of the PackedImage around it and the piece's
  // rectangle.
  ASSERT_TRUE(layout->GetImageRect(Id("IMG_PIECE"), &imageId, &piece, true));
  EXPECT_EQ(imageId, Id("IMG_SHEET"));
  EXPECT_EQ(piece.right, 30);
  // A marker number shows that a failed lookup leaves the caller's image id as it was.
  imageId = 77;
  EXPECT_FALSE(layout->GetImageRect(Id("IMG_NONE"), &imageId, &piece, true));
  EXPECT_EQ(imageId, 77);
}

// The same ids are defined in both layouts with different numbers, so each result tells who
// answered: 1 and 5 are global, 2 and 9 belong to the screen. With true the global layout wins and
// the screen fills in what it lacks; with false the screen's own value is returned.
TEST_F(LayoutValues, GlobalLayoutAnswersFirst) {
  folder_.Write("Data/Global.xml", R"(<?xml version="1.0"?>
<Layer>
  <Constant ID="INT_SHARED" Type="INT" Value="1"/>
  <String ID="STRING_QUESTION" Display="Keep 3D?"/>
  <PackedImage Src="g.png" ID="IMG_G"><ImageItem ID="IMG_SHARED_PIECE" Right="5"/></PackedImage>
</Layer>)");
  // Takes no path: it picks up the Data/Global.xml written above, so that file must exist first.
  ASSERT_TRUE(LoadGlobalLayoutFile());
  LayerLayout* screen = Load("Screen.xml", R"(<?xml version="1.0"?>
<Layer>
  <Constant ID="INT_SHARED" Type="INT" Value="2"/>
  <Constant ID="INT_OWN" Type="INT" Value="3"/>
  <PackedImage Src="s.png" ID="IMG_S"><ImageItem ID="IMG_SHARED_PIECE" Right="9"/></PackedImage>
</Layer>)");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetValueWord(Id("INT_SHARED"), true), 1);
  EXPECT_EQ(screen->GetValueWord(Id("INT_SHARED"), false), 2);
  EXPECT_EQ(screen->GetValueWord(Id("INT_OWN"), true), 3);
  EXPECT_EQ(screen->GetValueWord(Id("INT_NOWHERE"), true), 0);
  EXPECT_STREQ(screen->GetValueText(Id("STRING_QUESTION"), true), "Keep 3D?");
  EXPECT_EQ(GetGlobalValueWord(Id("INT_SHARED")), 1);
  // INT_OWN is defined in the screen alone, and the global getter does not look there.
  EXPECT_EQ(GetGlobalValueWord(Id("INT_OWN")), 0);
  Rect piece;
  int imageId = -1;
  // The rectangle and the sheet id come from the same layout: right 5 goes with IMG_G, not with
  // the screen's IMG_S.
  ASSERT_TRUE(screen->GetImageRect(Id("IMG_SHARED_PIECE"), &imageId, &piece, true));
  EXPECT_EQ(piece.right, 5);
  EXPECT_EQ(imageId, Id("IMG_G"));
  ASSERT_TRUE(screen->GetImageRect(Id("IMG_SHARED_PIECE"), &imageId, &piece, false));
  EXPECT_EQ(piece.right, 9);

  // Once the global layout is freed, the lookup that gave 1 falls through to the screen's 2, and
  // the global getter answers 0.
  FreeGlobalLayout();
  EXPECT_EQ(screen->GetValueWord(Id("INT_SHARED"), true), 2);
  EXPECT_EQ(GetGlobalValueWord(Id("INT_SHARED")), 0);
  EXPECT_FALSE(LoadGlobalLayout((folder_.Root() + "Data\\Missing.xml").c_str()));
  EXPECT_EQ(GetGlobalLayout(), nullptr);
}

// A part that loads acts as if its elements were written at that spot, and the children of its
// Include are read too. An Include that fails loses its own children, but the elements after it
// still load.
TEST_F(LayoutValues, IncludesLoadInPlaceWithGuards) {
  folder_.Write("Data/Parts/Buttons.inc", R"(<String ID="STRING_FROM_INCLUDE" Display="inc"/>
<Layer x="7" PaintFirst="false" Path="Deeper"/>
<Include Src="\Data\Parts\Nested.inc"/>)");
  folder_.Write("Data/Parts/Nested.inc", R"(<Constant ID="INT_NESTED" Type="INT" Value="5"/>)");
  // The String element is never closed, so the part fails to parse and nothing from it is kept.
  folder_.Write("Data/Parts/Broken.inc", R"(<String ID="STRING_BROKEN" Display="x")");
  // The Include of itself stands before the constant, so finding INT_SELF also shows that a
  // refused Include does not end the file it stands in.
  folder_.Write("Data/Parts/Self.inc", R"(<Include Src="\Data\Parts\Self.inc"/>
<Constant ID="INT_SELF" Type="INT" Value="1"/>)");
  folder_.Write("outside.inc", R"(<Constant ID="INT_OUTSIDE" Type="INT" Value="1"/>)");
  LayerLayout* layout = Load("Main.xml", R"(<?xml version="1.0"?>
<Layer x="1" y="2">
  <Include Src="Data\Parts\Buttons.inc">
    <String ID="STRING_AFTER_GOOD" Display="kept"/>
  </Include>
  <Include Src="Data\Parts\Missing.inc"><String ID="STRING_SKIPPED_1" Display="x"/></Include>
  <Include Src="Data\Parts\Broken.inc"><String ID="STRING_SKIPPED_2" Display="x"/></Include>
  <Include Src="\Data\Parts\Self.inc"/>
  <Include Src="Deeper\..\..\..\outside.inc"/>
  <Include Src="\Data\Main.xml"><String ID="STRING_SKIPPED_3" Display="x"/></Include>
  <String ID="STRING_LAST" Display="last"/>
</Layer>)");
  ASSERT_NE(layout, nullptr);
  EXPECT_STREQ(layout->GetValueText(Id("STRING_FROM_INCLUDE"), false), "inc");
  EXPECT_EQ(layout->GetValueWord(Id("INT_NESTED"), false), 5);
  EXPECT_STREQ(layout->GetValueText(Id("STRING_AFTER_GOOD"), false), "kept");
  EXPECT_FALSE(layout->HasValue(Id("STRING_SKIPPED_1")));
  EXPECT_FALSE(layout->HasValue(Id("STRING_SKIPPED_2")));
  EXPECT_FALSE(layout->HasValue(Id("STRING_BROKEN")));
  EXPECT_FALSE(layout->HasValue(Id("STRING_SKIPPED_3")));  // the file including itself
  // A file that includes itself loads once; the inner Include of itself fails.
  EXPECT_EQ(layout->GetValueWord(Id("INT_SELF"), false), 1);
  EXPECT_FALSE(layout->HasValue(Id("INT_OUTSIDE")));  // above the program folder
  // STRING_LAST follows all the refused Includes, so it is found only if none of them stopped the
  // load.
  EXPECT_STREQ(layout->GetValueText(Id("STRING_LAST"), false), "last");
  // The included Layer element acts like the main one.
  EXPECT_EQ(layout->GetX(), 7);
  // The included Layer names no y, so the 2 from the main file stands.
  EXPECT_EQ(layout->GetY(), 2);
  EXPECT_FALSE(layout->PaintsFirst());
  // Path is taken from the data root and kept with a trailing backslash, ready for a file name to
  // be appended.
  EXPECT_EQ(layout->GetFolder().ToStdString(), folder_.Root() + "Deeper\\");
}

// Each file defines one constant and includes the next, so the constants that exist show how far
// the chain was followed. Reaching the limit drops the rest of the chain but keeps the layout.
TEST_F(LayoutValues, IncludeChainsStopAtTheDepthLimit) {
  // Four files more than the limit, so that the limit ends the chain and not a lack of files.
  const int files = LayerLayout::kMaxIncludeDepth + 4;
  for (int i = 0; i < files; ++i) {
    folder_.Write("Data/Chain" + std::to_string(i) + ".inc",
                  "<Constant ID=\"INT_CHAIN_" + std::to_string(i) +
                      "\" Type=\"INT\" Value=\"1\"/><Include Src=\"\\Data\\Chain" +
                      std::to_string(i + 1) + ".inc\"/>");
  }
  LayerLayout* layout = Load(
      "Chain.xml", "<?xml version=\"1.0\"?><Layer><Include Src=\"Data\\Chain0.inc\"/></Layer>");
  ASSERT_NE(layout, nullptr);
  EXPECT_TRUE(layout->HasValue(Id("INT_CHAIN_0")));
  // Chain0 is the first level, so the last one allowed is numbered one below the limit. With a
  // limit of 8, for example, INT_CHAIN_7 would exist and INT_CHAIN_8 would not.
  EXPECT_TRUE(layout->HasValue(
      Id(("INT_CHAIN_" + std::to_string(LayerLayout::kMaxIncludeDepth - 1)).c_str())));
  EXPECT_FALSE(
      layout->HasValue(Id(("INT_CHAIN_" + std::to_string(LayerLayout::kMaxIncludeDepth)).c_str())));
}

// No single file goes much deeper than 200, so the bound is met only if an Include carries on the
// count of the elements around it. A count restarted in each file would let INT_C through.
TEST_F(LayoutValues, NestingAcrossIncludesIsBounded) {
  // Each file nests 200 deep and includes the next at its innermost element.
  auto nested = [](const std::string& inner) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "<g>";
    text += inner;
    for (int i = 0; i < 200; ++i) text += "</g>";
    return text;
  };
  folder_.Write(
      "Data/B.inc",
      nested(R"(<Constant ID="INT_B" Type="INT" Value="2"/><Include Src="\Data\C.inc"/>)"));
  folder_.Write("Data/C.inc", nested(R"(<Constant ID="INT_C" Type="INT" Value="3"/>)"));
  LayerLayout* layout = Load(
      "Deep.xml",
      "<?xml version=\"1.0\"?><Layer>" +
          nested(R"(<Constant ID="INT_A" Type="INT" Value="1"/><Include Src="\Data\B.inc"/>)") +
          "</Layer>");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetValueWord(Id("INT_A"), false), 1);
  EXPECT_EQ(layout->GetValueWord(Id("INT_B"), false), 2);  // about 400 deep
  EXPECT_FALSE(layout->HasValue(Id("INT_C")));             // about 600 deep
}

// Covers both array forms, StringArray and a Constant of type INT_ARRAY. In each, one item is
// added, a String takes over the id, and a second item arrives when the array no longer exists.
TEST_F(LayoutValues, AnArrayReplacedInsideItselfTakesNoMoreItems) {
  // The inner elements replace the array's value under its id; the items after them must not
  // reach the value they replaced, which is gone.
  LayerLayout* layout = Load("Replaced.xml", R"(<?xml version="1.0"?><Layer>
  <StringArray ID="STRING_LIST"><StringItem Display="a"/>
    <String ID="STRING_LIST" Display="replaced"/><StringItem Display="b"/></StringArray>
  <Constant ID="INTARRAY_LIST" Type="INT_ARRAY"><Item Value="1"/>
    <String ID="INTARRAY_LIST" Display="replaced"/><Item Value="2"/></Constant>
</Layer>)");
  ASSERT_NE(layout, nullptr);
  EXPECT_STREQ(layout->GetValueText(Id("STRING_LIST"), false), "replaced");
  // Null here shows that the id now holds a single string and that the late item "b" did not bring
  // the list back.
  EXPECT_EQ(layout->GetStringArray(Id("STRING_LIST"), false), nullptr);
  EXPECT_STREQ(layout->GetValueText(Id("INTARRAY_LIST"), false), "replaced");
}

// The guard against a file including itself must not turn away a file that has already finished
// loading. The third Include writes the path in capitals and must find the same part.
TEST_F(LayoutValues, AFileIncludedOftenIsReadEachTime) {
  folder_.Write("Data/Part.inc", R"(<Group x="3"/><Constant ID="INT_PART" Type="INT" Value="4"/>)");
  LayerLayout* layout = Load("Thrice.xml", R"(<?xml version="1.0"?><Layer>
  <Include Src="\Data\Part.inc"/><Include Src="\Data\Part.inc"/>
  <Group><Include Src="Data\PART.INC"/></Group>
</Layer>)");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetGroupList().size(), 4u);  // three from the part, one around it
  EXPECT_EQ(layout->GetValueWord(Id("INT_PART"), false), 4);
}

// Passing this limit is treated more strictly than a refused Include: the whole load gives null
// instead of a layout with a piece left out.
TEST_F(LayoutValues, IncludesThatMultiplyAreBounded) {
  // Each file includes the next four times: nine levels would make 4^9 copies of the last.
  const int levels = 9;
  for (int i = 0; i < levels; ++i) {
    const std::string next = "<Include Src=\"\\Data\\Fan" + std::to_string(i + 1) + ".inc\"/>";
    folder_.Write("Data/Fan" + std::to_string(i) + ".inc", next + next + next + next);
  }
  // Fan9 ends the fan. Fan0 would reach it 4^9 = 262144 times, while Fan5, with four doubling
  // files from Fan5 to Fan8, reaches it 4^4 = 256 times.
  folder_.Write("Data/Fan" + std::to_string(levels) + ".inc",
                R"(<Constant ID="INT_LEAF" Type="INT" Value="1"/>)");
  EXPECT_EQ(
      Load("Fan.xml", R"(<?xml version="1.0"?><Layer><Include Src="\Data\Fan0.inc"/></Layer>)"),
      nullptr);
  // Fewer levels stay below the limit and load whole.
  EXPECT_NE(
      Load("Small.xml", R"(<?xml version="1.0"?><Layer><Include Src="\Data\Fan5.inc"/></Layer>)"),
      nullptr);
}

}  // namespace
