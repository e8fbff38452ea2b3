/*
 * Plays a move in two halves: a click marks cells in marks_, scores them, breaks their wood and
 * starts column timers, and the end of those timers drops the pieces into the marked cells. A
 * plain group is marked at once by FloodFill, while a fired bonus marks cells one by one as its
 * arrows report keyframes, with firing_ telling the two apart. Hovering uses the same marks_ and
 * groupSize_ for the pulse, so both are cleared before each fill. Once the board rests,
 * OnBoardSettled decides between a lost round and a hint.
 */
#include "minigames/match3_grid.h"

#include "engine/base/random.h"
#include "game/game_ids.h"

namespace {

// Directions: left, up, right, down, as the arrows and the flood fill use them.
constexpr int kStepRow[4] = {0, -1, 0, 1};
constexpr int kStepColumn[4] = {-1, 0, 1, 0};
// Arrow a flies in direction kArrowDirection[a].
constexpr int kArrowDirection[Match3Grid::kArrowCount] = {0, 1, 2, 3, 0, 2};

// A 20-step cycle through frames 0 to 10 and back. The second table is the first one moved on by
// five steps, so at step 0 one shows frame 0 and the other frame 5.
constexpr int kPulseA[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
constexpr int kPulseB[20] = {5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4};

// The tutorial block of a fresh round 0: rows 1-3, columns 4-7.
constexpr int kPreset[3][4] = {{0, 1, 0, 2}, {2, 1, 1, 0}, {0, 2, 0, 2}};

// Left and right are the even directions 0 and 2, so arrow 5 with direction 2 is horizontal and
// arrow 3 with direction 3 is not.
bool IsHorizontalArrow(int arrow) {
  return kArrowDirection[arrow] % 2 == 0;
}

// One placement of wood-break emitters: how many, on which engine (0: the second explosion,
// 1: the third), from which emitter.
struct Placement {
  int count;
  int engine;
  // Emitters first to first + count - 1 go to the placement, so {2, 1, 2} means emitters 2 and 3
  // of engine 1.
  int first;
};
// The placements for the wood left to break after the first cell, by that count (1 to 8).
constexpr Placement kPlacements[8][8] = {
    {{4, 0, 0}},
    {{4, 0, 0}, {4, 1, 0}},
    {{4, 0, 0}, {2, 1, 0}, {2, 1, 2}},
    {{2, 0, 0}, {2, 0, 2}, {2, 1, 0}, {2, 1, 2}},
    {{2, 0, 0}, {2, 0, 2}, {2, 1, 0}, {1, 1, 2}, {1, 1, 3}},
    {{2, 0, 0}, {1, 0, 2}, {1, 0, 3}, {2, 1, 0}, {1, 1, 2}, {1, 1, 3}},
    {{2, 0, 0}, {1, 0, 2}, {1, 0, 3}, {1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {1, 1, 3}},
    {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {1, 1, 3}},
};

}  // namespace

// The double modulo brings a negative step into range as well: -1 becomes 19.
int Match3Grid::PulseFrame(int kind, int step) {
  step = ((step % 20) + 20) % 20;
  return (kind == 0 || kind == 2) ? kPulseA[step] : kPulseB[step];
}

int Match3Grid::RandomPiece() {
  return Random(GetKinds());
}

// Cells outside the layout must hold -1. The others hold an ordinary kind of the current round or
// a bonus, so in round 0 the accepted values are 0 to 3, 6 and 7.
bool Match3Grid::ArePiecesValid(const int* pieces) const {
  const int kinds = GetKinds();
  for (int i = 0; i < kTileCells; ++i) {
    const int p = pieces[i];
    if (!layout_ || layout_[i] == kTileNoCell) {
      if (p != -1) return false;
    } else if (!((p >= 0 && p < kinds) || p == kBonus2Way || p == kBonus4Way)) {
      return false;
    }
  }
  return true;
}

// Expects the pieces to be in place already, since it overwrites some with the tutorial block and
// then scans the board for bonuses. A resumed round keeps its pieces and is not a first-time
// round.
void Match3Grid::ResetRound(bool resume) {
  ClearMarks();
  groupSize_ = 0;
  hoverRow_ = hoverColumn_ = -1;
  clickedRow_ = clickedColumn_ = -1;
  firing_ = false;
  pendingBonusHint_ = 0;
  for (int& k : arrowKey_) k = -1;
  firstTime_ = false;
  if (!resume && round_ == 0 && turnFlag_) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (IsPresent(1 + r, 4 + c)) SetPiece(1 + r, 4 + c, kPreset[r][c]);
      }
    }
    firstTime_ = true;
  }
  // The flag belongs to this board: a bonus of an earlier board must not keep a dead one alive.
  hasBonusPiece_ = HasBonusPiece();
}

void Match3Grid::ClearMarks() {
  for (auto& m : marks_) m = 0;
}

void Match3Grid::ClearHover() {
  hoverRow_ = hoverColumn_ = -1;
  groupSize_ = 0;
}

// Marks the cell and recurses into unmarked neighbours of the same kind, counting in groupSize_.
// The caller must clear the marks and the count first, or old marks would block the fill. The
// parameter from is the direction of the step that led here, -1 at the start. A bonus piece stays
// a group of one, so it does not pulse.
void Match3Grid::FloodFill(int kind, int row, int column, int from) {
  marks_[Index(row, column)] = 1;
  ++groupSize_;
  if (kind >= kBonus2Way) return;
  for (int d = 0; d < 4; ++d) {
    if (from >= 0 && d == (from + 2) % 4) continue;  // not back where it came from
    const int r = row + kStepRow[d], c = column + kStepColumn[d];
    if (IsPresent(r, c) && !marks_[Index(r, c)] && GetPiece(r, c) == kind) FloodFill(kind, r, c, d);
  }
}

bool Match3Grid::HasBonusPiece() const {
  for (int i = 0; i < kTileCells; ++i) {
    if (present_[i] && piece_[i] >= kBonus2Way) return true;
  }
  return false;
}

// The scan runs row by row, so this is the topmost row with that bonus, or -1 when there is none.
int Match3Grid::FirstBonusRow(int kind) const {
  for (int i = 0; i < kTileCells; ++i) {
    if (present_[i] && piece_[i] == kind) return i / kTileColumns;
  }
  return -1;
}

// One equal neighbour is enough, because a group of two can be clicked; a bonus can be clicked
// alone.
bool Match3Grid::IsCellPlayable(int row, int column) const {
  if (!IsPresent(row, column)) return false;
  const int p = GetPiece(row, column);
  if (p >= kBonus2Way) return true;
  for (int d = 0; d < 4; ++d) {
    const int r = row + kStepRow[d], c = column + kStepColumn[d];
    if (IsPresent(r, c) && GetPiece(r, c) == p) return true;
  }
  return false;
}

void Match3Grid::HoverCell(int row, int column, int clockMs) {
  if (busy_) return;
  if (!IsPresent(row, column)) {
    ClearHover();
    return;
  }
  if (row == hoverRow_ && column == hoverColumn_) return;
  // The pulse clock starts only when the mouse comes from off the cells. Moving from one cell to
  // another keeps the rhythm instead of starting it again.
  if (hoverRow_ < 0) hoverStart_ = clockMs;
  ClearMarks();
  hoverRow_ = row;
  hoverColumn_ = column;
  groupSize_ = 0;
  FloodFill(GetPiece(row, column), row, column, -1);
}

void Match3Grid::HoverTutorialGroup(int clockMs) {
  // Forgetting the old hover first keeps HoverCell from returning early when (1, 5) is already the
  // hovered cell. The preset puts kind 1 at (1, 5), (2, 5) and (2, 6), which gives the group that
  // pulses.
  hoverRow_ = hoverColumn_ = -1;
  HoverCell(1, 5, clockMs);
}

bool Match3Grid::AnimTick(int clockMs) {
  bool changed = false;
  if (IsPulsing()) {
    // A step lasts 30 ms, so a full pulse takes 600 ms: 100 ms after the start is step 3. The
    // bonus cycle below has 15 frames of 60 ms, or 900 ms.
    const int step = ((clockMs - hoverStart_) / 30) % 20;
    changed |= step != pulseStep_;
    pulseStep_ = step < 0 ? step + 20 : step;
  }
  if (hasBonusPiece_) {
    const int frame = ((clockMs / 60) % 15 + 15) % 15;
    changed |= frame != bonusFrame_;
    bonusFrame_ = frame;
  }
  return changed;
}

bool Match3Grid::ShowHintOnce(int bit, const char* layoutPath) {
  // The two bonus hints get the row of their bonus piece; other hints pass -1.
  if (!firstTime_) return false;
  int row = -1;
  if (bit == 256) row = FirstBonusRow(kBonus2Way);
  if (bit == 512) row = FirstBonusRow(kBonus4Way);
  return Hint(bit, layoutPath, row);
}

void Match3Grid::OnCellClick(int row, int column) {
  if (busy_ || !IsPresent(row, column)) return;
  clickedRow_ = row;
  clickedColumn_ = column;
  const int kind = GetPiece(row, column);
  if (kind >= kBonus2Way) {
    FireBonus(row, column, kind);
    return;
  }
  // The group is filled again from the clicked cell, so the result does not depend on what the
  // last hover marked.
  ClearMarks();
  groupSize_ = 0;
  FloodFill(kind, row, column, -1);
  if (groupSize_ < 2) {
    if (listener_) listener_->OnTileMissedClick(row, column);
    const bool shown = ShowHintOnce(128, "Data\\HintM3Remember.xml");
    Sound(ids::IDR_OGG_BAD_CLICK, shown);
    return;
  }
  // Pop-ups column by column; the score flies from the last of them.
  IntPoint positions[kMaxPopupPositions];
  int count = 0;
  IntPoint last{};
  for (int c = 0; c < kTileColumns; ++c) {
    for (int r = 0; r < kTileRows; ++r) {
      if (!IsMarked(r, c)) continue;
      last = CellCentre(r, c);
      if (count < kMaxPopupPositions) positions[count++] = last;
    }
  }
  if (listener_) {
    // Each pop-up shows five points per piece of the group, and the score is that times the group
    // size. A group of 4 shows 20 at each piece and scores 80.
    listener_->OnTileScorePopup(5 * groupSize_, positions, count);
    listener_->OnTileScore(last.x, last.y, 5 * groupSize_ * groupSize_, false);
  }
  // The wood must break while the marks still show the clicked group; the timers started below
  // lead to the collapse that changes them.
  BreakWood(row, column);
  for (int c = 0; c < kTileColumns; ++c) {
    for (int r = 0; r < kTileRows; ++r) {
      if (IsMarked(r, c)) {
        StartColumnTimer(c);
        break;
      }
    }
  }
  Sound(ids::IDR_OGG_MINIGAME_MATCH);
}

// Breaks the wood under the marked cells. The first cell gets the main explosion, and up to eight
// more share the emitters of the other two engines by kPlacements.
void Match3Grid::BreakWood(int row, int column) {
  int c = 0;
  for (int i = 0; i < kTileCells; ++i) {
    if (marks_[i] && present_[i] && !woodBroken_[i]) ++c;
  }
  if (c == 0) return;
  // The clicked cell breaks first; when its wood is gone already, the middle wood of the group.
  int first = -1;
  if (IsMarked(row, column) && !IsWoodBroken(row, column)) {
    first = Index(row, column);
  } else {
    // With 5 wood cells c / 2 is 2, so the third one in row order is taken.
    int n = 0;
    for (int i = 0; i < kTileCells && first < 0; ++i) {
      if (marks_[i] && present_[i] && !woodBroken_[i] && n++ == c / 2) first = i;
    }
  }
  const IntPoint firstAt = CellCentre(first / kTileColumns, first % kTileColumns);
  if (listener_) listener_->OnTileExplode(0, firstAt);
  Sound(ids::IDR_OGG_WOOD_BREAK);
  BreakWoodCell(first / kTileColumns, first % kTileColumns);
  --c;
  if (c > 0) {
    // From here c counts the wood left after the first cell and picks the table row. With c = 3,
    // the first cell gets four emitters of one engine, and the other two get two emitters each of
    // the second engine.
    const int table = c < 8 ? c - 1 : 7;
    const int placements = c < 8 ? c : 8;
    for (int p = 0; p < placements; ++p) {
      const Placement& pl = kPlacements[table][p];
      // From the fifth of eight or more on, the placement skips c - 8 remaining cells.
      const int skip = (c >= 8 && p >= 4) ? c - 8 : 0;
      int cell = -1, n = 0;
      for (int i = 0; i < kTileCells && cell < 0; ++i) {
        // Cells already served are broken and drop out of the count. With c = 10, the first four
        // placements take the first four cells and the later ones skip two, so they end on the
        // last four.
        if (marks_[i] && present_[i] && !woodBroken_[i] && n++ == skip) cell = i;
      }
      if (cell < 0) break;
      unsigned mask = 0;
      for (int e = pl.first; e < pl.first + pl.count; ++e) mask |= 1u << e;
      // Bit 4 adds a fifth emitter to the placement that starts at emitter 0. Each table row has
      // one such placement per engine it uses, so this emitter is not given out twice.
      if (pl.first == 0) mask |= 1u << 4;
      if (listener_)
        listener_->OnTileEmitters(1 + pl.engine, mask,
                                  CellCentre(cell / kTileColumns, cell % kTileColumns));
      woodBroken_[cell] = 1;
    }
    if (listener_) {
      listener_->OnTileRestartEngine(1);
      // A single remaining cell uses only the first of the two engines, so the other is left
      // alone.
      if (c > 1) listener_->OnTileRestartEngine(2);
    }
    // The loop above sets woodBroken_ directly, so its cells are counted off here. All c are
    // subtracted, including those beyond eight that got no emitter.
    woodLeft_ -= c;
  }
  // Wood under the group without an emitter of its own breaks all the same.
  for (int i = 0; i < kTileCells; ++i) {
    if (marks_[i] && present_[i]) woodBroken_[i] = 1;
  }
  CheckWon();
  if (listener_) listener_->OnTileWoodChanged();
}

void Match3Grid::CheckWon() {
  if (woodLeft_ > 0 || !playing_) return;
  // Cleared before the listener is told, so a later call in the same round does not report the win
  // again.
  playing_ = false;
  if (listener_) listener_->OnTileRoundWon();
}

void Match3Grid::BreakWoodAt(int row, int column) {
  if (!IsPresent(row, column) || IsWoodBroken(row, column)) return;
  const IntPoint at = CellCentre(row, column);
  // Successive breaks take the three engines in turn, so arrows hitting cells shortly after each
  // other do not use the same engine twice in a row. The mask 0x1F below selects emitters 0 to 4.
  const int engine = breakCounter_ % 3;
  if (listener_) {
    if (engine == 0) {
      listener_->OnTileExplode(0, at);
    } else {
      listener_->OnTileEmitters(engine, 0x1Fu, at);
      listener_->OnTileRestartEngine(engine);
    }
  }
  ++breakCounter_;
  Sound(ids::IDR_OGG_WOOD_BREAK);
  BreakWoodCell(row, column);
  if (listener_) listener_->OnTileWoodChanged();
  CheckWon();
}

// Fills the marked cells of a column from above. With rows 3 and 4 marked in a column without
// holes, row 4 takes the piece of row 2, row 3 that of row 1 and row 2 that of row 0; rows 0 and 1
// then get new pieces. Cells missing from the shape are stepped over.
void Match3Grid::CollapseColumn(int column) {
  int n = 0, lowest = -1;
  for (int r = 0; r < kTileRows; ++r) {
    if (IsPresent(r, column) && marks_[Index(r, column)]) {
      ++n;
      lowest = r;
    }
  }
  if (n == 0) return;
  busy_ = true;
  for (int r = lowest; r >= 0; --r) {
    if (!IsPresent(r, column)) continue;
    int source = -1;
    for (int s = r - 1; s >= 0; --s) {
      if (IsPresent(s, column) && !marks_[Index(s, column)]) {
        source = s;
        break;
      }
    }
    if (source < 0) break;
    SetPiece(r, column, GetPiece(source, column));
    // A piece that has moved leaves a gap, so its old cell counts as marked and is not used as a
    // source again. The marks are therefore no longer the group afterwards, and the callers clear
    // them.
    marks_[Index(source, column)] = 1;
    SetFall(r, column, (r - source) * cellHeight_);
  }
  for (int r = 0, left = n; r < kTileRows && left > 0; ++r) {
    if (!IsPresent(r, column)) continue;
    SetPiece(r, column, RandomPiece());
    // New pieces share one fall height, so they keep their spacing and come in together.
    SetFall(r, column, (n + 1) * cellHeight_ + board_.top);
    --left;
  }
}

void Match3Grid::CollapseAll() {
  for (int c = 0; c < kTileColumns; ++c) CollapseColumn(c);
}

void Match3Grid::CollapseAfterGroup() {
  // The collapse comes first, because it would move or overwrite a bonus placed in the clicked
  // cell. ClearHover comes last, because it zeroes the groupSize_ that selects the bonus.
  CollapseAll();
  const int bonus = groupSize_ >= 8 ? kBonus4Way : groupSize_ >= 5 ? kBonus2Way : -1;
  if (bonus >= 0 && IsPresent(clickedRow_, clickedColumn_)) {
    SetPiece(clickedRow_, clickedColumn_, bonus);
    pendingBonusHint_ = bonus == kBonus4Way ? 512 : 256;
    Sound(ids::IDR_OGG_M3_BONUS_GRANTED);
  }
  hasBonusPiece_ = HasBonusPiece();
  ClearMarks();
  ClearHover();
}

void Match3Grid::OnColumnSettled(int column) {
  if (!firing_) {
    // The group's timers all end in the same frame; the clicked column's acts for them.
    if (column == clickedColumn_) CollapseAfterGroup();
    return;
  }
  // Arrows reach the columns at different times, so the drop waits until the last timer has ended.
  if (AnyColumnTimer()) return;
  CollapseAll();
  firing_ = false;
  hasBonusPiece_ = HasBonusPiece();
  ClearMarks();
  ClearHover();
}

void Match3Grid::FireBonus(int row, int column, int kind) {
  firing_ = true;
  const bool fourWay = kind == kBonus4Way;
  for (int a = 0; a < kArrowCount; ++a) {
    const bool used = fourWay ? a < 4 : a >= 4;
    // A 4-way bonus flies arrows 0 to 3, a 2-way bonus arrows 4 and 5. Key 0 means started without
    // having hit anything yet.
    arrowKey_[a] = used ? 0 : -1;
  }
  const IntPoint at = CellCentre(row, column);
  if (listener_) listener_->OnTileArrowsStart(at, fourWay);
  StartColumnTimer(column);
  marks_[Index(row, column)] = 1;
  BreakWoodAt(row, column);
  if (listener_) listener_->OnTileScore(at.x, at.y, fourWay ? 1000 : 500, true);
  hasBonusPiece_ = HasBonusPiece();
  Sound(ids::IDR_OGG_M3_BONUS_OBJECT);
}

void Match3Grid::ArrowHit(int arrow, int step) {
  const int d = kArrowDirection[arrow];
  // The step is the distance from the fired bonus: from (3, 4), arrow 2 at step 2 hits (3, 6).
  // Holes and cells off the grid are passed over without ending the flight.
  const int r = clickedRow_ + kStepRow[d] * step, c = clickedColumn_ + kStepColumn[d] * step;
  if (!IsPresent(r, c)) return;
  StartColumnTimer(c);
  marks_[Index(r, c)] = 1;
  BreakWoodAt(r, c);
}

void Match3Grid::OnArrowKeyframe(int arrow, int key) {
  if (arrow < 0 || arrow >= kArrowCount) return;
  const bool horizontal = IsHorizontalArrow(arrow);
  if (key == (horizontal ? kHorizontalLastKey : kVerticalLastKey)) {
    arrowKey_[arrow] = -1;
    if (listener_) listener_->OnTileArrowEnginesStop(horizontal);
    return;
  }
  if (arrowKey_[arrow] >= 0) arrowKey_[arrow] = key;
  // Keyframe k hits the cell k steps away. A horizontal arrow can hit at keys 1 to 11, a vertical
  // one at 1 to 7, since its key 8 has already returned above.
  if (key >= 1 && key <= kMaxArrowStep) ArrowHit(arrow, key);
}

// Completes a running move at once, without waiting for timers or arrows.
void Match3Grid::FinishMove() {
  if (firing_) {
    // The arrows still on their way hit what they would have hit.
    for (int a = 0; a < kArrowCount; ++a) {
      if (arrowKey_[a] < 0) continue;
      const int lastHit = IsHorizontalArrow(a) ? kMaxArrowStep : kVerticalLastKey - 1;
      // A horizontal arrow that last reported key 4 still hits steps 5 to 11 here.
      for (int k = arrowKey_[a] + 1; k <= lastHit; ++k) ArrowHit(a, k);
      arrowKey_[a] = -1;
    }
    CollapseAll();
    firing_ = false;
    hasBonusPiece_ = HasBonusPiece();
    ClearMarks();
    ClearHover();
  } else if (AnyColumnTimer()) {
    CollapseAfterGroup();
  }
  // Cleared last, because the branch above asks for running timers and ArrowHit starts new ones.
  for (int& t : columnTimers_) t = 0;
}

void Match3Grid::OnBoardSettled() {
  // The board itself is asked, never a remembered flag: a fired bonus is gone.
  if (!HasAdjacentPair() && !HasBonusPiece()) {
    if (listener_) listener_->OnTileRoundLost();
    return;
  }
  // The pending hint is dropped even if it is not shown. Each hint that is shown ends the method,
  // so one settling brings at most one.
  if (pendingBonusHint_ == 512) {
    pendingBonusHint_ = 0;
    if (ShowHintOnce(512, "Data\\HintM3Bonus4way.xml")) return;
  } else if (pendingBonusHint_ == 256) {
    pendingBonusHint_ = 0;
    if (ShowHintOnce(256, "Data\\HintM3Bonus2way.xml")) return;
  }
  if (woodLeft_ >= 1 && woodLeft_ <= 5 && ShowHintOnce(64, "Data\\HintMAlmostDone.xml")) return;
  ShowHintOnce(32, "Data\\HintMGoal.xml");
}
