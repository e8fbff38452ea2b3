/*
 * Runs the pairs game without drawing: it deals pairs into the round's area, times the reveal,
 * turns up to two cards through two slots, compares them and checks saved games. Update is the
 * clock and does one phase at a time: hold, reveal, then play. The round must be set before
 * dealing or reading a save, and the geometry before clicks. Cells outside the dealt area count as
 * matched, which lets the win test look at the whole grid.
 */
#include "minigames/memory_game.h"

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "game/game_ids.h"

namespace {

// The dealt area by round: rows and columns as first and count, and the hint coins.
constexpr MemoryGame::Deal kDeals[MemoryGame::kRounds] = {
    {1, 3, 1, 6, 3}, {1, 3, 1, 6, 2}, {1, 3, 1, 6, 1}, {1, 3, 1, 6, 0}, {1, 3, 0, 8, 3},
    {1, 3, 0, 8, 2}, {1, 3, 0, 8, 1}, {1, 3, 0, 8, 0}, {0, 5, 1, 6, 2}, {0, 5, 1, 6, 1},
    {0, 5, 1, 6, 0}, {0, 5, 0, 8, 2}, {0, 5, 0, 8, 1}, {0, 5, 0, 8, 0},
};

// Card pitch as drawn: 75 across, less one pixel per column from the fourth on, 68 down with the
// last row one lower.
constexpr int kPitchX = 75;
constexpr int kPitchY = 68;

}  // namespace

bool MemoryGame::SetRound(int round) {
  if (round < 0 || round >= kRounds) {
    round_ = 0;
    return false;
  }
  round_ = round;
  return true;
}

MemoryGame::Deal MemoryGame::DealOf(int round) {
  return kDeals[round >= 0 && round < kRounds ? round : 0];
}

void MemoryGame::SetGeometry(IntPoint gridOrigin, int cardWidth, int cardHeight, int faceWidth,
                             int faceHeight) {
  grid_ = gridOrigin;
  cardWidth_ = cardWidth;
  cardHeight_ = cardHeight;
  faceWidth_ = faceWidth;
  faceHeight_ = faceHeight;
  gridRect_ = Rect{grid_.x, grid_.y, grid_.x + kColumns * cardWidth + 42,
                   grid_.y + kRows * (cardHeight + 4)};
}

bool MemoryGame::InDeal(int row, int column) const {
  const Deal d = DealOf(round_);
  return row >= d.firstRow && row < d.firstRow + d.rows && column >= d.firstColumn &&
         column < d.firstColumn + d.columns;
}

bool MemoryGame::FaceInDeal(int face) const {
  for (int i = 0; i < kCells; ++i) {
    if (InDeal(i / kColumns, i % kColumns) && face_[i] == face) return true;
  }
  return false;
}

// Faces are multiples of 4, one per family. After ten draws that are all in use it settles for 0,
// which may repeat a face; cards are matched by face, so four equal cards still pair up in any
// order.
int MemoryGame::PickFace() const {
  for (int tries = 0; tries < 10; ++tries) {
    const int f = 4 * Random(kFaceFamilies);
    if (!FaceInDeal(f)) return f;
  }
  return 0;
}

void MemoryGame::DealCards() {
  // Clearing the whole grid first keeps the last round's faces from counting as taken in PickFace,
  // and leaves the cells outside the area matched.
  for (int i = 0; i < kCells; ++i) {
    face_[i] = -1;
    matched_[i] = 1;
  }
  const Deal d = DealOf(round_);
  hintCoins_ = d.hintCoins;
  if (listener_) listener_->OnMemoryHintCount(hintCoins_, false);
  for (int r = d.firstRow; r < d.firstRow + d.rows; ++r) {
    // Neighbours get the same face two columns at a time; the table's widths are 6 and 8, so no
    // cell is left single.
    for (int c = d.firstColumn; c + 1 < d.firstColumn + d.columns; c += 2) {
      const int f = PickFace();
      face_[r * kColumns + c] = f;
      face_[r * kColumns + c + 1] = f;
    }
  }
  // The swap partner is drawn inside the dealt area, which need not start at row or column 0.
  for (int r = d.firstRow; r < d.firstRow + d.rows; ++r) {
    for (int c = d.firstColumn; c < d.firstColumn + d.columns; ++c) {
      const int r2 = d.firstRow + Random(d.rows);
      const int c2 = d.firstColumn + Random(d.columns);
      const int a = r * kColumns + c, b = r2 * kColumns + c2;
      const int t = face_[a];
      face_[a] = face_[b];
      face_[b] = t;
      matched_[a] = 0;
    }
  }
  slots_[0] = slots_[1] = Slot{};
  compareLeft_ = 0;
  won_ = false;
}

void MemoryGame::RestartReveal() {
  revealLeft_ = kRevealMs;
  firstHalf_ = true;
  holdLeft_ = 0;
  for (uint8_t& f : rowFlags_) f = 0;
}

// Time left is counted in steps of 41 ms, and each row lags the one above by 5 steps. With 1845 ms
// left in the opening half, 45 steps, row 0 has t = 15 and is open, row 2 has t = 5 and is
// turning, row 4 has t = -5 and is still closed. The closing half takes 30 off and runs the frames
// backwards.
MemoryGame::RowLook MemoryGame::RevealRow(int row) const {
  int t = 60 - 5 * row - revealLeft_ / 41;
  // At exactly the half time the clock alone cannot tell the halves apart, so the flag decides;
  // the hold is spent at that value.
  const bool secondHalf = revealLeft_ < kRevealHalfMs || !firstHalf_;
  if (secondHalf) t -= 30;
  if (!secondHalf) {
    if (t < 1) return {false, 0};
    if (t <= 9) return {false, t};
    return {true, 10};
  }
  if (t < 1) return {true, 10};
  if (t <= 9) return {false, 10 - t};
  return {false, 0};
}

void MemoryGame::Sound(int id) {
  if (listener_) listener_->OnMemorySound(id);
}

void MemoryGame::Update(int delta, int now) {
  if (won_) return;
  if (holdLeft_ > 0) {
    holdLeft_ = holdLeft_ - delta > 0 ? holdLeft_ - delta : 0;
  } else if (revealLeft_ > 0) {
    revealLeft_ -= delta;
    if (firstHalf_ && revealLeft_ <= kRevealHalfMs) {
      // The clock is pulled back to the middle, so a long frame cannot skip the hold.
      revealLeft_ = kRevealHalfMs;
      holdLeft_ = kHoldMs;
      firstHalf_ = false;
      for (uint8_t& f : rowFlags_) f = 0;
      if (listener_) listener_->OnMemoryRevealHalf();
    } else if (revealLeft_ <= 0) {
      revealLeft_ = 0;
      playing_ = true;
      lastMatchTime_ = now;
      if (listener_) listener_->OnMemoryRevealOver();
    }
    // A row's turning sound once per half, when the row still holds a card.
    for (int r = 0; r < kRows && revealLeft_ > 0; ++r) {
      const RowLook look = RevealRow(r);
      if (look.frame < 1 || look.frame > 9 || rowFlags_[r]) continue;
      rowFlags_[r] = 1;
      for (int c = 0; c < kColumns; ++c) {
        if (!matched_[r * kColumns + c]) {
          Sound(ids::IDR_OGG_MINIGAME_TILE_SPIN);
          break;
        }
      }
    }
    return;
  }
  if (compareLeft_ > 0) {
    compareLeft_ -= delta;
    if (compareLeft_ < 1) {
      compareLeft_ = 0;
      CompareCards(now);
      if (won_) return;
    }
  }
  for (int i = 0; i < 2; ++i) {
    Slot& s = slots_[i];
    if (s.state != kSlotOpening && s.state != kSlotClosing) continue;
    s.turnTime += delta;
    if (s.turnTime / kTurnFrameMs < 10) continue;
    if (s.state == kSlotOpening) {
      s.state = kSlotOpen;
      // Slot 0 is filled first and handled first, so once slot 1 is open both cards are, and the
      // comparison can be timed.
      if (i == 1) {
        const bool equal = GetFace(slots_[0].row, slots_[0].column) == GetFace(s.row, s.column);
        compareLeft_ = equal ? kEqualCompareMs : kDifferentCompareMs;
      }
    } else {
      s.state = kSlotNone;
    }
    s.turnTime = 0;
  }
}

bool MemoryGame::Click(int x, int y) {
  if (!playing_ || revealLeft_ > 0 || won_) return false;
  // Both slots stay taken until a differing pair has turned back, which blocks a third card.
  if (slots_[0].state != kSlotNone && slots_[1].state != kSlotNone) return false;
  int row = 0, column = 0;
  if (!CardAt(x, y, &row, &column) || matched_[row * kColumns + column]) return false;
  int slot = 0;
  if (slots_[0].state != kSlotNone) {
    // Without this a second click on the same card would match it with itself.
    if (slots_[0].row == row && slots_[0].column == column) return false;
    slot = 1;
  }
  slots_[slot] = Slot{kSlotOpening, 0, row, column};
  Sound(ids::IDR_OGG_MINIGAME_TILE_SPIN);
  return true;
}

bool MemoryGame::UseHintCoin(int now) {
  if (!playing_ || won_ || revealLeft_ > 0 || hintCoins_ <= 0) return false;
  // Two cards waiting for their comparison are judged first, so a pair already turned is found
  // and not lost when the slots are emptied.
  if (compareLeft_ > 0) {
    compareLeft_ = 0;
    CompareCards(now);
    // A win found by this comparison leaves the coin unspent.
    if (won_) return false;
  }
  RestartReveal();
  --hintCoins_;
  if (listener_) listener_->OnMemoryHintCount(hintCoins_, true);
  slots_[0] = slots_[1] = Slot{};
  return true;
}

void MemoryGame::CompareCards(int now) {
  Slot& a = slots_[0];
  Slot& b = slots_[1];
  if (a.state == kSlotNone || b.state == kSlotNone) return;
  const int ia = a.row * kColumns + a.column, ib = b.row * kColumns + b.column;
  if (face_[ia] != face_[ib]) {
    a.state = b.state = kSlotClosing;
    a.turnTime = b.turnTime = 0;
    return;
  }
  matched_[ia] = matched_[ib] = 1;
  // a and b are the slots themselves, so the positions have to be read before the slots are
  // emptied.
  const IntPoint first = CardPosition(a.row, a.column);
  const IntPoint second = CardPosition(b.row, b.column);
  a = b = Slot{};
  Sound(ids::IDR_OGG_WOOD_BREAK);
  if (listener_) listener_->OnMemoryPair(first, second);
  if (AllMatched()) {
    playing_ = false;
    won_ = true;
    if (listener_) listener_->OnMemoryWon();
  }
  lastMatchTime_ = now;
  if (!won_ && round_ == 0 && PairsLeft() == 2 && listener_) listener_->OnMemoryTwoPairsLeft();
}

// Columns from 3 on move left by column - 2: column 5 starts at 375 - 3 = 372 from the grid's left
// edge, and row 4 at 272 + 1 = 273 from its top.
IntPoint MemoryGame::CardPosition(int row, int column) const {
  IntPoint p{grid_.x + kPitchX * column, grid_.y + kPitchY * row};
  if (column >= 3) p.x -= column - 2;
  if (row == 4) p.y += 1;
  return p;
}

bool MemoryGame::CardAt(int x, int y, int* row, int* column) const {
  if (x < gridRect_.left || x >= gridRect_.right || y < gridRect_.top || y >= gridRect_.bottom)
    return false;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const IntPoint p = CardPosition(r, c);
      if (x >= p.x && x < p.x + cardWidth_ && y >= p.y && y < p.y + cardHeight_) {
        *row = r;
        *column = c;
        return true;
      }
    }
  }
  return false;
}

bool MemoryGame::AllMatched() const {
  for (uint8_t m : matched_) {
    if (!m) return false;
  }
  return true;
}

int MemoryGame::PairsLeft() const {
  int open = 0;
  for (uint8_t m : matched_) open += m ? 0 : 1;
  return open / 2;
}

void MemoryGame::SetCell(int row, int column, bool matched, int face) {
  matched_[row * kColumns + column] = matched ? 1 : 0;
  face_[row * kColumns + column] = face;
}

// Slots and reveal are not saved, so a card turned up at saving comes back closed. Reading has to
// take the values in the order they were written.
bool MemoryGame::Serialize(SaveArchive& archive) {
  if (!archive.IsReading()) {
    for (int i = 0; i < kCells; ++i) {
      bool matched = matched_[i] != 0;
      int face = face_[i];
      archive.SerializeBool(&matched);
      archive.SerializeInt16(&face);
    }
    int coins = hintCoins_;
    archive.SerializeInt8(&coins);
    return true;
  }
  // The save is read into locals and checked first; a rejected one leaves the current game
  // unchanged.
  bool matched[kCells];
  int faces[kCells];
  for (int i = 0; i < kCells; ++i) {
    archive.SerializeBool(&matched[i]);
    archive.SerializeInt16(&faces[i]);
  }
  int coins = 0;
  archive.SerializeInt8(&coins);
  if (archive.ReadPastEnd() || coins < 0 || coins > DealOf(round_).hintCoins) return false;
  // Outside the round's area nothing lies; inside every card has a face of a family, and the
  // cards still down pair up, or the round could never end.
  int count[kFaceFamilies] = {};
  int down = 0;
  for (int i = 0; i < kCells; ++i) {
    const bool in = InDeal(i / kColumns, i % kColumns);
    if (!in) {
      if (!matched[i] || faces[i] != -1) return false;
      continue;
    }
    // Face 12 is family 3 and passes; 13 is no multiple of 4 and is refused.
    if (faces[i] < 0 || faces[i] % 4 != 0 || faces[i] / 4 >= kFaceFamilies) return false;
    if (!matched[i]) {
      ++count[faces[i] / 4];
      ++down;
    }
  }
  // With no card down there would be no pair left to match, and the win is reported only from a
  // match.
  if (down == 0) return false;
  for (int n : count) {
    if (n % 2) return false;
  }
  for (int i = 0; i < kCells; ++i) {
    matched_[i] = matched[i] ? 1 : 0;
    face_[i] = faces[i];
  }
  hintCoins_ = coins;
  slots_[0] = slots_[1] = Slot{};
  compareLeft_ = 0;
  won_ = false;
  return true;
}
