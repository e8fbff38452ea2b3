#pragma once
// JigsawScreen: the level dialog of the jigsaw, after the scenes of levels 1, 5, 9, ... 57. It
// owns the panel, in round 0 the first-hint panel, the board, the heads-up display and the
// darkening overlay; a piece in the hand is dropped whenever the screen's active state changes.
#include "engine/base/string.h"
#include "game/game_level.h"

class JigsawBoard;
class JigsawFirstHint;

class JigsawScreen : public GameLevel {
 public:
  static constexpr int kTimeLimitSeconds = 600;

  explicit JigsawScreen(bool resume);

  void CreateChildren() override;
  void OnLost() override;
  int GetTimeLimit() override { return kTimeLimitSeconds; }
  const char* GetFinishText() override;
  void ShowPostcard() override;
  bool OnCommand(int id) override;
  void OnTransitionDone() override;
  void OnActivated() override;

  // The first-hint panel, when there is one, shown and active or hidden and inactive.
  void ShowFirstHint(bool show);

  JigsawBoard* GetJigsawBoard() const { return jigsawBoard_; }
  JigsawFirstHint* GetFirstHint() const { return firstHint_; }

 private:
  JigsawBoard* jigsawBoard_ = nullptr;
  JigsawFirstHint* firstHint_ = nullptr;
  Layer* panel_ = nullptr;
  String finishText_;
};
