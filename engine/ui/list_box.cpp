/*
 * Shows rows of text with optional icons, the first few locked in place while the rest scroll
 * beneath them, and lets the user pick one. The list owns its items; top_ is the item in the first
 * scrolling row, and selection_ is an item index, or -1 when the list is empty. Drawing and hit
 * testing turn rows into items by the same sum over top_ and the locked rows, so the two must
 * change together. A click stores the selection and then reports the list's id to the dialog,
 * while the scroll buttons call the list directly.
 */
#include "engine/ui/list_box.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "graphics/image.h"

namespace {

// A scroll button tells its own list, not the dialog: two lists built with the same scroll
// images would otherwise both answer the command its id stands for.
class ListBoxScrollButton : public Button {
 public:
  ListBoxScrollButton(ListBox* list, int step, int imageId, int orientation)
      : Button(imageId, 4, orientation), list_(list), step_(step) {}
  void OnClick() override { list_->Scroll(step_); }

 private:
  ListBox* list_;
  int step_;
};

void Move(Rect* r, int d) {
  *r = Rect{r->left + d, r->top + d, r->right + d, r->bottom + d};
}

}  // namespace

// Negative sizes count as 0, and the locked rows cannot outnumber the visible ones. The frame is 2
// larger than the rows: width 200 with 5 rows of 20 gives 202 by 102.
ListBox::ListBox(int width, int rowHeight, int visibleRows, int lockedRows)
    : width_(width),
      rowHeight_(std::max(rowHeight, 0)),
      visibleRows_(std::max(visibleRows, 0)),
      lockedRows_(std::clamp(lockedRows, 0, std::max(visibleRows, 0))) {
  top_ = lockedRows_;
  frame_ = Rect{0, 0, width + 2, rowHeight_ * visibleRows_ + 2};
}

ListBox::~ListBox() {
  for (ListBoxItem* item : items_) delete item;
}

void ListBox::SetFont(Font* font, int textX, int textY, int inactiveAlpha) {
  font_ = font;
  textX_ = textX;
  textY_ = textY;
  inactiveAlpha_ = inactiveAlpha;
}

void ListBox::SetTabStops(const int* positions, const int* kinds, int count) {
  // Without both arrays no stops are kept. The values are copied, so the caller's arrays may go
  // afterwards.
  if (!positions || !kinds) count = 0;
  tabCount_ = std::clamp(count, 0, Font::kMaxTabStops);
  std::copy(positions, positions + tabCount_, tabPositions_);
  std::copy(kinds, kinds + tabCount_, tabKinds_);
}

void ListBox::SetFrame(uint32_t a, uint32_t b, uint32_t c) {
  frameA_ = a;
  frameB_ = b;
  frameC_ = c;
  framed_ = true;
}

void ListBox::SetScrollButtons(int upImageId, int downImageId, int orientation, int gap) {
  // Works once: a second call would add another pair of child buttons and widen the frame again.
  if (hasScrollButtons_) return;
  hasScrollButtons_ = true;
  upImageId_ = upImageId;
  downImageId_ = downImageId;
  up_ = new ListBoxScrollButton(this, -1, upImageId, orientation);
  AddChild(up_, frame_.right + gap, frame_.top + gap + 2);
  down_ = new ListBoxScrollButton(this, 1, downImageId, orientation);
  AddChild(down_, frame_.right + gap, frame_.bottom - gap - up_->GetFrameHeight());
  // The old right edge is kept for the dividing lines before the frame grows. With right edge 202,
  // a gap of 4 and a button 16 wide, the column starts at 202 and the frame ends at 226.
  scrollColumnX_ = frame_.right;
  frame_.right += up_->GetFrameWidth() + 2 * gap;
  UpdateScrollButtons();
}

void ListBox::SetIcons(int imageId, int count, int columns) {
  if (count <= 0) {
    iconImageId_ = -1;
    return;
  }
  iconColumns_ = columns > 0 ? columns : count;
  // Rounds up, so a part-filled last row counts: 10 icons in 4 columns take 3 rows. Cells lie 2
  // pixels apart, so an image 134 wide gives (134 - 6) / 4 = 32 for each icon.
  iconRows_ = columns > 0 ? (count + columns - 1) / columns : 1;
  ImageInfo info;
  GetImageSize(imageId, &info);
  iconWidth_ = std::max(0, (info.width - 2 * (iconColumns_ - 1)) / iconColumns_);
  iconHeight_ = std::max(0, (info.height - 2 * (iconRows_ - 1)) / iconRows_);
  PrepareImageFrames(imageId, iconColumns_, iconRows_);
  iconImageId_ = imageId;
}

// --- Items ------------------------------------------------------------------------------------

int ListBox::AddItem(const char* text, int data, int icon) {
  auto* item = new ListBoxItem;
  item->text = text;
  item->data = data;
  item->icon = icon;
  items_.push_back(item);
  // The first item added to an empty list becomes the selection.
  if (selection_ == -1) selection_ = 0;
  UpdateScrollButtons();
  RequestRedraw();
  return GetCount() - 1;
}

int ListBox::MaxTop() const {
  // The highest top_ that still fills the page: 10 items and 4 scrolling rows give 6, showing
  // items 6 to 9. A short list stays at the locked rows.
  return ScrollRows() > 0 ? std::max(lockedRows_, GetCount() - ScrollRows()) : lockedRows_;
}

void ListBox::RemoveAt(int index) {
  if (!IsValid(index)) return;
  delete items_[index];
  items_.erase(items_.begin() + index);
  RequestRedraw();
  const int count = GetCount();
  if (count == 0) {
    selection_ = -1;
    top_ = lockedRows_;
    UpdateScrollButtons();
    return;
  }
  // On the last page the rows above close the gap, so the selection keeps its screen row.
  if (index >= lockedRows_ - visibleRows_ + count && top_ > lockedRows_) {
    // With 5 visible rows, 1 locked and 9 items left, the last page starts at 5: top_ goes from 6
    // to 5, and a selection of 7 becomes 6, still on row 2.
    --top_;
    if (selection_ > lockedRows_) --selection_;
  }
  if (selection_ >= count) selection_ = count - 1;
  // The page never runs past the last item, and the selection stays an item.
  top_ = std::clamp(top_, lockedRows_, MaxTop());
  UpdateScrollButtons();
}

void ListBox::Clear() {
  for (ListBoxItem* item : items_) delete item;
  items_.clear();
  top_ = lockedRows_;
  selection_ = -1;
  if (up_) up_->SetActive(false);
  if (down_) down_->SetActive(false);
  RequestRedraw();
}

void ListBox::SetSelection(int index) {
  if (items_.empty()) {
    selection_ = -1;
    return;
  }
  // An index out of range goes to the nearest item: 99 among 10 items selects 9, and with 4
  // scrolling rows top_ becomes 6.
  selection_ = std::clamp(index, 0, GetCount() - 1);
  // Scrolls down to show the selection as the last row; never up.
  if (ScrollRows() > 0 && selection_ >= top_ + ScrollRows()) top_ = selection_ - ScrollRows() + 1;
  RequestRedraw();
}

String ListBox::GetItemText(int index) const {
  return IsValid(index) ? items_[index]->text : String();
}

int ListBox::GetItemData(int index) const {
  return IsValid(index) ? items_[index]->data : 0;
}

int ListBox::GetItemIcon(int index) const {
  return IsValid(index) ? items_[index]->icon : -1;
}

// --- Scrolling --------------------------------------------------------------------------------

bool ListBox::Scroll(int step) {
  if (step < 0) {
    if (top_ <= lockedRows_) return false;
    --top_;
    // A locked row stays where it is; any other selection moves with the rows.
    if (selection_ > lockedRows_) --selection_;
  } else {
    // Stops when the last item is on the page: 4 scrolling rows from top_ 6 reach the end of 10
    // items. False tells the caller that nothing moved.
    if (ScrollRows() + top_ >= GetCount()) return false;
    ++top_;
    if (selection_ >= lockedRows_ && selection_ < GetCount() - 1) ++selection_;
  }
  RequestRedraw();
  return true;
}

void ListBox::UpdateScrollButtons() {
  // Both buttons share one state, even at either end of the list, where Scroll simply refuses.
  const bool active = GetCount() > visibleRows_ || top_ > lockedRows_;
  if (up_) up_->SetActive(active);
  if (down_) down_->SetActive(active);
}

// Scrolls for a command that carries either scroll image's id. At the end of the list the answer
// is false, just as for an unknown command.
bool ListBox::OnCommand(int id) {
  if (!hasScrollButtons_) return false;
  if (id == upImageId_) return Scroll(-1);
  if (id == downImageId_) return Scroll(1);
  return false;
}

// --- Mouse ------------------------------------------------------------------------------------

int ListBox::ItemAt(int x, int y) const {
  // The outer 2 pixels on each side belong to no row. A negative y is refused first, as -5 / 20 is
  // 0 and would hit the top row.
  if (x < 2 || x >= width_ - 2 || y < 0 || rowHeight_ <= 0) return -1;
  const int row = y / rowHeight_;
  if (row >= visibleRows_) return -1;
  // With 1 locked row and top_ at 6, a click on row 2 means item 7.
  const int item = row < lockedRows_ ? row : top_ - lockedRows_ + row;
  return IsValid(item) ? item : -1;
}

bool ListBox::HitRow(int x, int y) {
  const int item = ItemAt(x, y);
  if (item < 0) return false;
  PlaySound(Button::kClickSoundId, false);
  selection_ = item;
  return true;
}

bool ListBox::OnLButtonDown(int keys, int x, int y) {
  if (!HitRow(x, y)) return false;
  // HitRow has already stored the selection, so the dialog's handler reads the new one.
  if (dialog_) dialog_->RouteCommand(id_);
  RequestRedraw();
  return true;
}

bool ListBox::OnLButtonDblClk(int keys, int x, int y) {
  if (!HitRow(x, y)) return false;
  if (dialog_) dialog_->RouteDoubleClickCommand(id_);
  RequestRedraw();
  return true;
}

void ListBox::OnMouseMove(int keys, int x, int y) {
  SetCursor(ItemAt(x, y) >= 0 ? kCursorHand : kCursorArrow, true);
}

// --- Frames -----------------------------------------------------------------------------------

void ListBox::OnCreate() {
  SubscribeHover(true);
  SubscribeMouseMove(true);
  SubscribeMouseButtons(true);
  SubscribeCommands(true);
}

void ListBox::OnLoaded() {
  SetCursor(kCursorHand, false);
  OnReady();
}

void ListBox::Draw() {
  if (framed_) {
    Rect r = frame_;
    DrawFrame(r, frameC_);
    // The three outlines keep one size, each a pixel further up and left: 0, 0, 202, 102 ends as
    // -2, -2, 200, 100.
    Move(&r, -1);
    DrawFrame(r, frameA_);
    Move(&r, -1);
    DrawFrame(r, frameB_);
    if (hasScrollButtons_) {
      const int x = scrollColumnX_;
      const int bottom = frame_.bottom - 2;
      DrawLine(x, frame_.top, x, bottom, frameC_);
      DrawLine(x - 1, frame_.top - 1, x - 1, bottom, frameA_);
      DrawLine(x - 2, frame_.top - 2, x - 2, bottom, frameB_);
    }
  }
  if (IsActive() && IsValid(selection_)) {
    const bool locked = selection_ < lockedRows_;
    // The reverse of ItemAt: item 8 with top_ 6 and 1 locked row is on row 3. The bar is filled
    // before the rows, so the text lies over it.
    const int row = locked ? selection_ : selection_ - top_ + lockedRows_;
    // A selection scrolled out of the shown rows has no bar.
    if (row < visibleRows_ && (locked || row >= lockedRows_)) {
      const int y = row * rowHeight_;
      FillRect(Rect{0, y, width_, y + rowHeight_}, selectionColour_);
    }
  }
  DrawRows();
}

void ListBox::DrawRows() {
  const int alpha = IsActive() ? 255 : inactiveAlpha_;
  if (font_) font_->SetTabStops(tabPositions_, tabKinds_, tabCount_);
  for (int row = 0; row < visibleRows_; ++row) {
    const int index = row < lockedRows_ ? row : top_ - lockedRows_ + row;
    if (!IsValid(index)) continue;
    const ListBoxItem& item = *items_[index];
    const int y = row * rowHeight_;
    int textStart = textX_;
    if (iconImageId_ != -1) {
      if (item.icon >= 0) {
        // Icon 6 in 4 columns is column 2, row 1; at 32 wide its cell starts at 68. A row past the
        // last falls back to row 0.
        const int column = item.icon % iconColumns_;
        int iconRow = item.icon / iconColumns_;
        if (iconRow >= iconRows_) iconRow = 0;
        const Rect cell{(iconWidth_ + 2) * column, (iconHeight_ + 2) * iconRow,
                        (iconWidth_ + 2) * column + iconWidth_,
                        (iconHeight_ + 2) * iconRow + iconHeight_};
        DrawImage(textX_, y + (rowHeight_ - iconHeight_) / 2, iconImageId_, &cell, alpha, nullptr);
      }
      // Applies to items without an icon too, so all texts line up.
      textStart = iconWidth_ + 2 * textX_;
    }
    if (font_)
      font_->DrawAt(this, textStart, y + textY_, 1, item.text.CStr(), width_ - textStart, alpha);
  }
  // The font is shared with other lists and texts: its stops are this list's only meanwhile.
  if (font_) font_->SetTabStops(nullptr, nullptr, 0);
}
