/*
 * Animates the three texts of the win screen. OnLoaded finds the effects, gives them their
 * keyframes, delays and score text, and StartEffects later starts them all together, so the delays
 * alone space them out. The score and the closing message report back through OnNotify, which adds
 * their sounds.
 */
#include "game/win_top_layer.h"

#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/safe_format.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/player_profile.h"

using namespace ids;

namespace {

// Scales both axes alike and fixes sideways offset, rotation and skew at zero, so a table lists
// only what varies.
constexpr AnimKeyframe Key(int y, float scale, int alpha, bool visible, int duration) {
  return AnimKeyframe{0,       y, scale, scale, 0, 0, 0, alpha, visible ? uint8_t{1} : uint8_t{0},
                      duration};
}

// A pop in from 85 pixels higher, past full size and back.
const AnimKeyframe kCongratulations[] = {Key(-85, 0.2f, 0, false, 0),  Key(-85, 0.2f, 0, false, 50),
                                         Key(0, 1.5f, 255, true, 300), Key(0, 0.8f, 255, true, 200),
                                         Key(0, 1.0f, 255, true, 100), Key(0, 1.0f, 255, true, 0)};
// The second hidden key lasts 200 ms instead of 50, so with its 1000 ms delay the score starts to
// grow about 1200 ms after StartEffects.
const AnimKeyframe kScore[] = {Key(-85, 0.2f, 0, false, 0),  Key(-85, 0.2f, 0, false, 200),
                               Key(0, 1.5f, 255, true, 300), Key(0, 0.8f, 255, true, 200),
                               Key(0, 1.0f, 255, true, 100), Key(0, 1.0f, 255, true, 0)};
const AnimKeyframe kClosing[] = {Key(0, 1, 0, false, 0), Key(0, 1, 0, false, 0),
                                 Key(0, 1, 255, true, 1000), Key(0, 1, 255, true, 0)};

}  // namespace

WinTopLayer::WinTopLayer() : Layer("Data\\WinTop.xml") {}

WinTopLayer::~WinTopLayer() = default;

void WinTopLayer::OnLoaded() {
  congratulations_ = dynamic_cast<AnimationEffect*>(FindElement(ANIEFFECT_WIN_CONGRATULATIONS));
  score_ = dynamic_cast<AnimationEffect*>(FindElement(ANIEFFECT_WIN_SCORE));
  closing_ = dynamic_cast<AnimationEffect*>(FindElement(ANIEFFECT_COMINGSOON));
  if (congratulations_) congratulations_->SetKeyframes(kCongratulations, 6, true);
  if (score_) {
    score_->SetKeyframes(kScore, 6, true);
    score_->SetStartDelay(kScoreDelayMs);
    score_->SetNotify(false, true);
    // The layout's text is data: it may place the score, never read more than it is given.
    String grouped;
    // The score is passed on as grouped text, so the layout's placeholder has to accept a string,
    // not a number.
    grouped.FormatGroupedNumber(GetCurrentProfile().totalScore);
    const String format = score_->GetText();
    score_->SetText(SafeFormat(format.CStr(), grouped).CStr());
  }
  if (closing_) {
    closing_->SetKeyframes(kClosing, 4, true);
    closing_->SetStartDelay(kClosingDelayMs);
    closing_->SetNotify(false, true);
  }
  PlaySound(IDR_OGG_PAINTING_REVEAL, false);
}

// Needs OnLoaded to have run: before that the three pointers are null and only the sound would
// play.
void WinTopLayer::StartEffects() {
  if (congratulations_) congratulations_->Start();
  if (score_) score_->Start();
  if (closing_) closing_->Start();
  PlaySound(IDR_OGG_LOCATION_ZOOM, false);
}

void WinTopLayer::OnNotify(int sourceId, int code, int a, int b) {
  (void)b;
  // Keyframe notices with another value of a stay silent, so the sound is not repeated for them.
  if (code != kNotifyKeyframe || a != 1) return;
  if (sourceId == ANIEFFECT_WIN_SCORE) {
    PlaySound(IDR_OGG_LOCATION_ZOOM, false);
  } else if (sourceId == ANIEFFECT_COMINGSOON) {
    PlaySound(IDR_OGG_CONTINUE_FADEIN, false);
  }
}
