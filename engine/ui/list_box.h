#pragma once
// ListBox: a vertical list of text rows in a bitmap font, with an optional icon per row, a
// selection bar, an optional three-line frame and two optional scroll buttons. The locked rows at
// the top never scroll; they serve as headers. A click on a row selects it and sends the list's
// id as a command to the dialog, a double click as a double-click command.
//
// Screen row r shows item r while r is a locked row; the rows after them show the items from top
// on, up to visible rows in all.
#include <cstdint>
#include <vector>

#include "engine/base/string.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"

class Button;

struct ListBoxItem {
  String text;
  int data = 0;  // for the caller
  int icon = 0;
};

class ListBox : public Layer {
 public:
  ListBox(int width, int rowHeight, int visibleRows, int lockedRows);
  ~ListBox() override;

  void SetFont(Font* font, int textX, int textY, int inactiveAlpha);
  // Kept by the list and given to its font only while the list draws its rows, since fonts are
  // shared; at most Font::kMaxTabStops are kept.
  void SetTabStops(const int* positions, const int* kinds, int count);
  void SetSelectionColour(uint32_t colour) { selectionColour_ = colour; }
  void SetFrame(uint32_t a, uint32_t b, uint32_t c);
  // Two four-state buttons beside the rows; each scrolls this list only.
  void SetScrollButtons(int upImageId, int downImageId, int orientation, int gap);
  void SetIcons(int imageId, int count, int columns);

  int AddItem(const char* text, int data, int icon);
  void RemoveAt(int index);
  void Clear();
  void SetSelection(int index);
  int GetCount() const { return static_cast<int>(items_.size()); }
  int GetSelection() const { return selection_; }
  int GetTop() const { return top_; }
  // Empty text, data 0 and icon -1 for an index outside the list.
  String GetItemText(int index) const;
  int GetItemData(int index) const;
  int GetItemIcon(int index) const;
  Button* GetUpButton() const { return up_; }
  Button* GetDownButton() const { return down_; }
  void GetFrameRect(Rect* out) const { *out = frame_; }

  // The item shown at that point of the list, or -1.
  int ItemAt(int x, int y) const;
  // Selects the row at the point with the click sound; false when no item is there.
  bool HitRow(int x, int y);
  // One row up (-1) or down (1); the selection keeps its place on the screen. False when the
  // list cannot move that way.
  bool Scroll(int step);
  void UpdateScrollButtons();

  void Draw() override;
  void OnCreate() override;
  void OnLoaded() override;
  bool OnCommand(int id) override;
  bool OnLButtonDown(int keys, int x, int y) override;
  bool OnLButtonDblClk(int keys, int x, int y) override;
  void OnMouseMove(int keys, int x, int y) override;

  virtual void OnReady() {}

 protected:
  // Rows that scroll: the visible rows below the locked ones.
  int ScrollRows() const { return visibleRows_ - lockedRows_; }
  // The largest top that still fills the scrolling rows.
  int MaxTop() const;
  bool IsValid(int index) const { return index >= 0 && index < GetCount(); }
  void DrawRows();

  std::vector<ListBoxItem*> items_;
  int top_;
  int selection_ = -1;
  bool framed_ = false;
  bool hasScrollButtons_ = false;
  int scrollColumnX_ = 0;
  int upImageId_ = -1;
  int downImageId_ = -1;
  Button* up_ = nullptr;
  Button* down_ = nullptr;
  int width_;
  int rowHeight_;
  int visibleRows_;
  int lockedRows_;
  Rect frame_;
  uint32_t selectionColour_ = 0;
  uint32_t frameA_ = 0;
  uint32_t frameB_ = 0;
  uint32_t frameC_ = 0;
  Font* font_ = nullptr;
  int textX_ = 0;
  int textY_ = 0;
  int inactiveAlpha_ = 255;
  int iconImageId_ = -1;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
  int iconColumns_ = 1;
  int iconRows_ = 1;
  int tabCount_ = 0;
  int tabPositions_[Font::kMaxTabStops] = {};
  int tabKinds_[Font::kMaxTabStops] = {};
};
