/*
 * Draws one number at several places with a single animated effect. Prepare sets the board,
 * keyframes and font, SetNumber the text and AddPosition the places; DrawCustom then repeats the
 * text at each place under the effect's current matrix and alpha.
 */
#include "minigames/score_popup.h"

#include "engine/base/transform2d.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "game/game_ids.h"

namespace {

// The number climbs 20 pixels fully opaque, then 20 more while it fades out.
const AnimKeyframe kRise[] = {
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 0, 0},
    {0, -20, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 1, 300},
    {0, -40, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 1, 300},
    {0, -40, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0},
};

}  // namespace

ScorePopup::ScorePopup() : AnimationEffect(true) {}

void ScorePopup::Prepare(Layer* board) {
  board_ = board;
  SetKeyframes(kRise, static_cast<int>(sizeof(kRise) / sizeof(kRise[0])), true);
  SetAlign(kAlignCenter, true);
  SetFontById(ids::FONT_WHITE_TOP);
  SetPosition(0, 0);
}

void ScorePopup::SetNumber(int n) {
  String text;
  text.Format("%d", n);
  SetText(text.CStr());
}

void ScorePopup::AddPosition(int x, int y) {
  if (count_ < kMaxPositions) positions_[count_++] = IntPoint{x, y};
}

void ScorePopup::DrawCustom(const Transform2D* matrix, int alpha) {
  Font* font = board_ ? board_->FindFont(ids::FONT_WHITE_TOP) : nullptr;
  if (!font) return;
  for (int i = 0; i < count_; ++i) {
    // A fresh copy for each place keeps the offsets from adding up.
    Transform2D at = *matrix;
    at.Translate(static_cast<float>(positions_[i].x), static_cast<float>(positions_[i].y));
    font->Draw(board_, &at, kAlignCenter, GetText().CStr(), -1, alpha);
  }
}
