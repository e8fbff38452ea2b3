#pragma once
// MapDialog: the hub between turns. It shows the map with the player's progress, plays the
// map's playlist, saves the player's progress whenever it opens, and its continue starts the
// next turn: the level's scene, or its mini-game once the scene is won. A level in progress
// asks whether to resume; once the game is complete it offers a replay and otherwise leads to
// the win screen.
#include "engine/ui/dialog.h"

class MapPanel;
class Postcard;

class MapDialog : public Dialog {
 public:
  // How StartNextLevel starts the turn.
  enum StartMode { kContinue = 0, kResume = 1, kAfresh = 2 };

  explicit MapDialog(bool afterTurn);
  ~MapDialog() override;

  void OnCreate() override;
  void OnTransitionDone() override;
  bool OnCommand(int id) override;
  void OnNotify(int sourceId, int code, int a, int b) override;

  void StartNextLevel(int mode);

  MapPanel* GetPanel() const { return panel_; }
  Postcard* GetPostcard() const { return postcard_; }
  bool IsAfterTurn() const { return afterTurn_; }
  bool IsGameComplete() const { return gameComplete_; }
  // True while a question (resume or replay) waits for its answer.
  bool IsAsking() const { return asking_; }

 private:
  MapPanel* panel_ = nullptr;
  Postcard* postcard_ = nullptr;
  bool afterTurn_;
  bool gameComplete_ = false;
  bool asking_ = false;
  bool started_ = false;
};
