#pragma once
// The jigsaw's pieces: one piece of the cut painting with its place on the board, and the owning
// list of pieces whose order is the drawing order (later pieces are drawn later and hit first),
// with the scatter around the solution, the hit test through the cut image and the save form.
// The shape of each piece by its place and round is here too.
#include <functional>

#include "engine/base/rect.h"
#include "engine/base/save_archive.h"

class Image;

constexpr int kJigsawColumns = 7;
constexpr int kJigsawRows = 4;
constexpr int kJigsawPieces = kJigsawColumns * kJigsawRows;

// The image ids of a piece's shape: mask, overlay and shadow of its class and variant. parity:
// 1 in even rounds (a knob where column + row is even), 0 in odd rounds.
struct JigsawShape {
  int mask, overlay, shadow;
  bool knob;
};
JigsawShape JigsawShapeOf(int column, int row, int parity);

class JigsawPiece : public Serializable {
 public:
  JigsawPiece(int column, int row, int width, int height, int shadowId)
      : column(column), row(row), width(width), height(height), shadowId(shadowId) {}
  virtual ~JigsawPiece() = default;

  // Column and row as one byte each, then the position as two 16-bit values.
  void Serialize(SaveArchive* archive) override;
  bool IsAfter(const JigsawPiece& other) const { return column + row > other.column + other.row; }
  int Index() const { return row * kJigsawColumns + column; }

  int column;
  int row;
  int x = 0;
  int y = 0;
  int width;
  int height;
  int shadowId;
};

class JigsawPieceList : public Serializable {
 public:
  JigsawPieceList() = default;
  JigsawPieceList(const JigsawPieceList&) = delete;
  JigsawPieceList& operator=(const JigsawPieceList&) = delete;
  virtual ~JigsawPieceList() { Clear(true); }

  void PushBack(JigsawPiece* piece);
  // Before the first piece it is after; the list stays ordered by decreasing column + row.
  void InsertSorted(JigsawPiece* piece);
  bool Remove(JigsawPiece* piece, bool deletePiece);
  void Clear(bool deletePieces);
  bool IsEmpty() const { return count_ == 0; }
  int Count() const { return count_; }
  JigsawPiece* First();
  JigsawPiece* Next();
  JigsawPiece* Tail() const { return tail_ ? tail_->piece : nullptr; }
  JigsawPiece* At(int index) const;
  void MoveToBack(JigsawPiece* piece);
  bool SwapAt(int i, int j);
  void Scatter(const Rect& bounds, int x0, int y0, int cellWidth);
  // The top and left edges' pieces on top of the others, the corners on top of those.
  void RaiseEdges();
  // The topmost piece whose own rectangle holds the point and whose pixel in the cut image is
  // opaque (alpha above 10). The rectangle is half-open, so an edge point never reads the
  // neighbouring cell of the cut image.
  JigsawPiece* HitTest(int x, int y, int cellWidth, int cellHeight, Image* cut) const;
  // The same with the cut image's pixel test given as a function of its coordinates.
  JigsawPiece* HitTestWith(int x, int y, int cellWidth, int cellHeight,
                           const std::function<bool(int, int)>& opaque) const;
  JigsawPiece* FindNearOrigin(int x, int y) const;
  JigsawPiece* Find(int column, int row) const;

  // The count as 16 bits, then the pieces head to tail; reading appends new pieces (width,
  // height and shadow are given again by the board).
  void Serialize(SaveArchive* archive) override;
  // The last read found a count outside 0-28.
  bool ReadFailed() const { return readFailed_; }

 private:
  struct Node {
    JigsawPiece* piece;
    Node* next;
    Node* previous;
  };
  Node* FindNode(const JigsawPiece* piece) const;
  void Unlink(Node* node);
  void Shuffle();

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  Node* cursor_ = nullptr;
  int count_ = 0;
  bool readFailed_ = false;
};
