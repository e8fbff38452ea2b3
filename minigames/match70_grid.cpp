/*
 * Runs the game of finding the target objects, in which each kind is on the board at most once. A
 * click on a target starts its column's timer, and when that ends the column is refilled and
 * targets that left the board are replaced. A wrong click costs a strike. Each box keeps a target
 * and the kind it still shows, and AnimTick flips from one to the other. Save data is checked
 * against the same rules before it is taken over.
 */
#include "minigames/match70_grid.h"

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "game/game_ids.h"

// Starts at a random kind and walks upward, from 279 on to 0, until one is neither on the board
// nor a target. This keeps the kinds on the board distinct.
int Match70Grid::RandomPiece() {
  int k = Random(kKinds);
  // The board holds at most 84 of the 280 kinds and three targets, so this always ends.
  while (IsOnBoard(k) || IsTarget(k)) k = (k + 1) % kKinds;
  return k;
}

bool Match70Grid::IsOnBoard(int kind) const {
  if (kind < 0) return false;
  for (int i = 0; i < kTileCells; ++i) {
    if (present_[i] && piece_[i] == kind) return true;
  }
  return false;
}

bool Match70Grid::IsTarget(int kind) const {
  if (kind < 0) return false;
  for (int t : targets_) {
    if (t == kind) return true;
  }
  return false;
}

void Match70Grid::ResetRound(bool resume) {
  strikesAllowed_ = StrikesForRound(round_);
  for (int& r : hitRows_) r = 0;
  for (int b = 0; b < kBoxes; ++b) {
    flipping_[b] = false;
    flipTime_[b] = 0;
    flipSoundPlayed_[b] = false;
  }
  firstTime_ = false;
  // Targets and strike count of a resumed round are left as they are; only the flip state starts
  // afresh.
  if (resume) {
    // The restored targets flip in from empty boxes.
    for (int& k : shownKinds_) k = -1;
    return;
  }
  // All boxes are emptied before the first pick, or targets of the last round would count as
  // taken.
  for (int b = 0; b < kBoxes; ++b) targets_[b] = shownKinds_[b] = -1;
  for (int b = 0; b < kBoxes; ++b) PickTarget(b, true);
  strikesUsed_ = 0;
  firstTime_ = round_ == 0 && turnFlag_;
}

void Match70Grid::PickTarget(int box, bool preferWood) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The limit must match the number of cells the filter below lets through, because k picks the
    // k-th of them. A pick that is already a target costs one of ten attempts.
    const int k = Random(preferWood ? woodLeft_ : cells_);
    int n = 0;
    for (int i = 0; i < kTileCells; ++i) {
      if (!present_[i] || (preferWood && woodBroken_[i])) continue;
      if (n++ != k) continue;
      if (!IsTarget(piece_[i])) {
        targets_[box] = piece_[i];
        return;
      }
      break;
    }
  }
  // After ten misses any object on the board is taken, with or without wood, even if another box
  // already has it.
  const int k = Random(cells_);
  int n = 0;
  for (int i = 0; i < kTileCells; ++i) {
    if (present_[i] && n++ == k) {
      targets_[box] = piece_[i];
      return;
    }
  }
}

void Match70Grid::StartIntro() {
  TileGrid::StartIntro();
  for (int b = 0; b < kBoxes; ++b) {
    flipping_[b] = true;
    // Box 2 starts at -1000 ms and shows its first flip frame only after that second has passed.
    flipTime_[b] = -500 * b;  // one after another, half a second apart
    flipSoundPlayed_[b] = false;
  }
}

bool Match70Grid::AnimTick(int deltaMs) {
  bool changed = false;
  for (int b = 0; b < kBoxes; ++b) {
    if (!flipping_[b]) continue;
    flipTime_[b] += deltaMs;
    if (flipTime_[b] > 0 && !flipSoundPlayed_[b]) {
      flipSoundPlayed_[b] = true;
      Sound(ids::IDR_OGG_MINIGAME_TILE_SPIN);
    }
    const int step = flipTime_[b] / kFlipStepMs;
    // The kind is swapped at step 5, the frame in which the box draws no object, so the change is
    // not seen.
    if (step >= 5) shownKinds_[b] = targets_[b];
    if (step >= 10) {
      flipping_[b] = false;
      flipTime_[b] = 0;
    }
    changed = true;
  }
  return changed;
}

void Match70Grid::OnCellClick(int row, int column) {
  // Only the clicked column has to be at rest; the others stay playable while it is busy.
  if (!InGrid(row, column) || IsColumnBusy(column)) return;
  if (!IsPresent(row, column)) return;
  const int kind = GetPiece(row, column);
  const IntPoint at = CellCentre(row, column);
  if (IsTarget(kind)) {
    const bool wood = !IsWoodBroken(row, column);
    const int points = wood ? 100 : 50;
    if (listener_) {
      listener_->OnTileScorePopup(points, &at, 1);
      listener_->OnTileScore(at.x, at.y, points, false);
    }
    if (wood) {
      BreakWoodCell(row, column);
      if (listener_) listener_->OnTileExplode(0, at);
      Sound(ids::IDR_OGG_WOOD_BREAK);
      if (listener_) listener_->OnTileWoodChanged();
      if (woodLeft_ == 0 && playing_) {
        playing_ = false;
        if (listener_) listener_->OnTileRoundWon();
      }
    } else {
      Sound(ids::IDR_OGG_MINIGAME_MATCH);
    }
    // The row is kept until the timer ends, when OnColumnSettled refills from it.
    hitRows_[column] = row;
    StartColumnTimer(column);
    return;
  }
  if (listener_) listener_->OnTileMissedClick(row, column);
  ++strikesUsed_;
  if (listener_) listener_->OnTileStrike(strikesUsed_);
  bool shown = false;
  if (strikesUsed_ >= strikesAllowed_) {
    if (listener_) listener_->OnTileRoundLost();
  } else if (strikesAllowed_ - strikesUsed_ == 1) {
    shown = Hint(4096, "Data\\HintM701StrikeLeft.xml", row);
  } else {
    bool lookAlike = false;
    // The click resembled a target if it belongs to the same family. That hint is offered only
    // when the general one about strikes was not shown.
    for (int t : targets_) lookAlike |= t >= 0 && Family(t) == Family(kind);
    shown = Hint(2048, "Data\\HintM70Strikes.xml", row);
    if (lookAlike && !shown) shown = Hint(1024, "Data\\HintM70Similar.xml", row);
  }
  Sound(ids::IDR_OGG_BAD_CLICK, shown);
}

// Closes the gap at row by moving the objects above it down. In a column without holes, a hit in
// row 3 moves rows 2, 1 and 0 down by one, and row 0 gets a new object.
void Match70Grid::RefillColumn(int row, int column) {
  if (!IsPresent(row, column)) return;
  int empty = row;
  for (int r = row - 1; r >= 0; --r) {
    if (!IsPresent(r, column)) continue;  // objects slide across holes in the shape
    SetPiece(empty, column, GetPiece(r, column));
    SetFall(empty, column, (empty - r) * cellHeight_);
    empty = r;
  }
  // Emptied first, so that RandomPiece scans only the objects that stay.
  SetPiece(empty, column, -1);
  SetPiece(empty, column, RandomPiece());
  SetFall(empty, column, (empty + 1) * cellHeight_ + board_.top);
  busy_ = true;
}

void Match70Grid::RenewTargets() {
  for (int b = 0; b < kBoxes; ++b) {
    if (IsOnBoard(targets_[b])) continue;
    // The box goes on showing the old kind until the middle of the flip.
    shownKinds_[b] = targets_[b];
    PickTarget(b, true);
    flipping_[b] = true;
    flipTime_[b] = 0;
    flipSoundPlayed_[b] = false;
  }
}

void Match70Grid::OnColumnSettled(int column) {
  // The refill has to come first: until then the hit object is still on the board and its target
  // would not be replaced.
  RefillColumn(hitRows_[column], column);
  if (playing_) RenewTargets();
}

void Match70Grid::FinishMove() {
  bool refilled = false;
  for (int c = 0; c < kTileColumns; ++c) {
    if (columnTimers_[c] <= 0) continue;
    columnTimers_[c] = 0;
    RefillColumn(hitRows_[c], c);
    refilled = true;
  }
  // Renewed once after all columns are refilled, so a new target cannot be an object that a later
  // refill removes.
  if (refilled) RenewTargets();
}

void Match70Grid::OnBoardSettled() {
  if (firstTime_) Hint(32, "Data\\HintMGoal.xml", -1);
}

bool Match70Grid::ArePiecesValid(const int* pieces) const {
  bool seen[kKinds] = {};
  for (int i = 0; i < kTileCells; ++i) {
    const int p = pieces[i];
    if (!layout_ || layout_[i] == kTileNoCell) {
      if (p != -1) return false;
      continue;
    }
    if (p < 0 || p >= kKinds || seen[p]) return false;
    seen[p] = true;
  }
  return true;
}

// ReadExtra reads the values in this same order, so both must change together.
void Match70Grid::WriteExtra(SaveArchive& archive) {
  for (int& t : targets_) archive.SerializeInt16(&t);
  archive.SerializeInt16(&strikesUsed_);
}

// Reads into locals and takes them over only after every check has passed, so a refused save
// leaves targets and strikes unchanged.
bool Match70Grid::ReadExtra(SaveArchive& archive, const int* pieces) {
  int targets[kBoxes] = {};
  int strikes = 0;
  for (int& t : targets) archive.SerializeInt16(&t);
  archive.SerializeInt16(&strikes);
  if (archive.ReadPastEnd()) return false;
  // A strike count at or above the round's allowance is a round already lost.
  if (strikes < 0 || strikes >= StrikesForRound(round_)) return false;
  for (int b = 0; b < kBoxes; ++b) {
    if (targets[b] < 0 || targets[b] >= kKinds) return false;
    for (int o = 0; o < b; ++o) {
      if (targets[o] == targets[b]) return false;
    }
    // A target must be on the board, or it could never be found or replaced.
    bool onBoard = false;
    for (int i = 0; i < kTileCells && !onBoard; ++i) onBoard = pieces[i] == targets[b];
    if (!onBoard) return false;
  }
  for (int b = 0; b < kBoxes; ++b) targets_[b] = targets[b];
  strikesUsed_ = strikes;
  return true;
}
