#pragma once
// ObjectListPanel: the list at the bottom of the hidden-object scene that names the twelve
// things to find ("Data\GameBoardUIBottom.xml"). The names fade in one after the other and play
// begins when the last has arrived; a found name dims and is struck through, and an object found
// in pieces shows how many are still missing.
#include "engine/base/string.h"
#include "engine/ui/layer.h"

class AnimationEffect;
struct SceneObject;

class ObjectListPanel : public Layer {
 public:
  static constexpr int kLines = 12;
  static constexpr int kStartPlayTimer = 1;

  ObjectListPanel();

  void OnNotify(int sourceId, int code, int a, int b) override;
  bool OnTimer(int id, int index) override;
  void SetObjects(SceneObject* const list[kLines]);
  void UpdateObjects(SceneObject* const list[kLines]);

  // The line's text now, and its text once every piece is found.
  static void ComposeTexts(const SceneObject* entry, String* text, String* full, int* remaining,
                           int* total);

 private:
  AnimationEffect* Name(int i) const;
  AnimationEffect* Line(int i) const;

  bool firstSoundPending_ = true;
  bool lineStarted_[kLines] = {};
};
