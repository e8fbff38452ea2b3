#pragma once
// MemoryGame: the rules of the pairs game apart from any drawing: the deal of a round, the
// opening reveal with its hold, the two open-card slots and their comparison, the hint coin's
// second reveal, the cards' places on screen and the board's record in the level save. The board
// layer (MemoryBoard) owns one and turns what it reports into particles, sounds, score and
// pop-ups; tests drive it directly.
#include <cstdint>

#include "engine/base/rect.h"

class SaveArchive;

// What the rules ask of the screen; every call defaults to nothing.
class MemoryListener {
 public:
  virtual ~MemoryListener() = default;
  virtual void OnMemorySound(int soundId) {}
  // Two equal cards were removed; first and second are the cards' top-left corners.
  virtual void OnMemoryPair(IntPoint first, IntPoint second) {}
  // The last pair was removed.
  virtual void OnMemoryWon() {}
  // The opening reveal reached its hold, or its end (the first-time pop-ups' moments).
  virtual void OnMemoryRevealHalf() {}
  virtual void OnMemoryRevealOver() {}
  // Two pairs are left in round 0: the hint coin's pop-up may show.
  virtual void OnMemoryTwoPairsLeft() {}
  // The hint coins left changed; pop: with the count's pop effect.
  virtual void OnMemoryHintCount(int count, bool pop) {}
};

class MemoryGame {
 public:
  static constexpr int kRows = 5;
  static constexpr int kColumns = 8;
  static constexpr int kCells = kRows * kColumns;
  static constexpr int kFaceFamilies = 70;
  static constexpr int kRevealMs = 2500;
  static constexpr int kRevealHalfMs = 1250;
  static constexpr int kHoldMs = 1500;
  static constexpr int kEqualCompareMs = 100;
  static constexpr int kDifferentCompareMs = 400;
  static constexpr int kTurnFrameMs = 30;
  static constexpr int kRounds = 14;

  // A slot's card: 0 none, 1 turning open, 2 open, 3 turning closed.
  enum SlotState : int { kSlotNone = 0, kSlotOpening = 1, kSlotOpen = 2, kSlotClosing = 3 };
  struct Slot {
    int state = kSlotNone;
    int turnTime = 0;
    int row = 0;
    int column = 0;
  };
  // The dealt area and hint coins of a round.
  struct Deal {
    int firstRow, rows, firstColumn, columns, hintCoins;
  };
  // What a row of the reveal shows: closed, turning (frame 1-9 of the spin strip) or open.
  struct RowLook {
    bool open;
    int frame;  // 0 closed, 10 open, 1-9 turning
  };

  MemoryGame() = default;

  void SetListener(MemoryListener* listener) { listener_ = listener; }
  // Round 0-13; false (round 0 kept) outside.
  bool SetRound(int round);
  int GetRound() const { return round_; }
  static Deal DealOf(int round);

  // The grid's top-left corner in board coordinates and the card and face sizes.
  void SetGeometry(IntPoint gridOrigin, int cardWidth, int cardHeight, int faceWidth,
                   int faceHeight);

  // A fresh round: faces paired and shuffled inside the round's area, the hint coins.
  void DealCards();
  int PickFace() const;
  // Start of play and the hint coin: every card shown again, row by row.
  void RestartReveal();
  // One frame; now: the board clock, for the time of the last match.
  void Update(int delta, int now);
  // A click in board coordinates; true when a card began to turn.
  bool Click(int x, int y);
  // The hint coin: false (nothing changes) while it cannot be used.
  bool UseHintCoin(int now);
  void CompareCards(int now);

  IntPoint CardPosition(int row, int column) const;
  // The card drawn under a point, by the same places the cards are drawn at.
  bool CardAt(int x, int y, int* row, int* column) const;
  bool AllMatched() const;
  int PairsLeft() const;
  RowLook RevealRow(int row) const;

  // The level save's record: matched and face of the 40 cells, then the hint coins. Reading
  // answers false and keeps the board when the record does not fit this round.
  bool Serialize(SaveArchive& archive);

  // State, for the board's drawing and for tests.
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool on) { playing_ = on; }
  bool IsWon() const { return won_; }
  bool IsRevealing() const { return revealLeft_ > 0; }
  int GetRevealLeft() const { return revealLeft_; }
  int GetHoldLeft() const { return holdLeft_; }
  bool IsFirstHalf() const { return firstHalf_; }
  int GetCompareLeft() const { return compareLeft_; }
  int GetHintCoins() const { return hintCoins_; }
  int GetLastMatchTime() const { return lastMatchTime_; }
  bool IsMatched(int row, int column) const { return matched_[row * kColumns + column] != 0; }
  int GetFace(int row, int column) const { return face_[row * kColumns + column]; }
  const Slot& GetSlot(int i) const { return slots_[i]; }
  // Cell state set directly (tests).
  void SetCell(int row, int column, bool matched, int face);
  void SetHintCoins(int n) { hintCoins_ = n; }
  const Rect& GetGridRect() const { return gridRect_; }
  int GetCardWidth() const { return cardWidth_; }
  int GetCardHeight() const { return cardHeight_; }

 private:
  bool InDeal(int row, int column) const;
  bool FaceInDeal(int face) const;
  void Sound(int id);

  MemoryListener* listener_ = nullptr;
  int round_ = 0;
  IntPoint grid_{};
  Rect gridRect_{};
  int cardWidth_ = 75, cardHeight_ = 68, faceWidth_ = 0, faceHeight_ = 0;
  bool playing_ = false;
  bool won_ = false;
  int lastMatchTime_ = 0;
  int revealLeft_ = 0;
  int holdLeft_ = 0;
  bool firstHalf_ = true;
  uint8_t matched_[kCells] = {};
  int face_[kCells] = {};
  Slot slots_[2];
  int compareLeft_ = 0;
  uint8_t rowFlags_[kRows] = {};
  int hintCoins_ = 0;
};
