#pragma once
// MemoryScreen: the level dialog of the pairs game, after the scenes of levels 3, 7, 11, ... 55.
// It owns the bottom panel, the board given the panel's hint group, the heads-up display and the
// darkening overlay, and starts play as soon as its fade-in ends.
#include "engine/base/string.h"
#include "game/game_level.h"

class MemoryBoard;
struct GroupLayoutItem;

class MemoryScreen : public GameLevel {
 public:
  static constexpr int kTimeLimitSeconds = 600;

  explicit MemoryScreen(bool resume);

  void CreateChildren() override;
  void OnLost() override;
  int GetTimeLimit() override { return kTimeLimitSeconds; }
  const char* GetFinishText() override;
  void ShowPostcard() override;
  bool OnCommand(int id) override;
  void OnTransitionDone() override;

  MemoryBoard* GetMemoryBoard() const { return memoryBoard_; }
  Layer* GetPanel() const { return panel_; }

 private:
  MemoryBoard* memoryBoard_ = nullptr;
  Layer* panel_ = nullptr;
  String finishText_;
};

// What the memory and jigsaw screens share with every mini-game screen.
namespace minigame {
// The pause button's menu and the postcard's continue; false for other ids.
bool HandleScreenCommand(GameLevel* screen, int id);
// The name of the place the player travels to next; null past the last level.
const char* FinishText(int level, String* out);
// A group of a cached layout shown and opaque, as a new round starts.
void ResetGroup(GroupLayoutItem* group);
// The lost message of a countdown run out.
void ShowLostMessage();
}  // namespace minigame
