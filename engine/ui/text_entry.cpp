/*
 * Keeps one line of text together with a caret, a selection anchor and a scroll offset, and edits
 * it from keys, characters, the clipboard and the mouse. An insertion or deletion first passes
 * through RecordUndo, while the old text and selection still stand, then alters the text and ends
 * in Refresh, which redraws and notifies. Caret moves and focus changes close the current undo
 * group, so the next edit takes a new snapshot. Drawing works out the scroll offset from the caret
 * just before it paints, and mouse positions are turned into indices through that same offset.
 */
#include "engine/ui/text_entry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/ui/dialog.h"
#include "engine/ui/font.h"
#include "platform/text_encoding.h"
#include "platform/window.h"

namespace {

// Characters that the window layer makes from Ctrl key combinations and Enter.
constexpr char kCopyChar = 3;
constexpr char kEnterChar = 13;
constexpr char kPasteChar = 22;
constexpr char kCutChar = 24;
constexpr char kUndoChar = 26;

// The caret keeps this many characters visible on either side when the text scrolls.
constexpr int kScrollMargin = 5;
constexpr int kCaretPhaseMs = 500;
constexpr int kShiftBit = 4;  // of the mouse modifier word

// The held state is the top bit of the 16-bit key state, so a held key reads as negative; the low
// bit is only the toggle state.
bool KeyHeld(int virtualKey) {
  return platform::GetKeyState(virtualKey) < 0;
}

bool IsWordChar(char c) {
  return platform::Cp1252IsAlphaNumeric(c);
}

}  // namespace

TextEntry::TextEntry(int width, int height, int maxChars, bool underline)
    : frame_{-4, -2, width + 4, height + 4},
      width_(width),
      height_(height),
      maxChars_(maxChars),
      underline_(underline) {}

void TextEntry::SetFont(Font* font, int textY, int inactiveAlpha) {
  font_ = font;
  textY_ = textY;
  inactiveAlpha_ = inactiveAlpha;
}

void TextEntry::SetColours(uint32_t selection, uint32_t caret) {
  selectionColour_ = selection;
  caretColour_ = caret;
}

void TextEntry::SetFrame(uint32_t a, uint32_t b, uint32_t c) {
  frameA_ = a;
  frameB_ = b;
  frameC_ = c;
  framed_ = true;
}

void TextEntry::GetText(String* out) const {
  if (out) *out = text_;
}

// The anchor may lie on either side of the caret: caret 2 with anchor 7, or the reverse, gives
// start 2 and length 5.
int TextEntry::GetSelectionStart() const {
  return anchor_ == -1 ? caret_ : std::min(caret_, anchor_);
}

int TextEntry::GetSelectionLength() const {
  return anchor_ == -1 ? 0 : std::abs(caret_ - anchor_);
}

// --- Focus and notification -------------------------------------------------------------------

void TextEntry::SetFocus(bool focus) {
  BreakUndoGroup();
  focused_ = focus;
  if (!focus) return;
  caret_ = text_.GetLength();
  anchor_ = text_.IsEmpty() ? -1 : 0;
  Refresh();
}

void TextEntry::Refresh() {
  // Lights the caret at once, so it stays visible while it is being moved or typed with, whatever
  // phase the blink was in.
  caretShown_ = true;
  RequestRedraw();
  OnTextChanged(text_);
  // The text itself cannot travel in a 32-bit notification argument; the owner reads it with
  // GetText.
  if (notifyDialog_) NotifyDialog(id_, kTextChanged, 0, 0);
  if (notifyParent_) NotifyParent(id_, kTextChanged, 0, 0);
}

// --- Editing ----------------------------------------------------------------------------------

bool TextEntry::CanInsert(const char* s) const {
  if (!font_ || !s) return false;
  const int added = static_cast<int>(std::strlen(s));
  const int selection = GetSelectionLength();
  // The selection counts as already gone, because the insertion replaces it: with a limit of 10, a
  // text of 8 with 3 selected accepts 5 more.
  if (text_.GetLength() + added - selection > maxChars_) return false;
  String rest = text_;
  if (selection > 0) rest.Delete(GetSelectionStart(), selection);
  // Appending is enough here, as only the total width is tested and not where the new text goes.
  rest += s;
  return font_->TextWidth(rest.CStr()) < width_;
}

// Skips the rest of the current word and then the gap after it, landing on the next word's start:
// in "ab, cd", 0 leads to 4.
int TextEntry::WordRight(int index) const {
  const int length = text_.GetLength();
  int i = std::clamp(index, 0, length);
  while (i < length && IsWordChar(text_[i])) ++i;
  while (i < length && !IsWordChar(text_[i])) ++i;
  return i;
}

// Mirror of WordRight: skips the gap before the index, then the word, and stops at that word's
// first character. In "ab, cd", 6 leads to 4 and 4 leads to 0.
int TextEntry::WordLeft(int index) const {
  int i = std::clamp(index, 0, text_.GetLength());
  while (i > 0 && !IsWordChar(text_[i - 1])) --i;
  while (i > 0 && IsWordChar(text_[i - 1])) --i;
  return i;
}

int TextEntry::CharIndexAt(int x) const {
  const int length = text_.GetLength();
  // Left of the field the result is one character before the first shown one, so dragging out on
  // that side scrolls the text step by step.
  if (x < 0) return scroll_ > 0 ? scroll_ - 1 : 0;
  if (!font_ || scroll_ >= length) return length;
  int count = 0;
  const int* advances = font_->GetAdvances(text_.CStr() + scroll_, &count);
  if (!advances) return length;
  int pen = 0;
  for (int i = 0; i < count; ++i) {
    // A position belongs to the gap nearest to it. With advances of 10, x = 4 gives the first
    // index and x = 5 the second, since half of 10 is not above 5.
    if (pen + advances[i] / 2 > x) return scroll_ + i;
    pen += advances[i];
  }
  return length;
}

// Must run before the text, caret or selection changes, because it copies the text and reads the
// selection. For deletions n is a code: 0 one character backward, 1 one forward, otherwise the
// selection; for a paste it is the inserted length. Edits of the same kind only add to the counts,
// keeping the first snapshot.
void TextEntry::RecordUndo(int kind, int n) {
  if (kind != undoKind_) {
    undoSnapshot_ = text_;
    undoKind_ = kind;
    undoPosition_ = GetSelectionStart();
    inserted_ = 0;
    deleted_ = 0;
  }
  switch (kind) {
    case kUndoDelete:
      if (n == 0) {
        // Backspace moves the group's start left. Two of them from caret 5 leave position 3 and 2
        // deleted, so Undo selects the restored range 3 to 5.
        --undoPosition_;
        ++deleted_;
      } else if (n == 1) {
        ++deleted_;
      } else {
        deleted_ += GetSelectionLength();
      }
      break;
    case kUndoType:
      deleted_ += GetSelectionLength();
      ++inserted_;
      break;
    case kUndoPaste:
      deleted_ += GetSelectionLength();
      inserted_ += n;
      break;
    default:
      break;
  }
}

// Exchanges text and snapshot, and the two counts, so that calling it again reverses it. After
// typing 3 characters at 2, the first call puts the caret at 2; the second brings them back,
// selected from 2 to 5.
void TextEntry::Undo() {
  std::swap(text_, undoSnapshot_);
  if (deleted_ < 1) {
    caret_ = undoPosition_;
    anchor_ = -1;
  } else {
    anchor_ = undoPosition_;
    caret_ = undoPosition_ + deleted_;
  }
  std::swap(inserted_, deleted_);
  // Matches no kind of edit, so the next one starts a group with a fresh snapshot.
  undoKind_ = kUndoNone;
  ClampPositions();
}

bool TextEntry::CopySelection() {
  const int length = GetSelectionLength();
  if (length < 1 || !engine_) return false;
  return engine_->SetClipboardText(text_.Mid(GetSelectionStart(), length).CStr());
}

void TextEntry::Cut() {
  // Nothing is deleted unless the clipboard really holds it.
  if (!CopySelection()) return;
  RecordUndo(kUndoDelete, 2);
  DeleteSelection();
  Refresh();
}

void TextEntry::Paste() {
  String pasted;
  if (!engine_ || !font_ || !engine_->GetClipboardText(&pasted)) return;
  font_->FilterKnownGlyphs(&pasted);
  // Tested after filtering, on what will really be inserted. A paste that does not fit is refused
  // whole, not shortened.
  if (pasted.IsEmpty() || !CanInsert(pasted.CStr())) return;
  Insert(pasted, kUndoPaste);
}

void TextEntry::Insert(const String& s, int undoKind) {
  // Comes before DeleteSelection so that the replaced selection is in the snapshot and in the
  // deleted count.
  RecordUndo(undoKind, s.GetLength());
  DeleteSelection();
  text_.InsertText(caret_, s.CStr());
  caret_ += s.GetLength();
  Refresh();
}

void TextEntry::DeleteSelection() {
  ClampPositions();
  if (anchor_ == -1) return;
  const int start = GetSelectionStart();
  text_.Delete(start, GetSelectionLength());
  caret_ = start;
  anchor_ = -1;
}

void TextEntry::DeleteBackward() {
  if (caret_ <= 0) return;
  RecordUndo(kUndoDelete, 0);
  --caret_;
  text_.Delete(caret_, 1);
}

void TextEntry::StartSelection() {
  if (anchor_ == -1) anchor_ = caret_;
}

void TextEntry::BreakUndoGroup() {
  undoKind_ = kUndoBroken;
}

void TextEntry::ClampPositions() {
  const int length = text_.GetLength();
  caret_ = std::clamp(caret_, 0, length);
  if (anchor_ != -1) anchor_ = std::clamp(anchor_, 0, length);
}

// --- Characters and keys ----------------------------------------------------------------------

void TextEntry::OnChar(int character, int repeat, int flags) {
  // The text holds one byte per character, so codes above 255 are ignored.
  if (!focused_ || character <= 0 || character > 255) return;
  const char ch = static_cast<char>(character);
  switch (ch) {
    case kCopyChar:
      CopySelection();
      return;
    case kEnterChar:
      if (dialog_) dialog_->OnEnterKey();
      return;
    case kPasteChar:
      Paste();
      return;
    case kCutChar:
      Cut();
      return;
    case kUndoChar:
      Undo();
      Refresh();
      return;
    default:
      break;
  }
  // The control characters have returned by now; what is left must have a glyph in the font and
  // fit the limits.
  if (!font_ || !font_->HasGlyph(ch)) return;
  const char typed[2] = {ch, 0};
  if (!CanInsert(typed)) return;
  Insert(String(typed), kUndoType);
}

bool TextEntry::OnKeyDown(int key, int repeat, int flags) {
  if (!focused_) return false;
  using namespace platform;
  const bool shift = KeyHeld(VK_SHIFT);
  const bool ctrl = KeyHeld(VK_CONTROL);
  const int length = text_.GetLength();
  bool changed = false;
  const bool move = key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
  // Settles the anchor before the caret moves: with Shift it must hold the old caret position, and
  // without Shift the move drops the selection.
  if (move) {
    if (shift) {
      StartSelection();
    } else if (anchor_ != -1) {
      anchor_ = -1;
      changed = true;
    }
  }
  switch (key) {
    case VK_HOME:
      caret_ = 0;
      break;
    case VK_END:
      caret_ = length;
      break;
    case VK_LEFT:
      if (caret_ > 0) caret_ = ctrl ? WordLeft(caret_) : caret_ - 1;
      break;
    case VK_RIGHT:
      if (caret_ < length) caret_ = ctrl ? WordRight(caret_) : caret_ + 1;
      break;
    case VK_BACK:
    case VK_DELETE:
      if (anchor_ != -1) {
        if (key == VK_DELETE && shift) {
          Cut();
        } else {
          RecordUndo(kUndoDelete, 2);
          DeleteSelection();
          changed = true;
        }
      } else if (key == VK_BACK || shift) {
        // Without a selection, Shift+Delete acts as Backspace.
        if (caret_ > 0) {
          DeleteBackward();
          changed = true;
        }
      } else if (caret_ < length) {
        RecordUndo(kUndoDelete, 1);
        text_.Delete(caret_, 1);
        changed = true;
      }
      break;
    case VK_INSERT:
      if (ctrl)
        CopySelection();
      else if (shift)
        Paste();
      break;
    default:
      break;
  }
  if (move) {
    // Typing, moving and typing again thus gives two groups, even when the caret returns to the
    // same place.
    BreakUndoGroup();
    changed = true;
  }
  // A selection shrunk back to nothing stops being one, so the next Backspace deletes a character
  // again.
  if (anchor_ == caret_) anchor_ = -1;
  if (changed) Refresh();
  return false;
}

// --- Mouse ------------------------------------------------------------------------------------

bool TextEntry::OnLButtonDown(int keys, int x, int y) {
  BreakUndoGroup();
  // Shift extends the selection from the old caret position, so the anchor is set before the caret
  // moves to the click.
  if (keys & kShiftBit)
    StartSelection();
  else
    anchor_ = -1;
  caret_ = CharIndexAt(x);
  if (!focused_ && dialog_) dialog_->SetFocusControl(this);
  BeginDrag(this, kDragNotify, 0, 0, 0, 0);
  return true;
}

void TextEntry::OnDragMove(int keys, int x, int y) {
  // The first move of a drag fixes the anchor where the caret stood.
  StartSelection();
  const int index = CharIndexAt(x);
  if (index == caret_) return;
  BreakUndoGroup();
  caret_ = index;
  RequestRedraw();
}

void TextEntry::OnDragEnd(int keys, int x, int y) {
  caretShown_ = true;
  RequestRedraw();
}

bool TextEntry::OnLButtonDblClk(int keys, int x, int y) {
  BreakUndoGroup();
  const int i = CharIndexAt(x);
  const int left = WordLeft(i);
  const int right = WordRight(i);
  if (keys & kShiftBit) {
    StartSelection();
    // The caret takes the word's far side as seen from the anchor, so the word joins the selection
    // in either direction.
    caret_ = left < anchor_ ? left : right;
  } else {
    // The range runs up to the next word, taking in the gap: a double click at index 1 of "ab cd"
    // selects 0 to 3.
    anchor_ = left;
    caret_ = right;
  }
  Refresh();
  return true;
}

// --- Frames -----------------------------------------------------------------------------------

void TextEntry::OnCreate() {
  SubscribeChar(true);
  SubscribeKeyDown(true);
  SubscribeUpdate(true, false);
  SubscribeMouseButtons(true);
  SubscribeHover(true);
}

void TextEntry::OnLoaded() {
  const int framePeriod = engine_ ? engine_->GetFramePeriod() : 0;
  // Counts the blink phase in updates: a frame period of 20 ms gives 25. Both lower bounds of 1
  // guard against a zero divisor and a zero count.
  blinkPeriod_ = std::max(1, kCaretPhaseMs / std::max(1, framePeriod));
  blinkCounter_ = blinkPeriod_;
  SetCursor(kCursorIBeam, false);
  SetAcceptDoubleClick(true);
}

bool TextEntry::Update() {
  return Blink();
}

bool TextEntry::Blink() {
  if (!focused_ || !IsVisibleAndActive()) return false;
  if (--blinkCounter_ > 0) return false;
  blinkCounter_ = blinkPeriod_;
  caretShown_ = !caretShown_;
  RequestRedraw();
  return true;
}

void TextEntry::UpdateScroll() {
  const int length = text_.GetLength();
  scroll_ = std::clamp(scroll_, 0, length);
  // With the first shown index at 10, a caret at 8 scrolls to 3 and a caret at 3 scrolls to 0.
  if (caret_ < scroll_) scroll_ = std::max(0, caret_ - kScrollMargin);
  if (!font_) return;
  const int last = scroll_ + font_->FitCount(text_.CStr() + scroll_, width_);
  if (caret_ <= last) return;
  const int end = std::min(caret_ + kScrollMargin, length);
  // Measuring the reversed text tells how many characters fit when counted back from the end. With
  // the caret at 20 in a text of 30, end is 25; if 12 fit, the first shown index becomes 13.
  String reversed = text_.Left(end);
  reversed.MakeReverse();
  scroll_ = end - font_->FitCount(reversed.CStr(), width_);
}

void TextEntry::GetHitRect(Rect* out) const {
  GetDrawnRect(out);
  if (!IsVisible()) return;
  Rect field{0, 0, width_, height_};
  if (const Rect* clip = GetClipRect(); clip && !IntersectRect(&field, field, *clip)) return;
  IntPoint p;
  GetScreenPosition(&p);
  // The clip is applied in the field's own coordinates, so the shift to the screen comes after it.
  OffsetRect(&field, p.x, p.y);
  UnionRect(out, *out, field);
}

void TextEntry::Draw() {
  if (!IsVisible()) return;
  ClampPositions();
  if (underline_) FillRect(Rect{0, height_ - 1, width_, height_}, 0xFFFFFF);
  if (framed_) {
    // Three frames, each one pixel further up and left: their left edges lie at -4, -5 and -6.
    Rect r = frame_;
    DrawFrame(r, frameC_);
    r = Rect{r.left - 1, r.top - 1, r.right - 1, r.bottom - 1};
    DrawFrame(r, frameA_);
    r = Rect{r.left - 1, r.top - 1, r.right - 1, r.bottom - 1};
    DrawFrame(r, frameB_);
  }
  if (!font_) return;
  UpdateScroll();
  const String shown = text_.Mid(scroll_);
  const int shownCount = font_->FitCount(shown.CStr(), width_);
  const bool active = IsActive();
  if (active && focused_) {
    if (anchor_ != -1) {
      // Indices become relative to the first shown character and are cut to the visible part: a
      // selection from 3 to 9 with scroll 5 and 10 shown covers 0 to 4.
      const int from = std::clamp(GetSelectionStart() - scroll_, 0, shownCount);
      const int to =
          std::clamp(GetSelectionStart() + GetSelectionLength() - scroll_, 0, shownCount);
      const int x1 = font_->TextWidth(shown.Left(from).CStr());
      const int x2 = font_->TextWidth(shown.Left(to).CStr());
      if (x1 != x2) FillRect(Rect{x1 - 1, 0, x2, height_}, selectionColour_);
    }
    if (caretShown_) {
      const int x = font_->TextWidth(shown.Left(caret_ - scroll_).CStr());
      FillRect(Rect{x - 1, 0, x, height_}, caretColour_);
    }
  }
  // Drawn last, so the glyphs lie over the selection and the caret.
  font_->DrawAt(this, 0, textY_, 1, shown.CStr(), width_, active ? 255 : inactiveAlpha_);
}
