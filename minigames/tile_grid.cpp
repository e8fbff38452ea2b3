/*
 * Keeps the tile board's state and moves it forward frame by frame, leaving the rules of a kind to
 * virtual methods. A round needs its geometry, piece size and shape first, then StartLevel, which
 * sets the falls but leaves the board idle until StartIntro. Tick then runs column timers and
 * falls, and busy_ tells whether anything still moves. When all is at rest, control passes to the
 * listener or to OnBoardSettled. For a resume, Serialize reads wood and pieces before
 * StartLevel(true) rebuilds the counts and falls around them.
 */
#include "minigames/tile_grid.h"

#include <memory>

#include "engine/base/save_archive.h"
#include "game/game_ids.h"

TileGrid::TileGrid(int kind) : kind_(kind) {
  for (int i = 0; i < kTileCells; ++i) {
    piece_[i] = -1;
    fall_[i] = kSettled;
  }
}

void TileGrid::SetGeometry(const Rect& board) {
  board_ = board;
  // Whole pixels only: a board 605 wide gives cells of 50 and leaves 5 pixels over at the right.
  cellWidth_ = (board.right - board.left) / kTileColumns;
  cellHeight_ = (board.bottom - board.top) / kTileRows;
}

bool TileGrid::SetRound(int round) {
  layout_ = GetTileRoundLayout(kind_, round);
  round_ = layout_ ? round : 0;
  return layout_ != nullptr;
}

bool TileGrid::StartLevel(bool resume) {
  if (!layout_) return false;
  cells_ = woodCells_ = woodLeft_ = 0;
  int minRow = kTileRows, maxRow = -1, minColumn = kTileColumns, maxColumn = -1;
  for (int i = 0; i < kTileCells; ++i) {
    const int code = layout_[i];
    if (code == kTileWoodCell) {
      present_[i] = 1;
      // On a resume the flags already hold what Serialize read, so they are kept and only counted.
      if (!resume) woodBroken_[i] = 0;
      if (!woodBroken_[i]) ++woodLeft_;
      ++woodCells_;
    } else if (code == kTileOpenCell) {
      present_[i] = 1;
      // An open cell counts as broken from the start, so it never adds to woodLeft_ and
      // BreakWoodCell refuses it.
      woodBroken_[i] = 1;
    } else {
      present_[i] = 0;
      woodBroken_[i] = 0;
      continue;
    }
    ++cells_;
    const int row = i / kTileColumns, column = i % kTileColumns;
    if (row < minRow) minRow = row;
    if (row > maxRow) maxRow = row;
    if (column < minColumn) minColumn = column;
    if (column > maxColumn) maxColumn = column;
  }
  for (int& t : columnTimers_) t = 0;
  if (resume) {
    for (int i = 0; i < kTileCells; ++i) {
      // The fall is the height above the cell's resting place. With pieces 40 high and the board's
      // bottom at 500, row 0 starts at 40 * 7 + 500 = 780 and row 6 at 540, so the lower rows land
      // first.
      if (present_[i]) fall_[i] = pieceHeight_ * (kTileRows - i / kTileColumns) + board_.bottom;
    }
  } else {
    FillFresh();
  }
  // Tick does nothing while busy_ is false, so the pieces hang above the board until StartIntro.
  busy_ = false;
  introDone_ = false;
  // A shape spanning an odd number of columns or an even number of rows sits half a cell over.
  shiftX_ = cells_ > 0 && (maxColumn - minColumn) % 2 == 0;
  // The half cell centres the shape. Columns 2 to 8 differ by 6 and shift to the middle of the 12
  // columns; rows 1 to 4 differ by 3 and shift to the middle of the 7 rows.
  shiftY_ = cells_ > 0 && (maxRow - minRow) % 2 == 1;
  ResetRound(resume);
  if (listener_) listener_->OnTileWoodChanged();
  return true;
}

void TileGrid::FillFresh() {
  lastFillCount_ = 0;
  for (;;) {
    ++lastFillCount_;
    for (int i = 0; i < kTileCells; ++i) piece_[i] = -1;
    for (int i = 0; i < kTileCells; ++i) {
      if (!present_[i]) continue;
      piece_[i] = RandomPiece();
      fall_[i] = pieceHeight_ * (kTileRows - i / kTileColumns) + board_.bottom;
    }
    // Other kinds keep their first fill; match-three fills again until two neighbours are equal or
    // kMaxFills is reached.
    if (kind_ != kTileMatch3 || HasAdjacentPair()) return;
    if (lastFillCount_ >= kMaxFills) break;
  }
  // Random fills keep missing (a sparse shape or a stubborn generator): give the first two
  // neighbouring cells the same piece, so the board always opens with a move.
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      if (!IsPresent(row, column)) continue;
      if (IsPresent(row, column + 1)) {
        SetPiece(row, column + 1, GetPiece(row, column));
        return;
      }
      if (IsPresent(row + 1, column)) {
        SetPiece(row + 1, column, GetPiece(row, column));
        return;
      }
    }
  }
}

bool TileGrid::CellAt(int x, int y, int* row, int* column) const {
  if (!PtInRect(board_, x, y) || cellWidth_ <= 0 || cellHeight_ <= 0) return false;
  if (shiftX_) x -= cellWidth_ / 2;
  if (shiftY_) y -= cellHeight_ / 2;
  // Truncation toward zero: the half cell left of (or above) the first one still maps to it.
  const int r = (y - board_.top) / cellHeight_;
  const int c = (x - board_.left) / cellWidth_;
  // IsPresent also checks the range: on an unshifted board 605 wide, a point 602 pixels in gives
  // column 12 and is refused before present_ is indexed.
  if (!IsPresent(r, c)) return false;
  *row = r;
  *column = c;
  return true;
}

int TileGrid::DrawnFall(int row, int column) const {
  const int fall = GetFall(row, column);
  if (fall == kSettled) return 0;
  // Below zero the piece is drawn under its resting place: -10 draws 10 pixels low, -15 is the
  // deepest, -20 is back to 10 pixels low and -30 is level again.
  return fall >= -15 ? fall : -30 - fall;
}

IntPoint TileGrid::CellPosition(int row, int column) const {
  IntPoint p{board_.left + pieceOffset_.x + column * cellWidth_,
             board_.top + pieceOffset_.y + row * cellHeight_ - DrawnFall(row, column)};
  if (shiftX_) p.x += cellWidth_ / 2;
  if (shiftY_) p.y += cellHeight_ / 2;
  return p;
}

IntPoint TileGrid::CellCentre(int row, int column) const {
  const IntPoint p = CellPosition(row, column);
  return {p.x + cellWidth_ / 2, p.y + cellHeight_ / 2};
}

void TileGrid::StartColumnTimer(int column) {
  if (column < 0 || column >= kTileColumns) return;
  columnTimers_[column] = kColumnTimerMs;
  busy_ = true;
}

bool TileGrid::IsColumnBusy(int column) const {
  if (!busy_) return false;
  if (columnTimers_[column] > 0) return true;
  for (int row = 0; row < kTileRows; ++row) {
    // The topmost present cell answers for the column, since the falls StartLevel sets make it
    // land last.
    if (IsPresent(row, column)) return GetFall(row, column) != kSettled;
  }
  return false;
}

bool TileGrid::AnyColumnTimer() const {
  for (int t : columnTimers_) {
    if (t > 0) return true;
  }
  return false;
}

bool TileGrid::HasAdjacentPair() const {
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      if (!IsPresent(row, column)) continue;
      const int p = GetPiece(row, column);
      if (IsPresent(row, column + 1) && GetPiece(row, column + 1) == p) return true;
      if (IsPresent(row + 1, column) && GetPiece(row + 1, column) == p) return true;
    }
  }
  return false;
}

void TileGrid::Tick(int deltaMs) {
  if (!busy_) return;
  // The flag is built anew each frame: a running timer or a piece still falling sets it again.
  busy_ = false;
  bool landed = false;
  for (int column = 0; column < kTileColumns; ++column) {
    if (columnTimers_[column] > 0) {
      busy_ = true;
      columnTimers_[column] -= deltaMs;
      if (columnTimers_[column] <= 0) {
        columnTimers_[column] = 0;
        // busy_ is already true here, so even the last timer to run out leaves the board settling
        // on a later frame, after the column's rules have acted.
        OnColumnSettled(column);
      }
      // A column's pieces stand still while its timer runs, including the frame in which it ends.
      continue;
    }
    for (int row = 0; row < kTileRows; ++row) {
      const int i = Index(row, column);
      if (!present_[i] || fall_[i] == kSettled) continue;
      // The spring back runs at half the speed. With a delta of 20, a fall of 3 goes to -7, -17,
      // -22, -27 and -32, where it settles.
      fall_[i] -= fall_[i] < -15 ? deltaMs / 4 : deltaMs / 2;
      if (fall_[i] < -30) {
        fall_[i] = kSettled;
        landed = true;
      } else {
        busy_ = true;
      }
    }
  }
  // One sound a frame, however many pieces landed.
  if (landed) Sound(ids::IDR_OGG_MINIGAME_TILE_LAND);
  if (busy_) return;
  // Coming to rest for the first time ends the intro. Later rests go to the kind's rules while
  // playing, otherwise to the listener as the moment for the reveal.
  if (!introDone_) {
    introDone_ = true;
    if (listener_) listener_->OnTileIntroDone();
  } else if (playing_) {
    OnBoardSettled();
  } else if (listener_) {
    listener_->OnTileRevealDue();
  }
}

bool TileGrid::BreakWoodCell(int row, int column) {
  // The early return keeps woodLeft_ from dropping twice for one cell. The listener is not told
  // here.
  const int i = Index(row, column);
  if (!present_[i] || woodBroken_[i]) return false;
  woodBroken_[i] = 1;
  --woodLeft_;
  return true;
}

bool TileGrid::FindIdleHintCell(int* row, int* column) const {
  int firstRow = -1, firstColumn = -1;
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!IsPresent(r, c) || IsWoodBroken(r, c)) continue;
      if (IsCellPlayable(r, c)) {
        *row = r;
        *column = c;
        return true;
      }
      // Remembered as the fallback in case no wood cell turns out playable.
      if (firstRow < 0) firstRow = r, firstColumn = c;
    }
  }
  if (firstRow < 0) return false;
  *row = firstRow;
  *column = firstColumn;
  return true;
}

bool TileGrid::Serialize(SaveArchive& archive) {
  if (!archive.IsReading()) {
    // The record is written from a copy whose move has been finished: a save in the middle of a
    // move neither loses its wood nor leaves its pieces to be scored again on resume.
    std::unique_ptr<TileGrid> settled(Clone());
    // A copied grid can carry the live listener; without this, finishing the move could send its
    // sounds and score to the screen.
    settled->SetListener(nullptr);
    settled->FinishMove();
    for (int i = 0; i < kTileCells; ++i) {
      bool broken = settled->woodBroken_[i] != 0;
      int piece = settled->piece_[i];
      archive.SerializeBool(&broken);
      archive.SerializeInt16(&piece);
    }
    settled->WriteExtra(archive);
    return true;
  }
  if (!layout_) return false;
  // The values wait in local arrays until every check has passed, so a refused record leaves the
  // cells untouched.
  bool broken[kTileCells];
  int pieces[kTileCells];
  int woodUnbroken = 0, woodCells = 0;
  for (int i = 0; i < kTileCells; ++i) {
    archive.SerializeBool(&broken[i]);
    archive.SerializeInt16(&pieces[i]);
    if (layout_[i] == kTileWoodCell) {
      ++woodCells;
      if (!broken[i]) ++woodUnbroken;
    }
  }
  // A save of a round with all its wood broken would be a round that can never end.
  if (archive.ReadPastEnd() || (woodCells > 0 && woodUnbroken == 0) || !ArePiecesValid(pieces)) {
    return false;
  }
  // This comes last among the checks because a kind takes its own fields here, and nothing after
  // it can fail.
  if (!ReadExtra(archive, pieces)) return false;
  // Only wood and pieces are taken; woodLeft_ and the falls are stale until StartLevel(true) runs.
  for (int i = 0; i < kTileCells; ++i) {
    woodBroken_[i] = broken[i] ? 1 : 0;
    piece_[i] = pieces[i];
  }
  return true;
}
