/*
 * Keeps jigsaw pieces in a doubly linked list whose tail is the top of the pile, so hit tests walk
 * from tail to head. Shuffling and edge raising change only the list order, while Scatter also
 * sets positions. The list owns its pieces unless Remove or Clear is told not to delete them.
 * Loading brings back only column, row and position, so widths and heights must be filled in
 * before Scatter or a hit test uses them.
 */
#include "minigames/jigsaw_piece.h"

#include "engine/base/random.h"
#include "game/game_ids.h"
#include "graphics/image.h"

namespace {

// Shape classes in the order of their image ids, two variants (knob, hole) each.
enum ShapeClass {
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
  kTopSide,
  kBottomSide,
  kLeftSide,
  kRightSide,
  kMiddle,
};

ShapeClass ClassOf(int column, int row) {
  const bool top = row == 0, bottom = row == kJigsawRows - 1;
  const bool left = column == 0, right = column == kJigsawColumns - 1;
  if (top) return left ? kTopLeft : right ? kTopRight : kTopSide;
  if (bottom) return left ? kBottomLeft : right ? kBottomRight : kBottomSide;
  return left ? kLeftSide : right ? kRightSide : kMiddle;
}

// A modulus of 0 draws nothing.
int RandMod(int n) {
  // A negative modulus gives 0 too, which Scatter relies on when the space beside or above the
  // solution is too narrow.
  return n > 0 ? RandomNext() % n : 0;
}

}  // namespace

JigsawShape JigsawShapeOf(int column, int row, int parity) {
  const bool even = (column + row) % 2 == 0;
  const bool knob = parity ? even : !even;
  // The ids run in class order with knob before hole, so one offset serves all three sets. Column
  // 1, row 0 with parity 1 has an odd sum, so it is a hole of class 4: offset 4 * 2 + 1 = 9.
  const int offset = ClassOf(column, row) * 2 + (knob ? 0 : 1);
  return JigsawShape{ids::MASK_TOPLEFT_KNOB + offset, ids::OVERLAY_TOPLEFT_KNOB + offset,
                     ids::SHADOW_TOPLEFT_KNOB + offset, knob};
}

void JigsawPiece::Serialize(SaveArchive* archive) {
  // The point starts from the current position so that the same calls serve both directions:
  // writing sends it out, reading overwrites it.
  IntPoint p{x, y};
  archive->SerializeInt8(&column);
  archive->SerializeInt8(&row);
  archive->SerializePoint16(&p);
  x = p.x;
  y = p.y;
}

void JigsawPieceList::PushBack(JigsawPiece* piece) {
  Node* node = new Node{piece, nullptr, tail_};
  if (tail_)
    tail_->next = node;
  else
    head_ = node;
  tail_ = node;
  ++count_;
}

void JigsawPieceList::InsertSorted(JigsawPiece* piece) {
  for (Node* n = head_; n; n = n->next) {
    // The test is strict, so a piece goes behind those with an equal sum: into sums 5, 3, 3, 1 a
    // new 3 lands just before the 1.
    if (!piece->IsAfter(*n->piece)) continue;
    Node* node = new Node{piece, n, n->previous};
    if (n->previous)
      n->previous->next = node;
    else
      head_ = node;
    n->previous = node;
    ++count_;
    return;
  }
  PushBack(piece);
}

JigsawPieceList::Node* JigsawPieceList::FindNode(const JigsawPiece* piece) const {
  for (Node* n = head_; n; n = n->next) {
    if (n->piece == piece) return n;
  }
  return nullptr;
}

// Takes the node out of the chain but frees nothing; the caller deletes it.
void JigsawPieceList::Unlink(Node* node) {
  if (node->previous)
    node->previous->next = node->next;
  else
    head_ = node->next;
  if (node->next)
    node->next->previous = node->previous;
  else
    tail_ = node->previous;
  // The cursor must not stay on a node that is about to be deleted.
  if (cursor_ == node) cursor_ = node->next;
  --count_;
}

// With deletePiece false the piece passes to the caller. A piece that is not in the list is left
// untouched.
bool JigsawPieceList::Remove(JigsawPiece* piece, bool deletePiece) {
  Node* node = FindNode(piece);
  if (!node) return false;
  Unlink(node);
  if (deletePiece) delete node->piece;
  delete node;
  return true;
}

void JigsawPieceList::Clear(bool deletePieces) {
  for (Node* n = head_; n;) {
    Node* next = n->next;
    if (deletePieces) delete n->piece;
    delete n;
    n = next;
  }
  head_ = tail_ = cursor_ = nullptr;
  count_ = 0;
}

// First and Next share one cursor per list, so two walks over the same list cannot be nested.
JigsawPiece* JigsawPieceList::First() {
  cursor_ = head_;
  return cursor_ ? cursor_->piece : nullptr;
}

JigsawPiece* JigsawPieceList::Next() {
  if (cursor_) cursor_ = cursor_->next;
  return cursor_ ? cursor_->piece : nullptr;
}

JigsawPiece* JigsawPieceList::At(int index) const {
  if (index < 0) return nullptr;
  Node* n = head_;
  for (int i = 0; n && i < index; ++i) n = n->next;
  return n ? n->piece : nullptr;
}

JigsawPiece* JigsawPieceList::Find(int column, int row) const {
  for (Node* n = head_; n; n = n->next) {
    if (n->piece->column == column && n->piece->row == row) return n->piece;
  }
  return nullptr;
}

// The node is replaced but the piece is not: pointers to the piece stay valid, pointers to its old
// node do not.
void JigsawPieceList::MoveToBack(JigsawPiece* piece) {
  Node* node = FindNode(piece);
  if (!node || node == tail_) return;
  Unlink(node);
  delete node;
  PushBack(piece);
}

bool JigsawPieceList::SwapAt(int i, int j) {
  if (i == j || i < 0 || j < 0 || i >= count_ || j >= count_) return false;
  Node* a = head_;
  for (int k = 0; k < i; ++k) a = a->next;
  Node* b = head_;
  for (int k = 0; k < j; ++k) b = b->next;
  // Only the pieces change places, so the links and the cursor stay as they are.
  JigsawPiece* t = a->piece;
  a->piece = b->piece;
  b->piece = t;
  return true;
}

void JigsawPieceList::Shuffle() {
  for (int i = 0; i < count_; ++i) SwapAt(i, RandMod(count_));
}

void JigsawPieceList::Scatter(const Rect& bounds, int x0, int y0, int cellWidth) {
  const int n = count_;
  // This shuffle decides which piece gets which slot; the one at the end unties the drawing order
  // from the slots.
  if (n > 2) Shuffle();
  // With 28 pieces h is 11: slots 0 to 11 go left of the solution and the other 16 above it.
  const int h = 2 * n / 5;
  const int m = cellWidth / 20;
  const int boundsHeight = bounds.bottom - bounds.top;
  int k = 0;
  for (Node* node = head_; node; node = node->next, ++k) {
    JigsawPiece* p = node->piece;
    if (k <= h) {
      // Two staggered columns left of the solution.
      const int r = (x0 - m - bounds.left - p->width) / 3;
      // r is a third of the free width, so even slots start in the first third and odd ones in the
      // last, each shifted by less than r.
      p->x = bounds.left + (k % 2 == 0 ? 0 : 2 * r) + RandMod(r);
      p->y = bounds.top + (h > 0 ? (boundsHeight - p->height) * k / h : 0) + RandMod(cellWidth / 4);
      if (p->y > bounds.bottom - p->height) p->y = bounds.bottom - p->height;
    } else {
      // Two staggered rows above it.
      const int j = k - h - 1;
      const int wide = bounds.right - x0 + 3 * cellWidth / 2;
      // A slot past h exists here, so n - h is at least 2 and the division is sound.
      p->x = x0 - cellWidth + (wide - p->width) * j / (n - h) + RandMod(cellWidth / 4);
      if (p->x > bounds.right - p->width) p->x = bounds.right - p->width;
      const int r2 = (y0 - m - bounds.top - p->height) / 3;
      p->y = bounds.top + (j % 2 == 1 ? 0 : 2 * r2) + RandMod(r2);
    }
  }
  if (n >= 3) Shuffle();
}

void JigsawPieceList::RaiseEdges() {
  // Walking from the tail, each piece moved to the back is passed over by the walk.
  auto raise = [this](bool (*picked)(const JigsawPiece&)) {
    const int n = count_;
    Node* node = tail_;
    for (int i = 0; i < n && node; ++i) {
      // Read first, because MoveToBack deletes this node. The picked pieces end up in reverse
      // order among themselves.
      Node* previous = node->previous;
      if (picked(*node->piece)) MoveToBack(node->piece);
      node = previous;
    }
  };
  raise([](const JigsawPiece& p) { return p.row == 0 || p.column == 0; });
  raise([](const JigsawPiece& p) {
    return (p.row == 0 || p.row == kJigsawRows - 1) &&
           (p.column == 0 || p.column == kJigsawColumns - 1);
  });
}

JigsawPiece* JigsawPieceList::HitTestWith(int x, int y, int cellWidth, int cellHeight,
                                          const std::function<bool(int, int)>& opaque) const {
  for (Node* n = tail_; n; n = n->previous) {
    const JigsawPiece* p = n->piece;
    if (x < p->x || x >= p->x + p->width || y < p->y || y >= p->y + p->height) continue;
    // The offset inside the piece plus its home cell gives the cut image's pixel: with cells 80
    // wide, 10 pixels into a column 2 piece reads x = 170. A transparent pixel lets the walk go on
    // to a piece underneath.
    if (opaque(x - p->x + p->column * cellWidth, y - p->y + p->row * cellHeight)) return n->piece;
  }
  return nullptr;
}

JigsawPiece* JigsawPieceList::HitTest(int x, int y, int cellWidth, int cellHeight,
                                      Image* cut) const {
  if (!cut) return nullptr;
  const int w = cut->GetWidth(), h = cut->GetHeight();
  return HitTestWith(x, y, cellWidth, cellHeight, [cut, w, h](int px, int py) {
    return px >= 0 && py >= 0 && px < w && py < h && cut->HitTest(px, py, 10, 0);
  });
}

// Takes the topmost piece whose corner lies strictly right of and below the point, failing that
// the tail, and null for an empty list.
JigsawPiece* JigsawPieceList::FindNearOrigin(int x, int y) const {
  for (Node* n = tail_; n; n = n->previous) {
    if (n->piece->x > x && n->piece->y > y) return n->piece;
  }
  return tail_ ? tail_->piece : nullptr;
}

void JigsawPieceList::Serialize(SaveArchive* archive) {
  if (!archive->IsReading()) {
    int count = count_;
    archive->SerializeInt16(&count);
    for (Node* n = head_; n; n = n->next) n->piece->Serialize(archive);
    return;
  }
  int count = 0;
  archive->SerializeInt16(&count);
  // A count past the whole puzzle is a damaged record: nothing more is read.
  readFailed_ = count < 0 || count > kJigsawPieces;
  if (readFailed_) return;
  for (int i = 0; i < count && !archive->ReadPastEnd(); ++i) {
    // The zeros are placeholders: column, row and position are read next, the sizes are not in the
    // record.
    auto* piece = new JigsawPiece(0, 0, 0, 0, 0);
    piece->Serialize(archive);
    PushBack(piece);
  }
}
