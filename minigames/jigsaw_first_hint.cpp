#include "minigames/jigsaw_first_hint.h"

#include "engine/data/layout_item.h"
#include "game/game_ids.h"

JigsawFirstHint::JigsawFirstHint() : Layer("Data\\HintJigsawFirst.xml") {}

void JigsawFirstHint::OnCreate() {
  SubscribeMouseButtons(true);
}

void JigsawFirstHint::OnLoaded() {
  // The groups belong to the cached layout: each round starts from the first words.
  groupA_ = FindLayoutGroup(ids::GRP_PUZZLE_HINTFIRST_A);
  groupB_ = FindLayoutGroup(ids::GRP_PUZZLE_HINTFIRST_B);
  if (groupA_) {
    groupA_->visible = true;
    groupA_->SetAlpha(255);
  }
  if (groupB_) {
    groupB_->visible = false;
    groupB_->SetAlpha(0);
  }
  SubscribeUpdate(true, false);
}

bool JigsawFirstHint::Update() {
  if (!fading_ || GetTime() - startTime_ <= kSecondGroupMs) return false;
  if (!groupA_ || !groupB_) {
    fading_ = false;
    return false;
  }
  groupB_->visible = true;
  const int step = GetFrameDelta() / 4;
  int a = groupA_->GetAlpha() - step;
  int b = groupB_->GetAlpha() + step;
  if (a < 0) {
    a = 0;
    b = 255;
    fading_ = false;
    SubscribeUpdate(false, false);
  }
  groupA_->SetAlpha(a);
  groupB_->SetAlpha(b);
  RequestRedraw();
  return true;
}

bool JigsawFirstHint::OnLButtonDown(int, int, int) {
  // Hidden, the panel keeps its last drawn place; it must not take the clicks meant for the
  // pieces there.
  if (!IsVisibleAndActive()) return false;
  SetVisible(false);
  SetActive(false);
  RequestRedraw();
  return true;
}
