#pragma once
// MemoryBoard: the board layer of the pairs game. It composes the grid over the next location's
// painting once per round, draws the cards of the reveal and of play, and turns what its rules
// (a MemoryGame it owns) report into particles, sounds, the found score, the hint coin's count
// and the game's pop-ups.
#include "game/game_board.h"
#include "minigames/memory_game.h"
#include "minigames/win_fade.h"

class CoinSlotButton;
struct GroupLayoutItem;
class Image;
class ParticleEngine;

class MemoryBoard : public GameBoard, public MemoryListener {
 public:
  static constexpr int kWinFadeMs = kMiniGameWinFadeMs;
  static constexpr int kHintCoinBit = 8192;
  static constexpr int kHintCoinTimer = 8192;
  static constexpr int kNoMatchHintMs = 15000;

  // hintGroup: the panel's hint group, faded and hidden with the hint coins; goalGroup: the
  // panel's goal, faded at the win. Neither is owned; either may be null.
  MemoryBoard(GroupLayoutItem* hintGroup, GroupLayoutItem* goalGroup);
  ~MemoryBoard() override;

  // Layer.
  void OnNotify(int sourceId, int code, int a, int b) override;
  void Draw() override;
  void OnCreate() override;
  void OnLoaded() override;
  bool OnCommand(int id) override;
  bool OnLButtonDown(int keys, int x, int y) override;
  bool Update() override;
  bool OnTimer(int id, int index) override;
  Button* CreateButton(int id, int imageId, int states, int orientation) override;

  // GameBoard.
  void StartLevel(bool resume) override;
  void StartPlay() override;
  bool CanSave() override { return true; }
  bool Serialize(SaveArchive& archive) override;

  void ShowHintCoinHint();
  void BuildBackground();
  void DrawTurningCard(int x, int y, int face, int frame, int alpha);

  // MemoryListener.
  void OnMemorySound(int soundId) override { PlaySound(soundId, false); }
  void OnMemoryPair(IntPoint first, IntPoint second) override;
  void OnMemoryWon() override;
  void OnMemoryRevealHalf() override;
  void OnMemoryRevealOver() override;
  void OnMemoryTwoPairsLeft() override;
  void OnMemoryHintCount(int count, bool pop) override;

  MemoryGame& GetGame() { return game_; }
  CoinSlotButton* GetHintButton() const { return hintButton_; }
  bool IsFirstTime() const { return firstTime_; }
  bool IsPopupShowing() const { return popupShowing_; }
  bool IsWon() const { return game_.IsWon(); }
  bool IsHintGroupShown() const;
  int GetWinFade() const { return winFade_; }

 private:
  void DrawFace(int x, int y, int face, int alpha);
  void ShowHintControls(bool show);
  // A first-time pop-up of this board (first time and the profile's flag).
  void PushFirstHint(const char* layout);

  MemoryGame game_;
  CoinSlotButton* hintButton_ = nullptr;
  GroupLayoutItem* hintGroup_;
  GroupLayoutItem* goalGroup_;
  Rect board_{};
  IntPoint paintingOffset_{};
  IntPoint faceOffset_{};
  int paintingId_ = -1;
  // The part of the painting under the cards: its middle 588 by 336, or all of a smaller one.
  Rect paintingSrc_{};
  Image* background_ = nullptr;
  int cardWidth_ = 0, cardHeight_ = 0, faceWidth_ = 0, faceHeight_ = 0;
  bool firstTime_ = false;
  bool popupShowing_ = false;
  int winFade_ = 0;
  bool finishShown_ = false;
  ParticleEngine* explode_[2] = {};
};
