// Text entry editing through the engine's key and character dispatch: typing and its limits, the
// editing keys, word moves, undo groups and redo, the clipboard, focus and notifications.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_entry.h"
#include "tests/ui/widgets_test_support.h"

namespace {

using namespace platform;
using widgets_test::Notice;

constexpr int kEntryId = 313;

// The helpers send keys and characters to the engine, which passes them to the entry holding the
// focus. Shortcuts come as control characters: 3 copies, 22 pastes, 24 cuts and 26 undoes.
class TextEntryEditingTest : public widgets_test::WidgetTest {
 protected:
  // With both notify targets on, a notice reaches the dialog and the holder. The default limits
  // leave room for the longest text built with them, 16 characters.
  TextEntry* MakeEntry(int width = 200, int maxChars = 20) {
    auto* entry = new TextEntry(width, 20, maxChars, false);
    holder_->AddFocusableChild(entry, 0, 0);
    entry->SetFont(&font_, 10, 128);
    entry->SetId(kEntryId);
    entry->SetNotifyTargets(true, true);
    return entry;
  }

  // The only entry of a page emptied of the previous case's.
  TextEntry* FreshEntry(int width = 200, int maxChars = 20) {
    // The holder goes with the destroyed layers, so holder_ must point at a new one before
    // MakeEntry adds a child to it.
    dialog_->DestroyLayers();
    holder_ = new widgets_test::Holder;
    dialog_->AddLayer(holder_, 0, 0);
    return MakeEntry(width, maxChars);
  }

  // The modifiers are set as held before the key is dispatched and released right after, so a
  // shifted key cannot turn the next plain one into a selection or a word move.
  void Key(int key, bool shift = false, bool ctrl = false) {
    Hold(VK_SHIFT, shift);
    Hold(VK_CONTROL, ctrl);
    engine_.OnKeyDown(key, 1, 0);
    Hold(VK_SHIFT, false);
    Hold(VK_CONTROL, false);
  }

  void Type(const std::string& text) {
    // Where char is signed, an accented letter such as 0xE9 would reach OnChar as a negative
    // number; the cast makes it 233.
    for (char c : text) engine_.OnChar(static_cast<unsigned char>(c), 1, 0);
  }

  // Plays a script: characters are typed, {NAME} stands for a key or an action.
  void Play(TextEntry* entry, const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] != '{') {
        Type(std::string(1, script[i]));
        continue;
      }
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      // Leaves i on the closing brace, so the loop's own increment moves to the next step.
      i = end;
      if (name == "BS")
        Key(VK_BACK);
      else if (name == "DEL")
        Key(VK_DELETE);
      else if (name == "LEFT")
        Key(VK_LEFT);
      else if (name == "HOME")
        Key(VK_HOME);
      else if (name == "END")
        Key(VK_END);
      else if (name == "UNDO")
        engine_.OnChar(26, 1, 0);
      else if (name == "PASTE")
        engine_.OnChar(22, 1, 0);
      else if (name == "CLICK0")
        entry->OnLButtonDown(0, 0, 5);
      else if (name == "REFOCUS") {
        // Regaining the focus selects the whole text, so a character typed after this step
        // replaces it.
        entry->SetFocus(false);
        entry->SetFocus(true);
      } else {
        ADD_FAILURE() << "unknown step " << name;
      }
    }
  }

  // Text, caret at index caret, and a selection from anchor when it is not -1.
  void Place(TextEntry* entry, const std::string& text, int caret, int anchor) {
    // Goes to the focused entry, so the entry passed in must be the one with the focus, and empty.
    Type(text);
    Key(VK_HOME);
    // Plain Right presses walk to the anchor, then shifted keys stretch the selection to the
    // caret. For caret 4 and anchor 5 that is five Rights and one Shift+Left. Without an anchor
    // the walk already ends at the caret and neither loop below runs.
    const int from = anchor == -1 ? caret : anchor;
    for (int i = 0; i < from; ++i) Key(VK_RIGHT);
    while (entry->GetCaret() < caret) Key(VK_RIGHT, true);
    while (entry->GetCaret() > caret) Key(VK_LEFT, true);
  }

  static std::string Text(const TextEntry* entry) { return entry->GetTextRef().CStr(); }

  std::string Clipboard() {
    String text;
    engine_.GetClipboardText(&text);
    return text.CStr();
  }
};

// The width cases rest on glyphs 10 pixels wide: "abcd" takes 40, which a field of 40 refuses and
// one of 41 accepts, so the text must stay narrower than the field.
TEST_F(TextEntryEditingTest, TypingRespectsTheCountAndWidthLimits) {
  struct Case {
    const char* name;
    int maxChars;
    int width;
    int character;
    const char* result;
  } cases[] = {
      {"plain", 20, 200, 'd', "abcd"},
      {"count limit reached", 3, 200, 'd', "abc"},
      {"as wide as the field", 20, 40, 'd', "abc"},
      {"one pixel narrower", 20, 41, 'd', "abcd"},
      {"blank", 20, 200, ' ', "abc "},
      {"backspace character", 20, 200, 8, "abc"},
      {"tab character", 20, 200, 9, "abc"},
      {"escape character", 20, 200, 27, "abc"},
      {"no glyph in the font", 20, 200, 0xE8, "abc"},
      {"outside the code page", 20, 200, 0x1F600, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEntry* entry = FreshEntry(c.width, c.maxChars);
    Type("abc");
    // Sent directly and not through Type, because 0x1F600 does not fit in a char.
    engine_.OnChar(c.character, 1, 0);
    EXPECT_EQ(Text(entry), c.result);
    // The caret must stand at the end of the text whether the character was taken or refused.
    EXPECT_EQ(entry->GetCaret(), entry->GetTextRef().GetLength());
  }
}

TEST_F(TextEntryEditingTest, EditingKeys) {
  struct Case {
    const char* name;
    // The caret is the end that moves and the anchor the end that stays; -1 means no selection.
    // Left with caret 5 and anchor 2 therefore gives 4, one step from the caret, not the
    // selection's edge at 2.
    int caret, anchor;
    int key;
    bool shift, ctrl;
    const char* result;
    int caretAfter, anchorAfter;
  } cases[] = {
      {"home", 5, -1, VK_HOME, false, false, "hello world", 0, -1},
      {"end", 2, -1, VK_END, false, false, "hello world", 11, -1},
      {"left", 5, -1, VK_LEFT, false, false, "hello world", 4, -1},
      {"left at the start", 0, -1, VK_LEFT, false, false, "hello world", 0, -1},
      {"right at the end", 11, -1, VK_RIGHT, false, false, "hello world", 11, -1},
      {"shift+left starts a selection", 5, -1, VK_LEFT, true, false, "hello world", 4, 5},
      {"shift+home", 5, -1, VK_HOME, true, false, "hello world", 0, 5},
      {"left drops the selection", 5, 2, VK_LEFT, false, false, "hello world", 4, -1},
      {"meeting the anchor drops it", 4, 5, VK_RIGHT, true, false, "hello world", 5, -1},
      {"ctrl+right", 0, -1, VK_RIGHT, false, true, "hello world", 6, -1},
      {"ctrl+left", 11, -1, VK_LEFT, false, true, "hello world", 6, -1},
      {"ctrl+shift+right", 0, -1, VK_RIGHT, true, true, "hello world", 6, 0},
      {"backspace", 5, -1, VK_BACK, false, false, "hell world", 4, -1},
      {"backspace at the start", 0, -1, VK_BACK, false, false, "hello world", 0, -1},
      {"delete", 5, -1, VK_DELETE, false, false, "helloworld", 5, -1},
      {"delete at the end", 11, -1, VK_DELETE, false, false, "hello world", 11, -1},
      {"shift+delete without selection", 5, -1, VK_DELETE, true, false, "hell world", 4, -1},
      {"backspace deletes the selection", 6, 0, VK_BACK, false, false, "world", 0, -1},
      {"delete deletes the selection", 11, 6, VK_DELETE, false, false, "hello ", 6, -1},
      {"shift+delete cuts the selection", 5, 0, VK_DELETE, true, false, " world", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEntry* entry = FreshEntry();
    Place(entry, "hello world", c.caret, c.anchor);
    // Confirms the starting state first, so that a failure in Place is not taken for one of the
    // key under test.
    ASSERT_EQ(entry->GetCaret(), c.caret);
    ASSERT_EQ(entry->GetAnchor(), c.anchor);
    Key(c.key, c.shift, c.ctrl);
    EXPECT_EQ(Text(entry), c.result);
    EXPECT_EQ(entry->GetCaret(), c.caretAfter);
    EXPECT_EQ(entry->GetAnchor(), c.anchorAfter);
  }
}

TEST_F(TextEntryEditingTest, WordsAreRunsOfLettersAndDigits) {
  TextEntry* entry = MakeEntry();
  // Words start at 0, 4 and 8 and the text ends at 10. The comma and blanks belong to no word, so
  // a move right from 1 skips them and lands on 4.
  Type("ab, c\xE9  9f");  // the accented letter counts as a letter
  // Positions outside the text act like its nearest end: -3 gives the same results as 0, and 99
  // the same as 10.
  struct Case {
    int from, left, right;
  } cases[] = {{0, 0, 4}, {1, 0, 4},  {2, 0, 4},   {4, 0, 8},  {5, 4, 8},
               {6, 4, 8}, {8, 4, 10}, {10, 8, 10}, {-3, 0, 4}, {99, 8, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(entry->WordLeft(c.from), c.left) << c.from;
    EXPECT_EQ(entry->WordRight(c.from), c.right) << c.from;
  }
}

// Undo has one level: a second undo takes back the first and so works as redo. Text that an undo
// brings back is selected if it had been deleted or is being redone. For "abcd" and two
// Backspaces, undo returns "cd" with the anchor at 2 and the caret at 4.
TEST_F(TextEntryEditingTest, UndoGroupsAndRedo) {
  struct Case {
    const char* name;
    const char* script;
    const char* result;
    int caret, anchor;
  } cases[] = {
      {"typing undoes as one group", "abc{UNDO}", "", 0, -1},
      {"a second undo redoes, selected", "abc{UNDO}{UNDO}", "abc", 3, 0},
      {"a third undo undoes again", "abc{UNDO}{UNDO}{UNDO}", "", 0, -1},
      {"backspaces restore selected", "abcd{BS}{BS}{UNDO}", "abcd", 4, 2},
      {"deletes restore selected", "abc{HOME}{DEL}{DEL}{UNDO}", "abc", 2, 0},
      {"a caret key starts a new group", "ab{LEFT}c{UNDO}", "ab", 1, -1},
      {"a new kind starts a new group", "abc{BS}d{UNDO}", "ab", 2, -1},
      {"an edit after undo starts a new group", "abc{UNDO}x{UNDO}", "", 0, -1},
      // A focus change or a click ends the group: the undo restores the text the caret and
      // the selection were placed in, and the next Backspace works on that text.
      {"refocus ends the group", "abc{REFOCUS}x{UNDO}", "abc", 3, 0},
      {"refocus then backspace", "abc{REFOCUS}x{UNDO}{BS}", "", 0, -1},
      {"a click ends the group", "abc{CLICK0}x{UNDO}", "abc", 0, -1},
      {"a click then backspaces", "abcdef{BS}{CLICK0}{DEL}{UNDO}{BS}", "bcde", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEntry* entry = FreshEntry();
    Play(entry, c.script);
    EXPECT_EQ(Text(entry), c.result);
    EXPECT_EQ(entry->GetCaret(), c.caret);
    EXPECT_EQ(entry->GetAnchor(), c.anchor);
  }
}

TEST_F(TextEntryEditingTest, ClipboardCopyCutAndPaste) {
  TextEntry* entry = MakeEntry();
  engine_.SetClipboardText("old");
  Type("hello world");
  engine_.OnChar(3, 1, 0);  // nothing selected: nothing copied
  EXPECT_EQ(Clipboard(), "old");

  // Ctrl+Shift+Right from the start selects up to the next word, so the copy includes the blank
  // after "hello".
  Key(VK_HOME);
  Key(VK_RIGHT, true, true);
  engine_.OnChar(3, 1, 0);
  EXPECT_EQ(Clipboard(), "hello ");
  EXPECT_EQ(Text(entry), "hello world");

  engine_.OnChar(24, 1, 0);
  EXPECT_EQ(Text(entry), "world");
  Key(VK_END);
  engine_.OnChar(22, 1, 0);
  EXPECT_EQ(Text(entry), "worldhello ");
  EXPECT_EQ(entry->GetCaret(), 11);
  engine_.OnChar(26, 1, 0);
  EXPECT_EQ(Text(entry), "world");
  engine_.OnChar(26, 1, 0);  // redo selects what was pasted
  EXPECT_EQ(entry->GetAnchor(), 5);
  EXPECT_EQ(entry->GetCaret(), 11);

  // The redo left anchor 5 and caret 11 around "hello " with its blank; one step back to 10 leaves
  // the blank out.
  Key(VK_LEFT, true);  // "hello" selected
  Key(VK_INSERT, false, true);
  EXPECT_EQ(Clipboard(), "hello");
  Key(VK_HOME);
  Key(VK_INSERT, true);
  EXPECT_EQ(Text(entry), "helloworldhello ");
}

TEST_F(TextEntryEditingTest, PasteKeepsKnownGlyphsAndRespectsTheLimits) {
  // A paste that would pass the count limit is refused whole, not cut short: "ab" and "xyz" make 5
  // characters against a limit of 4, and the text stays "ab" instead of becoming "abxy".
  struct Case {
    const char* name;
    int maxChars;
    const char* clipboard;
    const char* result;
  } cases[] = {
      {"unknown characters dropped", 20, "x\xE8y\nz", "abxyz"},
      {"too many characters", 4, "xyz", "ab"},
      {"only unknown characters", 20, "\xE8\x80", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEntry* entry = FreshEntry(200, c.maxChars);
    Type("ab");
    engine_.SetClipboardText(c.clipboard);
    engine_.OnChar(22, 1, 0);
    EXPECT_EQ(Text(entry), c.result);
  }
}

TEST_F(TextEntryEditingTest, GainingTheFocusSelectsAllAndOnlyTheFocusedEntryTakesInput) {
  TextEntry* first = MakeEntry();
  TextEntry* second = MakeEntry();
  ASSERT_TRUE(first->HasFocus());
  Type("abc");
  EXPECT_EQ(Text(second), "");

  engine_.OnChar(9, 1, 0);  // Tab moves the focus
  ASSERT_TRUE(second->HasFocus());
  Type("de");
  Key(VK_HOME);
  EXPECT_EQ(Text(first), "abc");
  EXPECT_EQ(first->GetCaret(), 3);

  // With two focusable entries, a second Tab comes back round to the first, whose text is now
  // selected from 0 to 3. The "x" typed next replaces all of it.
  engine_.OnChar(9, 1, 0);
  EXPECT_EQ(first->GetCaret(), 3);
  EXPECT_EQ(first->GetAnchor(), 0);
  Type("x");
  EXPECT_EQ(Text(first), "x");
  EXPECT_EQ(Text(second), "de");
}

TEST_F(TextEntryEditingTest, NotifiesEveryEditAndCaretKeyButNotEnterOrCopy) {
  TextEntry* entry = MakeEntry();
  // Edits and caret moves send the same notice, code 1 with no values, so a receiver has to read
  // the text from the entry itself.
  const Notice changed{kEntryId, 1, 0, 0};
  dialog_->notices.clear();
  holder_->notices.clear();
  Type("a");
  Key(VK_LEFT);
  // Shift alone neither edits nor moves the caret, so only the letter and the Left key are counted
  // below.
  Key(VK_SHIFT);
  EXPECT_EQ(dialog_->notices, (std::vector<Notice>{changed, changed}));
  EXPECT_EQ(holder_->notices, dialog_->notices);

  dialog_->notices.clear();
  engine_.OnChar(13, 1, 0);
  engine_.OnChar(3, 1, 0);
  // The Left key had put the caret before "a". This click, to the right of the 10 pixel glyph,
  // moves it behind, which is why "b" later gives "ab" and not "ba".
  entry->OnLButtonDown(0, 15, 5);
  EXPECT_EQ(dialog_->enterKeys, 1);
  EXPECT_EQ(Text(entry), "a");
  EXPECT_TRUE(dialog_->notices.empty());

  entry->SetNotifyTargets(false, false);
  Type("b");
  EXPECT_TRUE(dialog_->notices.empty());
  EXPECT_EQ(Text(entry), "ab");
}

}  // namespace
