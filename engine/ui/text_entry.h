#pragma once
// TextEntry: a single-line text field in a bitmap font, with a caret, a selection, word-wise
// moves, clipboard copy, cut and paste, a one-level undo (a second undo redoes), a blinking
// caret, and limits on the character count and on the text's width. Only the entry that has the
// focus takes keys and characters; its dialog moves the focus on Tab, Shift+Tab and clicks.
//
// Indices are byte indices into the Windows-1252 text. The selection runs between the caret and
// the anchor and exists while the anchor is not -1.
#include <cstdint>

#include "engine/base/string.h"
#include "engine/ui/layer.h"

class Font;

class TextEntry : public Layer {
 public:
  // Kinds of undo group: consecutive edits of one kind undo together.
  enum UndoKind { kUndoNone = -1, kUndoBroken = 0, kUndoDelete = 1, kUndoType = 2, kUndoPaste = 3 };
  // The notification code sent whenever the text or the caret changed.
  static constexpr int kTextChanged = 1;

  TextEntry(int width, int height, int maxChars, bool underline);

  void SetFont(Font* font, int textY, int inactiveAlpha);
  void SetColours(uint32_t selection, uint32_t caret);
  void SetFrame(uint32_t a, uint32_t b, uint32_t c);
  void GetText(String* out) const;
  const String& GetTextRef() const { return text_; }

  void SetFocus(bool focus);
  bool HasFocus() const { return focused_; }
  // Shows the caret, redraws and tells the owner that the text or the caret changed.
  void Refresh();

  // Editing steps, also used by the key and character handlers.
  bool CanInsert(const char* s) const;
  int WordLeft(int index) const;
  int WordRight(int index) const;
  int CharIndexAt(int x) const;
  void RecordUndo(int kind, int n);
  void Undo();
  // True when a selection was put on the clipboard.
  bool CopySelection();
  void Cut();
  void Paste();
  void DeleteSelection();
  // One frame of the caret blink; true when the caret phase flipped.
  bool Blink();

  int GetCaret() const { return caret_; }
  int GetAnchor() const { return anchor_; }
  int GetScroll() const { return scroll_; }
  bool HasSelection() const { return anchor_ != -1; }
  int GetSelectionStart() const;
  int GetSelectionLength() const;
  bool IsCaretShown() const { return caretShown_; }
  int GetUndoKind() const { return undoKind_; }
  int GetBlinkPeriod() const { return blinkPeriod_; }

  void Draw() override;
  // The whole field answers the pointer, even when it drew no more than a caret or nothing at
  // all (an empty field in the caret's dark phase): clicks focus it and it shows the I-beam.
  void GetHitRect(Rect* out) const override;
  void OnCreate() override;
  void OnLoaded() override;
  bool Update() override;
  void OnChar(int character, int repeat, int flags) override;
  bool OnKeyDown(int key, int repeat, int flags) override;
  bool OnLButtonDown(int keys, int x, int y) override;
  void OnDragMove(int keys, int x, int y) override;
  void OnDragEnd(int keys, int x, int y) override;
  bool OnLButtonDblClk(int keys, int x, int y) override;

  virtual void OnTextChanged(const String& text) {}

 protected:
  // Starts a selection at the caret unless one exists.
  void StartSelection();
  // A caret or selection change that did not come from an edit: the next edit opens a new undo
  // group, so the group's positions always describe the text it changed.
  void BreakUndoGroup();
  // Keeps caret and anchor inside the text.
  void ClampPositions();
  // The first shown character follows the caret with a margin of five characters each side.
  void UpdateScroll();
  void DeleteBackward();
  void Insert(const String& s, int undoKind);

  int textY_ = 0;
  int inactiveAlpha_ = 255;
  bool framed_ = false;
  Rect frame_;
  uint32_t selectionColour_ = 0xFF0033;
  uint32_t caretColour_ = 0xFFFFFF;
  uint32_t frameA_ = 0;
  uint32_t frameB_ = 0;
  uint32_t frameC_ = 0;
  int width_;
  int height_;
  int maxChars_;
  Font* font_ = nullptr;
  bool underline_;
  int blinkPeriod_ = 1;
  int blinkCounter_ = 1;
  bool caretShown_ = false;
  String text_;
  String undoSnapshot_;
  bool focused_ = false;
  int caret_ = 0;
  int anchor_ = -1;
  int scroll_ = 0;
  int undoKind_ = kUndoNone;
  int undoPosition_ = 0;
  int inserted_ = 0;
  int deleted_ = 0;
};
