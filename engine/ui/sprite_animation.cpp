/*
 * Plays the tiles of a sheet image while moving it, both on one step clock. Update turns elapsed
 * time into whole steps; each Step moves the position and then advances the tile by the current
 * mode, or runs the popup sequence, which alternates between the two. SpendLoop counts finished
 * loops and decides whether the animation goes on, waits for a new cycle or stops. A mode method
 * must be called to start it, after SetSheet, since random tiles depend on the tile count.
 */
#include "engine/ui/sprite_animation.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/base/transform2d.h"
#include "engine/ui/layer.h"
#include "graphics/image.h"

namespace {

constexpr int kMirrorX = 1;
constexpr int kMirrorY = 2;

bool IsForwardDirection(int direction) {
  return direction == SpriteAnimation::kForward || direction == SpriteAnimation::kRandomForward;
}

// A random direction stays within the random pair, so ResolveDirections can still draw it again
// later.
int FlipDirection(int direction) {
  switch (direction) {
    case SpriteAnimation::kForward:
      return SpriteAnimation::kBackward;
    case SpriteAnimation::kBackward:
      return SpriteAnimation::kForward;
    case SpriteAnimation::kRandomForward:
      return SpriteAnimation::kRandomBackward;
    default:
      return SpriteAnimation::kRandomForward;
  }
}

}  // namespace

// --- Sheet ------------------------------------------------------------------------------------

SpriteAnimation::Sheet SpriteAnimation::MakeSheet(int imageWidth, int imageHeight, int tileCount,
                                                  int columns) {
  Sheet sheet;
  tileCount = std::max(1, tileCount);
  sheet.columns = columns > 0 ? columns : tileCount;
  // Rounds up, so a partly filled last row counts: 10 tiles in 4 columns make 3 rows.
  sheet.rows = tileCount / sheet.columns + (tileCount % sheet.columns ? 1 : 0);
  // Tiles lie 2 pixels apart with no gap at the outer edges. An image 126 wide with 4 columns
  // gives (126 - 8 + 2) / 4 = 30, as 4 * 30 + 3 * 2 = 126.
  sheet.tileWidth = (imageWidth - 2 * sheet.columns + 2) / sheet.columns;
  sheet.tileHeight = (imageHeight - 2 * sheet.rows + 2) / sheet.rows;
  return sheet;
}

Rect SpriteAnimation::Sheet::Tile(int n) const {
  // The step from tile to tile includes the gap: with 4 columns of 30 by 20 tiles, tile 5 starts
  // at left 32 and top 22.
  int left = (n % columns) * (tileWidth + 2);
  int top = (n / columns) * (tileHeight + 2);
  return Rect{left, top, left + tileWidth, top + tileHeight};
}

void SpriteAnimation::SetSheet(int x, int y, int imageId, int tileCount, int columns) {
  x_ = static_cast<float>(x);
  y_ = static_cast<float>(y);
  imageId_ = imageId;
  tileCount_ = std::max(1, tileCount);
  ImageInfo info;
  // The tile size comes from the owner's image, so the animation must be attached to its layer
  // before this call.
  if (owner_) owner_->GetImageSize(imageId, &info);
  sheet_ = MakeSheet(info.width, info.height, tileCount_, columns);
  if (owner_) owner_->PrepareImageFrames(imageId, sheet_.columns, sheet_.rows);
}

void SpriteAnimation::SetRandomDelayRange(int min, int max) {
  randomDelayMin_ = min;
  randomDelayMax_ = max;
}

void SpriteAnimation::SetRandomLoopRange(int min, int max) {
  randomLoopsMin_ = min;
  randomLoopsMax_ = max;
}

void SpriteAnimation::SetMovement(const Rect* bounds, int xDirection, int yDirection,
                                  float xPerStep, float yPerStep, int xLimit, int yLimit) {
  // Only the pointer is kept: the rectangle must outlive its use here, and later changes to it
  // take effect at the next step.
  bounds_ = bounds;
  xDirection_ = xDirection == kRandomValue ? kRandom : xDirection;
  yDirection_ = yDirection == kRandomValue ? kRandom : yDirection;
  xPerStep_ = xPerStep;
  yPerStep_ = yPerStep;
  xLimit_ = xLimit;
  yLimit_ = yLimit;
  ResolveDirections();
}

void SpriteAnimation::ResolveDirections() {
  // Directions below kRandomForward stay fixed. The others become kRandomForward or the value
  // after it, and so remain open to another draw at the end of a cycle.
  if (xDirection_ >= kRandomForward) xDirection_ = kRandomForward + Random(2);
  if (yDirection_ >= kRandomForward) yDirection_ = kRandomForward + Random(2);
}

// --- Modes ------------------------------------------------------------------------------------

int SpriteAnimation::ResolveLoops(int loops) const {
  if (loops == kRandomValue) return randomLoopsMin_ + Random(randomLoopsMax_ - randomLoopsMin_ + 1);
  return loops;
}

int SpriteAnimation::ResolveDelay(int delay) const {
  if (delay == kRandomValue) return randomDelayMin_ + Random(randomDelayMax_ - randomDelayMin_);
  return delay;
}

int SpriteAnimation::ResolveStartTile(int tile) const {
  if (tile == kRandomValue) return Random(tileCount_ - 1);
  return tile;
}

void SpriteAnimation::StartMode(int mode, int period, int loops, int delay, bool drawDuringDelay,
                                int startTile, bool remember) {
  mode_ = mode;
  period_ = period;
  // The settings are stored unresolved, so a random delay or loop count is drawn afresh for each
  // cycle. Endless play has no end of cycle and leaves the stored values alone.
  if (remember && loops != kEndless) {
    cycleDelay_ = delay;
    cycleLoops_ = loops;
  }
  loopsLeft_ = ResolveLoops(loops);
  delay_ = ResolveDelay(delay);
  drawDuringDelay_ = drawDuringDelay;
  startTileSetting_ = startTile;
  startTile_ = ResolveStartTile(startTile);
  tile_ = startTile_;
  forward_ = true;
  running_ = true;
  // The next Update takes its own time as the starting point, so time spent before it does not
  // count as steps.
  stepClockSet_ = false;
}

void SpriteAnimation::SetModeLoop(int period, int loops, int delay, bool drawDuringDelay,
                                  int startTile, bool remember) {
  StartMode(kModeLoop, period, loops, delay, drawDuringDelay, startTile, remember);
}

void SpriteAnimation::SetModeForwardBack(int period, int loops, int delay, int midDelay,
                                         bool drawDuringDelay, int startTile, bool remember) {
  midDelay_ = midDelay;
  StartMode(kModeForwardBack, period, loops, delay, drawDuringDelay, startTile, remember);
}

void SpriteAnimation::SetModeOscillate(int period, int centreTile, int leftOffset, int rightOffset,
                                       int changeDelay, int loops, int delay,
                                       bool drawDuringDelay) {
  centreTile_ = centreTile;
  leftOffset_ = leftOffset;
  rightOffset_ = rightOffset;
  changeDelay_ = changeDelay;
  // No turn tile exists until the first pass through the centre draws one; before that the ends of
  // the sheet turn the tile.
  turnTile_ = -1;
  StartMode(kModeOscillate, period, loops, delay, drawDuringDelay, 0, false);
  // Must follow StartMode, which sets tile_ and forward_ itself. A start on the centre is moved
  // one tile back, so that the first step arrives at the centre and draws a turn tile; from
  // elsewhere the tile heads towards the centre.
  tile_ = Random(tileCount_ - 1);
  if (tile_ == centreTile_) {
    --tile_;
    forward_ = true;
  } else {
    forward_ = tile_ < centreTile_;
  }
}

void SpriteAnimation::SetPopup(bool on, int movePeriod) {
  popup_ = on;
  repositionPending_ = true;
  movePeriod_ = movePeriod;
  // The mode must be set before this call: its period is kept for the tile phase, while period_
  // now times the movement.
  savedPeriod_ = period_;
  period_ = movePeriod;
}

void SpriteAnimation::Stop() {
  tile_ = 0;
  running_ = false;
}

// --- Stepping ---------------------------------------------------------------------------------

bool SpriteAnimation::Update(int now) {
  if (!running_ || paused_ || ownerInactive_) return false;
  if (!stepClockSet_) {
    lastStep_ = now;
    stepClockSet_ = true;
  }
  if (delay_ != 0) {
    if (now - lastStep_ < delay_) return false;
    delay_ = 0;
    // The clock restarts when the wait ends, so the first step after a delay comes a full period
    // later.
    lastStep_ = now;
    return false;
  }
  // A period of no length would make no time pass per tile.
  const int period = std::max(1, period_);
  const int dt = now - lastStep_;
  if (dt < period) return false;
  const int steps = dt / period;
  // A late call catches up: 70 ms at a period of 30 makes 2 steps. The loop ends early when a step
  // stops the animation or begins a delay, since the remaining steps would ignore it.
  for (int i = 0; i < steps && running_ && delay_ == 0; ++i) Step();
  lastStep_ = now;  // the rest of the time is dropped
  return true;
}

void SpriteAnimation::Step() {
  bool limitHit = false;
  // In a popup's tile phase the image stands still.
  if (!(popup_ && framePhase_)) limitHit = MoveStep();
  // A stop at a limit also leaves the tile as it is.
  if (!running_) return;
  if (popup_)
    PopupStep(limitHit);
  else
    TileStep();
}

// False means that the last loop of a cycle has just ended; PopupStep relies on this to leave its
// tile phase.
bool SpriteAnimation::TileStep() {
  switch (mode_) {
    case kModeLoop:
      return StepLoop();
    case kModeForwardBack:
      return StepForwardBack();
    case kModeOscillate:
      return StepOscillate();
    default:
      return StepCustom();
  }
}

bool SpriteAnimation::StepLoop() {
  tile_ = tile_ + 1 >= tileCount_ ? 0 : tile_ + 1;
  // A loop ends on the return to the start tile, not at tile 0: with 5 tiles and start 2 the tiles
  // run 3, 4, 0, 1, 2.
  if (tile_ != startTile_) return true;
  if (SpendLoop()) return true;
  startTile_ = ResolveStartTile(startTileSetting_);  // a new random start for the next cycle
  return false;
}

// Each end takes an extra step for the turn. With 4 tiles and start 0 the steps show 1, 2, 3, 3,
// 2, 1, 0, 0, and the eighth closes the loop.
bool SpriteAnimation::StepForwardBack() {
  if (!forward_) {
    if (tile_ > 0)
      --tile_;
    else
      forward_ = true;  // the tile stays 0 for this step
  } else if (tile_ >= tileCount_ - 1) {
    forward_ = false;
    delay_ = ResolveDelay(midDelay_);
  } else {
    ++tile_;
  }
  // Only a forward pass counts, so meeting the start tile on the way back does not end the loop.
  if (forward_ && tile_ == startTile_) {
    if (SpendLoop()) return true;
    startTile_ = ResolveStartTile(startTileSetting_);
    return false;
  }
  return true;
}

bool SpriteAnimation::StepOscillate() {
  tile_ += forward_ ? 1 : -1;
  bool goesOn = true;
  if (tile_ == centreTile_) {
    if (forward_) {
      int base = centreTile_ + rightOffset_;
      // With 11 tiles, centre 5 and right offset 2 the base is 7 and the turn tile falls in 7 to
      // 10; going back with left offset 2 it falls in 0 to 3.
      turnTile_ = base + Random(tileCount_ - base);
      // Only the forward pass through the centre spends a loop, so one loop is a full swing to
      // both sides.
      goesOn = SpendLoop();
    } else {
      int base = centreTile_ - leftOffset_;
      turnTile_ = base - Random(base + 1);
    }
  }
  if (tile_ == turnTile_) {
    forward_ = !forward_;
    delay_ = changeDelay_;
  } else if ((forward_ && tile_ >= tileCount_ - 1) || (!forward_ && tile_ <= 0)) {
    // A turn tile that lies beyond the sheet (offsets larger than the sheet allows) would let
    // the tile run away; the ends of the sheet turn it instead.
    tile_ = std::clamp(tile_, 0, tileCount_ - 1);
    forward_ = !forward_;
    delay_ = changeDelay_;
  }
  return goesOn;
}

bool SpriteAnimation::SpendLoop() {
  if (loopsLeft_ == kEndless) return true;
  // The count is lowered even on the last loop: starting from 3, two calls return true and the
  // third ends the cycle.
  if (loopsLeft_-- > 1) return true;
  // Random directions are drawn again here, once per cycle.
  ResolveDirections();
  if (cycleDelay_ != 0) {
    // The animation waits, then starts a new cycle.
    loopsLeft_ = ResolveLoops(cycleLoops_);
    delay_ = ResolveDelay(cycleDelay_);
  } else {
    running_ = false;
  }
  return false;
}

// Moves both axes by one step and returns true when either reaches a bound. An axis with no
// movement per step is skipped and so cannot report a hit.
bool SpriteAnimation::MoveStep() {
  bool hit = false;
  struct Axis {
    float* position;
    int* direction;
    float perStep;
    int limit;
    int mirrorBit;
    int nearEdge;
    int farEdge;
  };
  Axis axes[] = {
      {&x_, &xDirection_, xPerStep_, xLimit_, kMirrorX, bounds_ ? bounds_->left : 0,
       bounds_ ? bounds_->right : 0},
      {&y_, &yDirection_, yPerStep_, yLimit_, kMirrorY, bounds_ ? bounds_->top : 0,
       bounds_ ? bounds_->bottom : 0},
  };
  for (Axis& a : axes) {
    if (a.perStep == 0) continue;
    *a.position += IsForwardDirection(*a.direction) ? a.perStep : -a.perStep;
    // Without bounds the image moves on with no limit.
    if (!bounds_) continue;
    bool atFar = false;
    if (*a.position > a.farEdge) {
      *a.position = static_cast<float>(a.farEdge);
      atFar = true;
    } else if (*a.position < a.nearEdge) {
      *a.position = static_cast<float>(a.nearEdge);
    } else {
      continue;
    }
    hit = true;
    // Reverse takes precedence over stop, and with neither the image reappears at the opposite
    // edge: past 200 in bounds 0 to 200 it continues from 0. For reverse and stop the position
    // stays on the edge it crossed.
    if (a.limit & kLimitReverse) {
      *a.direction = FlipDirection(*a.direction);
      if (a.limit & kLimitMirror) mirror_ ^= a.mirrorBit;
    } else if (a.limit & kLimitStop) {
      running_ = false;
    } else {
      *a.position = static_cast<float>(atFar ? a.nearEdge : a.farEdge);
    }
  }
  return hit;
}

// Hits alternate in meaning. With repositionPending_ set, a hit means the image has arrived, and
// its tiles play at their own period. The next hit means it has gone back: it waits for the cycle
// delay and gets a new random place for the next appearance.
void SpriteAnimation::PopupStep(bool limitHit) {
  if (limitHit) {
    if (repositionPending_) {
      framePhase_ = true;
      repositionPending_ = false;
      period_ = savedPeriod_;
    } else if (bounds_) {
      delay_ = ResolveDelay(cycleDelay_);
      // The new place is drawn on the axis across the movement; the moving axis keeps its edge
      // position.
      if (xPerStep_ != 0) {
        y_ = static_cast<float>(bounds_->top + Random(bounds_->bottom - bounds_->top));
      } else {
        x_ = static_cast<float>(bounds_->left + Random(bounds_->right - bounds_->left));
      }
      repositionPending_ = true;
    }
  }
  // Runs in the same step as the arrival, so the tiles begin at once.
  if (framePhase_ && !TileStep()) {
    framePhase_ = false;
    savedPeriod_ = period_;
    period_ = movePeriod_;
    // Drops the delay that SpendLoop set at the end of the cycle, so the image leaves immediately;
    // the wait comes after it has gone.
    delay_ = 0;
  }
}

// --- Drawing and pausing ----------------------------------------------------------------------

void SpriteAnimation::Draw() {
  if (!running_ || (delay_ != 0 && !drawDuringDelay_) || !owner_) return;
  // The tile can lie outside the sheet for a moment: oscillation around centre 0 may start at -1.
  const int tile = std::clamp(tile_, 0, tileCount_ - 1);
  Transform2D matrix;
  if (mirror_) {
    const float halfW = static_cast<float>(sheet_.tileWidth / 2);
    const float halfH = static_cast<float>(sheet_.tileHeight / 2);
    // The tile's middle is moved to the origin for the flip and back again, so mirroring does not
    // shift the image. The position is applied last and is not mirrored.
    matrix.Translate(-halfW, -halfH);
    if (mirror_ & kMirrorX) matrix.FlipX();
    if (mirror_ & kMirrorY) matrix.FlipY();
    matrix.Translate(halfW, halfH);
  }
  matrix.Translate(x_, y_);
  Rect src = sheet_.Tile(tile);
  owner_->DrawImageTransformed(&matrix, imageId_, &src, alpha_, clip_);
  AfterDraw();
}

void SpriteAnimation::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Moving the last step forward by the pause keeps the paused time from being caught up as steps.
  // Pausing and an inactive owner share one clock, so an overlap counts once.
  lastStep_ += pauseClock_.Change(paused_ || ownerInactive_, EngineTime());
  if (!paused) Layer::RequestRedraw();
}

void SpriteAnimation::SetOwnerInactive(bool inactive) {
  if (inactive == ownerInactive_) return;
  ownerInactive_ = inactive;
  lastStep_ += pauseClock_.Change(paused_ || ownerInactive_, EngineTime());
  if (!inactive) Layer::RequestRedraw();
}
