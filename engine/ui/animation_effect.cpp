/*
 * Turns a table of keyframes into a matrix, an alpha and a visible flag, and draws one piece of
 * content with them. Start rewinds the table, Update passes the time since segmentStart_ to
 * ApplyKeyframes, and Draw uses the state the last step left. index_ is the keyframe being
 * approached and equals count_ once the table has run out. The start delay, pauses and late frames
 * are handled by moving segmentStart_.
 */
#include "engine/ui/animation_effect.h"

#include <cmath>
#include <limits>

#include "engine/base/win_arith.h"
#include "engine/ui/countdown_timer.h"
#include "engine/ui/layer.h"
#include "engine/ui/particle_engine.h"
#include "graphics/image.h"

namespace {

// One value from f (previous keyframe) to g (target) at time t of a segment of d ms, computed
// in double precision and stored as a float.
float Interpolate(float f, float g, int t, int d) {
  if (d == 0 || f == g) return g;
  return static_cast<float>((static_cast<double>(g) - f) * t / d + f);
}

}  // namespace

IntPoint AlignAnchor(int align, int w, int h) {
  switch (align) {
    case kAlignCenter:
      return {w / 2, h / 2};
    case kAlignLeft:
      return {0, h / 2};
    case kAlignRight:
      return {w, h / 2};
    case kAlignTop:
      return {w / 2, 0};
    case kAlignBottom:
      return {w / 2, h};
    case kAlignLeftTop:
      return {0, 0};
    case kAlignRightTop:
      return {w, 0};
    case kAlignLeftBottom:
      return {0, h};
    case kAlignRightBottom:
      return {w, h};
    default:
      return {0, 0};
  }
}

AnimationEffect::AnimationEffect(bool customDraw) : customDraw_(customDraw) {}

AnimationEffect::~AnimationEffect() {
  delete countdown_;
  ReleaseTextSurface();
}

// --- Content ----------------------------------------------------------------------------------

void AnimationEffect::SetImage(int imageId, const Rect* src) {
  kind_ = kImageById;
  imageId_ = imageId;
  SetSourceRect(src);
}

void AnimationEffect::SetImageObject(Image* image, const Rect* src) {
  kind_ = kImageObject;
  image_ = image;
  SetSourceRect(src);
}

// Also sets the content size that AlignAnchor works on, so the kind and image must be stored
// first. A source of (10, 20)-(74, 52) gives 64 by 32. An image id is looked up through the owner;
// without one the previous size stays.
void AnimationEffect::SetSourceRect(const Rect* src) {
  if (src) {
    src_ = *src;
    hasSrc_ = true;
    width_ = src->right - src->left;
    height_ = src->bottom - src->top;
    return;
  }
  hasSrc_ = false;
  src_ = Rect{};
  if (kind_ == kImageById && owner_) {
    ImageInfo info;
    owner_->GetImageSize(imageId_, &info);
    width_ = info.width;
    height_ = info.height;
  } else if (kind_ == kImageObject && image_) {
    width_ = image_->GetWidth();
    height_ = image_->GetHeight();
  }
}

void AnimationEffect::SetTextSurface(bool enable, uint32_t fillArgb) {
  textSurfaceOn_ = enable;
  textSurfaceFill_ = fillArgb;
  alignLocked_ = true;
  ReleaseTextSurface();
}

// --- Timing -----------------------------------------------------------------------------------

void AnimationEffect::SetKeyframes(const AnimKeyframe* table, int count, bool reapplyFirst) {
  keyframes_ = table;
  count_ = table && count > 0 ? count : 0;
  index_ = 0;
  // The new table waits for Start, but with stopped_ cleared Draw can already show it. Clearing
  // firstApplied_ makes the next Draw apply keyframe 0 first.
  started_ = false;
  stopped_ = false;
  if (reapplyFirst) firstApplied_ = false;
}

void AnimationEffect::SetSpeed(float factor) {
  // A speed of 0 or below (or not a number) has no meaningful duration; the speed in force
  // stays.
  if (!(factor > 0)) return;
  speed_ = factor;
  speedActive_ = factor != 1.0f;
}

// A table value of 300 ms becomes 150 ms at speed 2 and 600 ms at speed 0.5.
int AnimationEffect::KeyframeDuration(int index) const {
  int duration = keyframes_[index].duration;
  if (!speedActive_) return duration;
  // A tiny speed would give a duration past the int range.
  return SaturateToInt(duration / static_cast<double>(speed_));
}

void AnimationEffect::Start() {
  started_ = true;
  stopped_ = false;
  index_ = 0;
  startDelayPending_ = startDelay_ > 0;
  // Start is not told the time: it steps at time 0 for an immediate first state, and the next
  // Update puts the real time into segmentStart_.
  resyncPending_ = true;
  ApplyKeyframes(0, 0);
}

// Finishes at most one keyframe per call, so after a long gap the rest are caught up call by call.
void AnimationEffect::ApplyKeyframes(int now, int elapsed) {
  if (!keyframes_ || count_ <= 0) return;

  if (index_ < count_) {
    int passed = KeyframeDuration(index_);
    if (elapsed >= passed) {
      ++index_;
      // A 100 ms segment begun at 1000 and stepped at 1130 has elapsed 130: the next begins at
      // 1130 + 100 - 130 = 1100 and is already 30 ms old.
      segmentStart_ = now + passed - elapsed;  // the overshoot carries into the next segment
      elapsed -= passed;
      if (firstApplied_) {
        bool last = index_ >= count_;
        OnKeyframe(index_ - 1, last);
        Notify(kNotifyKeyframe, (index_ - 1) & 0xFFFF, last ? 1 : 0);
        // The owner may have given the effect another table (or none) meanwhile.
        if (!keyframes_ || count_ <= 0) return;
        if (index_ > count_) index_ = count_;
      }
    }
  }

  // At index_ 0 both ends are keyframe 0, and past the end both are the last keyframe, so the
  // values hold still there.
  const int targetIndex = index_ < count_ ? index_ : count_ - 1;
  const AnimKeyframe& previous = keyframes_[index_ == 0 ? 0 : index_ - 1];
  const AnimKeyframe& target = keyframes_[targetIndex];
  const int d = KeyframeDuration(targetIndex);
  const int t = elapsed < d ? elapsed : d;

  // From 200 to 0, 75 ms into 300, alpha is 200 - 50 = 150. The d test also keeps the division
  // from being by zero.
  if (d != 0 && previous.alpha != target.alpha) {
    currentAlpha_ = previous.alpha + MulDiv(target.alpha - previous.alpha, t, d);
  } else {
    currentAlpha_ = target.alpha;
  }
  // Visibility is not blended: the target's flag holds for the whole segment leading to it.
  currentVisible_ = target.visible != 0;

  matrix_.SetIdentity();
  const float sx = Interpolate(previous.scaleX, target.scaleX, t, d);
  const float sy = Interpolate(previous.scaleY, target.scaleY, t, d);
  const float rotation = Interpolate(previous.rotation, target.rotation, t, d);
  const float kx = Interpolate(previous.skewX, target.skewX, t, d);
  const float ky = Interpolate(previous.skewY, target.skewY, t, d);
  const float x = Interpolate(static_cast<float>(previous.x), static_cast<float>(target.x), t, d);
  const float y = Interpolate(static_cast<float>(previous.y), static_cast<float>(target.y), t, d);

  const bool scaled = sx != 1.0f || sy != 1.0f;
  const bool transformed = scaled || rotation != 0 || kx != 0 || ky != 0;
  IntPoint anchor{0, 0};
  const bool imageContent = kind_ == kImageById || kind_ == kImageObject || textSurfaceOn_;
  // Text drawn directly is not shifted, as the font receives align_ itself. Other content has its
  // anchor moved to the origin, so that it scales and turns about it. For 100 by 40 centred
  // content at (10, 10), the last Translate adds (60, 30) unlocked or (10, 10) locked.
  if (imageContent && (alignLocked_ || transformed)) {
    anchor = AlignAnchor(align_, width_, height_);
    matrix_.Translate(static_cast<float>(-anchor.x), static_cast<float>(-anchor.y));
    if (alignLocked_) anchor = IntPoint{0, 0};
  }
  if (scaled) matrix_.Scale(sx, sy);
  if (rotation != 0) matrix_.Rotate(rotation);
  if (kx != 0 || ky != 0) matrix_.Skew(kx, ky);
  matrix_.Translate(static_cast<float>(x_ + anchor.x) + x, static_cast<float>(y_ + anchor.y) + y);

  if (particlePosition_) {
    particlePosition_->x = static_cast<int>(anchor.x + x) + particleDx_ + x_;
    particlePosition_->y = static_cast<int>(anchor.y + y) + particleDy_ + y_;
  }
}

// The countdown is updated before the pause, stop and table tests, which return its result when
// the animation itself does not step.
bool AnimationEffect::Update(int now) {
  bool result = countdown_ ? countdown_->Update(now) : false;
  if (resyncPending_) {
    segmentStart_ = now;
    resyncPending_ = false;
  }
  if (!started_ || stopped_ || paused_ || ownerInactive_) return result;
  if (!keyframes_ || count_ <= 0) return result;
  if (index_ >= count_) {
    // Keyframes of 500, 200 and 300 ms take 1000 ms the first time and 500 ms on each later round.
    if (!loop_) return result;
    // A loop runs from keyframe 0's values towards keyframe 1; the start hold is not repeated.
    index_ = 1;
  }
  int elapsed = now - segmentStart_;
  if (startDelayPending_) {
    if (elapsed < startDelay_) return result;
    // With a delay of 500 begun at 1000, an Update at 1516 moves the start to 1500 and leaves 16
    // ms for keyframe 0.
    segmentStart_ += startDelay_;
    startDelayPending_ = false;
    elapsed -= startDelay_;
  }
  ApplyKeyframes(now, elapsed);
  return true;
}

// --- Pause clock ------------------------------------------------------------------------------

void AnimationEffect::UpdatePauseClock() {
  // Both reasons to stand still form one state, so ending one while the other lasts does not set
  // the effect going.
  segmentStart_ += pauseClock_.Change(paused_ || ownerInactive_, EngineTime());
}

void AnimationEffect::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  UpdatePauseClock();
  if (!paused) Layer::RequestRedraw();
}

void AnimationEffect::SetOwnerInactive(bool inactive) {
  if (countdown_) countdown_->SetOwnerInactive(inactive);
  if (inactive == ownerInactive_) return;
  ownerInactive_ = inactive;
  UpdatePauseClock();
  if (!inactive) Layer::RequestRedraw();
}

// --- Attachments ------------------------------------------------------------------------------

void AnimationEffect::AttachParticleEngine(ParticleEngine* engine, int dx, int dy) {
  // Points into the engine and is written at every step, so attach null before the engine goes
  // away.
  particlePosition_ = engine ? engine->PositionRef() : nullptr;
  particleDx_ = dx;
  particleDy_ = dy;
}

void AnimationEffect::SetCountdown(CountdownTimer* countdown) {
  if (countdown_ != countdown) delete countdown_;
  countdown_ = countdown;
  if (!countdown) {
    number_ = 0;
    return;
  }
  countdown->Attach(owner_);
  // The text is made at once, so that the effect shows the time from its first frame rather
  // than only once the seconds change.
  SetSeconds(countdown->GetRemainingMs() / 1000);
}

// --- Drawing ----------------------------------------------------------------------------------

void AnimationEffect::Draw() {
  if (!firstApplied_ && keyframes_ && count_ > 0) {
    // An effect not yet started shows keyframe 0. One already running keeps the state of its
    // last step: stepping it again at time 0 would show the start of its segment for a frame
    // and, on a keyframe of no duration, move its segment clock to 0.
    if (!started_) {
      ApplyKeyframes(0, 0);
      // A keyframe 0 of no duration is finished at once and the step takes keyframe 1's flag, so
      // keyframe 0's own flag is put back.
      currentVisible_ = keyframes_[0].visible != 0;
    }
    // Set only after the step above, which therefore reports no keyframe.
    firstApplied_ = true;
  }
  // Without a table nothing is drawn, so even a still image needs one keyframe.
  if (stopped_ || count_ <= 0 || !currentVisible_ || currentAlpha_ <= 0) return;

  if (countdown_) {
    int seconds = countdown_->GetRemainingMs() / 1000;
    if (seconds != number_) SetSeconds(seconds);
  }
  if (customDraw_) {
    DrawCustom(&matrix_, currentAlpha_);
    return;
  }
  if (!owner_) return;
  switch (kind_) {
    case kImageById:
      if (imageId_ != -1) {
        owner_->DrawImageTransformed(&matrix_, imageId_, hasSrc_ ? &src_ : nullptr, currentAlpha_,
                                     nullptr);
      }
      break;
    case kImageObject:
      if (image_) {
        owner_->DrawImageObjectTransformed(&matrix_, image_, hasSrc_ ? &src_ : nullptr,
                                           currentAlpha_, nullptr);
      }
      break;
    case kFontText:
    case kFontNumber:
      DrawText();
      break;
    default:
      break;
  }
}
