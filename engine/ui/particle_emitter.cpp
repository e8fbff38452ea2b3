/*
 * Emits particles on a millisecond clock, moves and fades them each frame and draws them through
 * the owner layer. Set-up comes first, then AttachToEngine, which reads the sizes of the images
 * set so far. Each Update ages and moves the live particles before it emits new ones, so a new
 * particle is moved only by its own lateness. Particles come from the global pool and go back to
 * it when their time runs out or the emitter is freed. While fixedTransform_ holds, a particle's
 * matrix is built once and only shifted; otherwise it is rebuilt at each move.
 */
#include "engine/ui/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/random.h"
#include "engine/base/win_arith.h"
#include "engine/ui/layer.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/particle_pool.h"
#include "graphics/image.h"

namespace {

// Used by Direction, which gets its clockwise turn from the negated cosine and so takes positive
// degrees.
constexpr float kRadiansPerDegree = 0.017453292f;
// Layout rotations are clockwise degrees; the engine turns clockwise for negative radians.
constexpr float kLayoutDegreesToRadians = -0.017453292f;

}  // namespace

// A negative life becomes 0 and therefore means endless emission.
ParticleEmitter::ParticleEmitter(int life) : life_(std::max(0, life)) {}

ParticleEmitter::~ParticleEmitter() {
  ReleaseParticles();
}

// --- Set-up -----------------------------------------------------------------------------------

void ParticleEmitter::SetEmission(float rate, int lifeMin, int lifeMax, int maxParticles,
                                  int clusterCount, bool offsetRelative) {
  // No rate means no emission; a rate beyond 1000 a second cannot be met with whole
  // milliseconds and emits every millisecond. Either way the emission loop always advances.
  if (!(rate > 0))
    interval_ = 0;
  else if (rate > 1000)
    interval_ = 1;
  else
    interval_ = SaturateToInt(1000 / static_cast<double>(rate));
  lifeMin_ = lifeMin;
  lifeMax_ = lifeMax == 0 ? lifeMin : lifeMax;
  maxParticles_ = maxParticles;
  clusterCount_ = clusterCount;
  offsetRelative_ = offsetRelative;
}

void ParticleEmitter::SetStartDelay(int ms) {
  startDelay_ = std::max(0, ms);
}

// The count follows the highest index set, so an index skipped below it still counts as a frame
// and can be chosen by Spawn.
void ParticleEmitter::AddFrame(int index, int imageId) {
  if (index < 0 || index >= kMaxFrames) return;
  frames_[index].imageId = imageId;
  frameCount_ = std::max(frameCount_, index + 1);
}

void ParticleEmitter::SetEmitNormal(int xMin, int xMax, int yMin, int yMax, float vxMin,
                                    float vxMax, float vyMin, float vyMax, float aMin, float aMax) {
  shape_ = kShapeNormal;
  startMinX_ = static_cast<float>(xMin);
  startMaxX_ = static_cast<float>(xMax);
  startMinY_ = static_cast<float>(yMin);
  startMaxY_ = static_cast<float>(yMax);
  velMinX_ = vxMin;
  velMaxX_ = vxMax;
  velMinY_ = vyMin;
  velMaxY_ = vyMax;
  accelMin_ = aMin;
  accelMax_ = aMax;
}

// The ring shares fields with the normal shape: startMinX_ and startMinY_ hold the centre,
// velMinX_ and velMaxX_ the speed range. The last shape set therefore decides how Emit reads them.
void ParticleEmitter::SetEmitRing(int centreX, int centreY, int radius, float angleStep,
                                  float speedMin, float speedMax, float aMin, float aMax,
                                  float vectorAngle) {
  shape_ = kShapeRing;
  startMinX_ = static_cast<float>(centreX);
  startMinY_ = static_cast<float>(centreY);
  ringRadius_ = radius;
  ringStep_ = angleStep;
  velMinX_ = speedMin;
  velMaxX_ = speedMax;
  accelMin_ = aMin;
  accelMax_ = aMax;
  vectorAngle_ = vectorAngle;
}

void ParticleEmitter::SetVisualStatic(int alphaMin, int alphaMax, float scaleMin, float scaleMax,
                                      float rotationMin, float rotationMax) {
  alphaMin_ = alphaMin;
  alphaMax_ = alphaMax;
  scaleMin_ = scaleMin;
  scaleMax_ = scaleMax;
  rotationMin_ = rotationMin * kLayoutDegreesToRadians;
  rotationMax_ = rotationMax * kLayoutDegreesToRadians;
}

// Keys must be added in rising time, because MoveParticle searches them in order for the pair
// around a particle's age. A single key has no effect; at least two are needed.
void ParticleEmitter::AddVisualKey(float time, int alpha, float scale, float rotationDegrees) {
  if (keyCount_ >= kMaxVisualKeys) return;
  EmitterKeyframe& key = keys_[keyCount_];
  key = EmitterKeyframe{time, alpha, scale, rotationDegrees * kLayoutDegreesToRadians};
  // While the transform is fixed all earlier keys are alike, so the one before stands for them.
  if (keyCount_ > 0) {
    const EmitterKeyframe& before = keys_[keyCount_ - 1];
    if (key.scale != before.scale || key.rotation != before.rotation) fixedTransform_ = false;
  }
  ++keyCount_;
}

void ParticleEmitter::SetRotationAlongMotion(bool on, float offsetDegrees) {
  rotateAlongMotion_ = on;
  rotationOffset_ = offsetDegrees * kLayoutDegreesToRadians;
  // The heading can change at every move, so a matrix built once at birth would not do. No setter
  // makes fixedTransform_ true again.
  if (on) fixedTransform_ = false;
}

void ParticleEmitter::SetOscillation(int axis, int periodMs, int distance) {
  if ((axis != kAxisX && axis != kAxisY) || periodMs <= 0) {
    oscAxis_ = kAxisNone;
    return;
  }
  oscAxis_ = axis;
  oscPeriod_ = periodMs;
  // Each half swing is a parabola with its peak at the quarter period. For 1000 ms and 10 pixels
  // the quarter is 0.25 s, the acceleration -320 and the start speed 80, so the offset is -10 + 20
  // = 10 at 250 ms and -40 + 40 = 0 at 500 ms.
  float quarter = periodMs * 0.00025f;  // a quarter period in seconds
  oscAccel_ = -2.0f * distance / (quarter * quarter);
  oscSpeed_ = -oscAccel_ * quarter;
  // The offset is measured from the path and is not part of the step a fixed matrix is shifted by,
  // so the matrix has to be rebuilt.
  fixedTransform_ = false;
}

void ParticleEmitter::SetPointGravity(int x, int y, float acceleration) {
  gravityX_ = static_cast<float>(x);
  gravityY_ = static_cast<float>(y);
  gravityAccel_ = acceleration;
}

// Call this after AddFrame: a new frame added later keeps size 0, and BuildMatrix would then place
// its corner, not its centre, on the particle.
void ParticleEmitter::AttachToEngine(ParticleEngine* engine, Layer* owner) {
  engine_ = engine;
  owner_ = owner;
  for (int i = 0; i < frameCount_; ++i) {
    ImageInfo info;
    if (owner) owner->GetImageSize(frames_[i].imageId, &info);
    frames_[i].width = info.width;
    frames_[i].height = info.height;
  }
}

// --- Random values and directions ---------------------------------------------------------------

float ParticleEmitter::RandomInRange(float min, float max) {
  if (min == max) return min;
  int n = SaturateToInt(static_cast<double>(max - min) * 10);
  if (n == 0) return min;
  return min + 0.1f * static_cast<float>(Random(n));
}

int ParticleEmitter::RandomInRange(int min, int max) {
  if (min == max) return min;
  // The subtraction is done in 64 bits since the span of two ints may not fit in an int.
  int64_t span = static_cast<int64_t>(max) - min;
  return min + Random(SaturateToInt(static_cast<double>(span)));
}

// Quarter turns are given exactly, because the sine or cosine of a rounded angle leaves a tiny
// sideways part where 0 is meant. Screen y grows downwards, so up is -1.
PointF ParticleEmitter::Direction(float degrees) {
  if (degrees == 0) return PointF{0, -1};
  if (degrees == 90) return PointF{1, 0};
  if (degrees == 180) return PointF{0, 1};
  if (degrees == 270) return PointF{-1, 0};
  float r = degrees * kRadiansPerDegree;
  return PointF{std::sin(r), -std::cos(r)};
}

// --- Running ----------------------------------------------------------------------------------

PointF ParticleEmitter::Origin() const {
  if (offsetRelative_) return PointF{0, 0};
  IntPoint engine;
  if (engine_) engine_->GetPosition(&engine);
  return PointF{static_cast<float>(engine.x + offsetX_), static_cast<float>(engine.y + offsetY_)};
}

// Passing emit as false stops only new particles; the live ones go on moving and dying. The engine
// alpha is kept for the next DrawParticles.
bool ParticleEmitter::Update(int dt, bool emit, int engineAlpha) {
  elapsed_ += dt;
  engineAlpha_ = engineAlpha;
  if (startDelayPending_) {
    if (elapsed_ < startDelay_) return HasParticles();
    // The time beyond the delay is kept: with a delay of 100 and 130 ms elapsed, the clock goes on
    // from 30. Emission times and life_ thus count from the end of the delay.
    elapsed_ -= startDelay_;
    startDelayPending_ = false;
  }
  UpdateParticles(dt);

  if (enabled_ && emit && interval_ > 0 && (life_ == 0 || elapsed_ < life_)) {
    // Emissions so late that every particle would be dead on arrival are passed over at once,
    // so a very long frame costs no more than the particles it can still show. Each emission
    // is announced when asked, so then none is passed over.
    int longestLife = std::max(lifeMin_, lifeMax_);
    if (!notifyEmissions_ && elapsed_ - nextEmission_ > longestLife + interval_) {
      // Whole intervals are skipped, so the rhythm is kept. With interval 100, longest life 500,
      // 10000 ms elapsed and the next emission at 0, it moves to 9500; the loop then emits at 9500
      // to 9900, five times.
      nextEmission_ += (elapsed_ - nextEmission_ - longestLife) / interval_ * interval_;
    }
    while (elapsed_ > nextEmission_) {
      int lateness = elapsed_ - nextEmission_;
      if (notifyEmissions_ && engine_) engine_->SendEmission(index_, nextFrame_, lateness);
      // The particles of a cluster share their lateness, but each draws its own random values.
      for (int i = 0; i < clusterCount_; ++i) Emit(lateness);
      nextEmission_ += interval_;
    }
  }
  return HasParticles();
}

bool ParticleEmitter::IsActive() const {
  bool live = HasParticles();
  // During the delay elapsed_ still includes the waiting time, so it must not be compared with
  // life_: a delay of 2000 and a life of 1000 would otherwise end the emitter before it began.
  return (enabled_ || live) && (life_ == 0 || startDelayPending_ || elapsed_ < life_ || live);
}

// Live particles are left as they are; FreeAll also releases them.
void ParticleEmitter::RestartClock() {
  startDelayPending_ = true;
  elapsed_ = 0;
  nextEmission_ = 0;
  nextFrame_ = 0;
  ringAngle_ = 0;
}

void ParticleEmitter::FreeAll() {
  RestartClock();
  ReleaseParticles();
}

// The list is handed over by its two ends, which is why Spawn and UpdateParticles keep last_
// correct.
void ParticleEmitter::ReleaseParticles() {
  ParticlePool::Global().FreeList(first_, last_);
  first_ = last_ = nullptr;
  liveCount_ = 0;
}

void ParticleEmitter::UpdateParticles(int dt) {
  Particle* previous = nullptr;
  for (Particle* p = first_; p;) {
    // Read before the particle is freed, because the pool uses the same link for its free list.
    Particle* next = p->next;
    p->timeLeft -= dt;
    // A particle with exactly 0 ms left still lives, which matches Emit, where a lateness equal to
    // the life is accepted.
    if (p->timeLeft < 0) {
      if (previous)
        previous->next = next;
      else
        first_ = next;
      // When the only particle goes, previous is null and so both ends become null.
      if (last_ == p) last_ = previous;
      ParticlePool::Global().Free(p);
      --liveCount_;
    } else {
      MoveParticle(p, dt);
      previous = p;
    }
    p = next;
  }
}

void ParticleEmitter::Emit(int lateness) {
  int life = RandomInRange(lifeMin_, lifeMax_);
  if (lateness > life) return;
  // Checked for each particle, so a cluster can be cut short at the limit.
  if (maxParticles_ > 0 && liveCount_ >= maxParticles_) return;

  float x, y, vx, vy, ax, ay;
  if (shape_ == kShapeNormal) {
    x = RandomInRange(startMinX_, startMaxX_);
    y = RandomInRange(startMinY_, startMaxY_);
    vx = RandomInRange(velMinX_, velMaxX_);
    vy = RandomInRange(velMinY_, velMaxY_);
    float a = RandomInRange(accelMin_, accelMax_);
    // The particle's own acceleration points along its start velocity; one that starts at rest
    // has none of its own (it still moves under external force and point gravity).
    float speed = std::sqrt(vx * vx + vy * vy);
    ax = speed > 0 ? a * vx / speed : 0;
    ay = speed > 0 ? a * vy / speed : 0;
  } else {
    float angle;
    if (ringStep_ == 0) {
      angle = static_cast<float>(Random(3600)) * 0.1f;
    } else {
      // The step is added before use: with a step of 30 the first particle leaves at 30 degrees
      // and the twelfth at 0.
      angle = ringAngle_ + ringStep_;
      if (ringStep_ > 0 && angle >= 360) angle -= 360;
      if (ringStep_ < 0 && angle < 0) angle += 360;
    }
    ringAngle_ = angle;
    PointF out = Direction(angle);
    x = startMinX_ + ringRadius_ * out.x;
    y = startMinY_ + ringRadius_ * out.y;
    // The vector angle turns the motion away from the outward direction: 90 sends particles
    // clockwise along the ring, 180 towards the centre.
    PointF motion = vectorAngle_ != 0 ? Direction(angle + vectorAngle_) : out;
    float speed = RandomInRange(velMinX_, velMaxX_);
    float a = RandomInRange(accelMin_, accelMax_);
    vx = speed * motion.x;
    vy = speed * motion.y;
    ax = a * motion.x;
    ay = a * motion.y;
  }
  int alpha = RandomInRange(alphaMin_, alphaMax_);
  float rotation = RandomInRange(rotationMin_, rotationMax_);
  float scale = RandomInRange(scaleMin_, scaleMax_);
  PointF origin = Origin();
  x += origin.x;
  y += origin.y;

  Particle* p = Spawn(x, y, vx, vy, ax, ay, life, alpha, scale, rotation);
  if (!p) return;  // the pool is exhausted: this particle is not made
  // The particle is brought to where it would be had it been emitted on time, so several emissions
  // in one frame spread along the path instead of lying in a heap. The time left is reduced first
  // because MoveParticle derives the age from it.
  p->timeLeft -= lateness;
  MoveParticle(p, lateness);
}

Particle* ParticleEmitter::Spawn(float x, float y, float vx, float vy, float ax, float ay, int life,
                                 int alpha, float scale, float rotation) {
  Particle* p = ParticlePool::Global().Allocate();
  if (!p) return nullptr;
  p->x = x;
  p->y = y;
  p->vx = vx;
  p->vy = vy;
  p->ax = ax;
  p->ay = ay;
  p->life = life;
  p->timeLeft = life;
  p->spawnAlpha = alpha;
  p->alpha = alpha;
  p->scale = scale;
  p->rotation = rotation;
  if (frameCount_ <= 0) {
    p->frame = nullptr;
  } else if (frameCount_ == 1) {
    // The pointer leads into this emitter's own array, so a particle must not outlive the emitter;
    // the destructor releases them all.
    p->frame = &frames_[0];
  } else if (frameInTurn_) {
    p->frame = &frames_[nextFrame_];
    nextFrame_ = (nextFrame_ + 1) % frameCount_;
  } else {
    p->frame = &frames_[Random(frameCount_)];
  }
  // MoveParticle only shifts a fixed matrix, so it needs this starting one. Otherwise the move at
  // the end of Emit builds it.
  if (fixedTransform_) BuildMatrix(p, scale, rotation, x, y);
  p->next = first_;
  first_ = p;
  if (!last_) last_ = p;
  ++liveCount_;
  return p;
}

void ParticleEmitter::BuildMatrix(Particle* p, float scale, float rotation, float x,
                                  float y) const {
  int w = p->frame ? p->frame->width : 0;
  int h = p->frame ? p->frame->height : 0;
  p->matrix.SetIdentity();
  // The image centre is moved to the origin first, so that scale and rotation act about it; the
  // position comes last. Halving in integers keeps this shift to whole pixels.
  p->matrix.Translate(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)));
  if (scale != 1.0f) p->matrix.Scale(scale, scale);
  if (rotation != 0) p->matrix.RotateRadians(rotation);
  p->matrix.Translate(x, y);
}

// The phase is the age within the current period; the second half repeats the first with its sign
// reversed.
float ParticleEmitter::OscillationOffset(const Particle& particle) const {
  if (oscAxis_ == kAxisNone || oscPeriod_ <= 0) return 0;
  int phase = (particle.life - particle.timeLeft) % oscPeriod_;
  int half = oscPeriod_ / 2;
  float u;
  float sign;
  if (phase <= half) {
    u = phase * 0.001f;
    sign = 1;
  } else {
    u = (phase - half) * 0.001f;
    sign = -1;
  }
  return sign * (0.5f * oscAccel_ * u * u + oscSpeed_ * u);
}

void ParticleEmitter::MoveParticle(Particle* p, int dt) {
  const float t = dt * 0.001f;
  const PointF origin = Origin();

  float ax = p->ax;
  float ay = p->ay;
  if (gravityAccel_ != 0) {
    // The gravity point is taken in the particles' own frame, so relative emitters pull
    // towards the same place on screen as the others. At the point itself there is no pull.
    float gx = origin.x + gravityX_ - p->x;
    float gy = origin.y + gravityY_ - p->y;
    float distance = std::sqrt(gx * gx + gy * gy);
    if (distance > 0) {
      ax += gravityAccel_ * gx / distance;
      ay += gravityAccel_ * gy / distance;
    }
  }
  // The force acts as an acceleration, alike for every particle. The sum stays in locals because
  // the gravity part changes with the position, while p->ax and p->ay keep the particle's own
  // share.
  ax += forceX_;
  ay += forceY_;

  float dx = p->vx * t;
  float dy = p->vy * t;
  if (ax != 0 || ay != 0) {
    // The step equals the new velocity times t: from 100 pixels a second with acceleration 50 over
    // 0.1 s it is 10 + 0.5 = 10.5, and the velocity becomes 105.
    dx += ax * t * t;
    dy += ay * t * t;
    p->vx += ax * t;
    p->vy += ay * t;
  }
  p->x += dx;
  p->y += dy;

  // Added only to the drawn position, never to p->x or p->y, so the swing does not pile up in the
  // path.
  float offset = OscillationOffset(*p);
  float ox = oscAxis_ == kAxisX ? offset : 0;
  float oy = oscAxis_ == kAxisY ? offset : 0;

  float rotation = p->rotation;
  if (rotateAlongMotion_) {
    float mx = p->vx;
    float my = p->vy;
    // A particle at rest has no heading, so the normal shape takes its own acceleration and the
    // ring the way to its centre.
    if (mx == 0 && my == 0) {
      if (shape_ == kShapeNormal) {
        mx = p->ax;
        my = p->ay;
      } else {
        mx = origin.x + startMinX_ - p->x;
        my = origin.y + startMinY_ - p->y;
      }
    }
    // Gives 0 for upward motion and minus a quarter turn for motion to the right, so an image
    // drawn pointing up points along its path. This replaces the rotation drawn at birth.
    rotation = std::atan2(-mx, -my) + rotationOffset_;
  }

  float scale = p->scale;
  if (keyCount_ >= 2 && p->life > 0) {
    int age = p->life - p->timeLeft;
    float fraction = static_cast<float>(age) / p->life;
    // Finds the pair of keys around the age and stops at the last pair. With keys at 0, 0.5 and 1,
    // a life of 1000 and an age of 700, the second pair is taken, span is 500 and into 200; an
    // alpha from 255 to 0 is then 255 - 102 = 153.
    int k = 1;
    while (k < keyCount_ - 1 && keys_[k].time < fraction) ++k;
    const EmitterKeyframe& from = keys_[k - 1];
    const EmitterKeyframe& to = keys_[k];
    // Keys that leave part of the life uncovered hold their end values there, and two keys in
    // the same millisecond take the later one's values.
    int span = static_cast<int>((to.time - from.time) * p->life);
    int into = static_cast<int>(age - from.time * p->life);
    into = std::clamp(into, 0, std::max(span, 0));
    int alpha;
    if (from.alpha == to.alpha)
      alpha = from.alpha;
    else if (span <= 0)
      alpha = to.alpha;
    else
      alpha = from.alpha + MulDiv(into, to.alpha - from.alpha, span);
    // The alpha drawn at birth scales the key's value, as the birth scale does below, while key
    // rotation is added.
    if (p->spawnAlpha != 255) alpha = MulDiv(alpha, p->spawnAlpha, 255);
    p->alpha = alpha;
    if (!fixedTransform_) {
      float f = span > 0 ? static_cast<float>(into) / span : 1.0f;
      rotation += from.rotation + (to.rotation - from.rotation) * f;
      scale = (from.scale + (to.scale - from.scale) * f) * p->scale;
    }
  }

  if (fixedTransform_)
    p->matrix.Translate(dx, dy);
  else
    BuildMatrix(p, scale, rotation, p->x + ox, p->y + oy);
}

void ParticleEmitter::DrawParticles() {
  if (!owner_) return;
  IntPoint engine;
  if (engine_) engine_->GetPosition(&engine);
  for (const Particle* p = first_; p; p = p->next) {
    if (p->alpha <= 0 || !p->frame || p->matrix.IsDegenerate()) continue;
    int alpha = engineAlpha_ != 255 ? MulDiv(p->alpha, engineAlpha_, 255) : p->alpha;
    // A copy is shifted, since shifting the stored matrix would add the engine position again at
    // every draw.
    Transform2D matrix(&p->matrix);
    // Relative particles get the engine position only here and so travel with the engine; the
    // others received it at birth and stay behind when it moves.
    if (offsetRelative_) {
      matrix.Translate(static_cast<float>(engine.x + offsetX_),
                       static_cast<float>(engine.y + offsetY_));
    }
    owner_->DrawImageTransformed(&matrix, p->frame->imageId, nullptr, alpha, nullptr);
  }
}
