#pragma once
// ParticleEmitter: one source of particles inside a ParticleEngine. It spawns particles at a
// rate, from a rectangle or a ring, gives each a random life, start velocity, acceleration,
// alpha, scale, rotation and image, and moves and fades them under external force, point
// gravity, oscillation and an optional sequence of visual keyframes.
#include "engine/ui/particle.h"

class Layer;
class ParticleEngine;

// One visual keyframe: the look of a particle at a fraction of its life.
struct EmitterKeyframe {
  float time = 0;  // 0 at birth to 1.0 at death
  int alpha = 255;
  float scale = 1.0f;
  float rotation = 0;  // radians
};

class ParticleEmitter {
 public:
  static constexpr int kMaxFrames = 10;
  static constexpr int kMaxVisualKeys = 10;
  enum Shape { kShapeNormal = 0, kShapeRing = 1 };
  enum Axis { kAxisNone = 0, kAxisX = 1, kAxisY = 2 };

  // life: ms during which the emitter emits, 0 = endless.
  explicit ParticleEmitter(int life);
  // Returns its live particles to the pool.
  virtual ~ParticleEmitter();
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  // Set-up, in the order a layout applies it.
  void SetOffset(int x, int y) {
    offsetX_ = x;
    offsetY_ = y;
  }
  // rate: particles per second (not above 0: none; above 1000: one emission a millisecond).
  // lifeMax 0 is the same as lifeMin. maxParticles 0 is no limit.
  void SetEmission(float rate, int lifeMin, int lifeMax, int maxParticles, int clusterCount,
                   bool offsetRelative);
  void SetStartDelay(int ms);
  // An index outside 0..9 is ignored.
  void AddFrame(int index, int imageId);
  void SetFrameOrder(bool inTurn) { frameInTurn_ = inTurn; }
  void SetEmitNormal(int xMin, int xMax, int yMin, int yMax, float vxMin, float vxMax, float vyMin,
                     float vyMax, float aMin, float aMax);
  // Angles in degrees, 0 up and clockwise; angleStep 0 picks random angles.
  void SetEmitRing(int centreX, int centreY, int radius, float angleStep, float speedMin,
                   float speedMax, float aMin, float aMax, float vectorAngle);
  // Rotations in degrees.
  void SetVisualStatic(int alphaMin, int alphaMax, float scaleMin, float scaleMax,
                       float rotationMin, float rotationMax);
  // time: fraction of the life; rotation in degrees. Keys beyond 10 are ignored.
  void AddVisualKey(float time, int alpha, float scale, float rotationDegrees);
  void SetRotationAlongMotion(bool on, float offsetDegrees);
  void SetExternalForce(int x, int y) {
    forceX_ = static_cast<float>(x);
    forceY_ = static_cast<float>(y);
  }
  // The particle swings distance pixels off its path and back within half a period, then to
  // the other side. A period that is not above 0 means no oscillation.
  void SetOscillation(int axis, int periodMs, int distance);
  void SetPointGravity(int x, int y, float acceleration);
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Both ends of the rotation range, in radians.
  void SetRotation(float radians) { rotationMin_ = rotationMax_ = radians; }

  // For the engine.
  void AttachToEngine(ParticleEngine* engine, Layer* owner);
  // true while live particles remain.
  bool Update(int dt, bool emit, int engineAlpha);
  void DrawParticles();
  bool IsActive() const;
  bool HasParticles() const { return first_ != nullptr; }
  void RestartClock();
  void FreeAll();
  void SetNotifyEmission(bool on, int index) {
    notifyEmissions_ = on;
    index_ = index;
  }
  ParticleEmitter* GetNext() const { return next_; }
  void SetNext(ParticleEmitter* next) { next_ = next; }

  // State, for the engine's owner and tests.
  const Particle* GetFirstParticle() const { return first_; }
  int GetLiveCount() const { return liveCount_; }
  int GetInterval() const { return interval_; }
  int GetFrameCount() const { return frameCount_; }
  int GetVisualKeyCount() const { return keyCount_; }
  bool HasFixedTransform() const { return fixedTransform_; }
  float GetRingAngle() const { return ringAngle_; }
  // The drawing offset of a particle's oscillation on its axis.
  float OscillationOffset(const Particle& particle) const;

  // The unit vector of an emission angle in degrees: 0 up, growing clockwise.
  static PointF Direction(float degrees);
  // Random values as emitters draw them: a float range in steps of 0.1 below max, an integer
  // range below max; min when the two are equal.
  static float RandomInRange(float min, float max);
  static int RandomInRange(int min, int max);

 private:
  void UpdateParticles(int dt);
  void Emit(int lateness);
  Particle* Spawn(float x, float y, float vx, float vy, float ax, float ay, int life, int alpha,
                  float scale, float rotation);
  void MoveParticle(Particle* p, int dt);
  void ReleaseParticles();
  // Where the particles' coordinates start: the engine position plus the offset, or nothing
  // for particles that are kept relative to it.
  PointF Origin() const;
  void BuildMatrix(Particle* p, float scale, float rotation, float x, float y) const;

  Particle* first_ = nullptr;
  Particle* last_ = nullptr;
  int startDelay_ = 0;
  int interval_ = 0;  // ms; 0 = no emission
  int life_ = 0;
  int maxParticles_ = 0;
  int clusterCount_ = 1;
  bool offsetRelative_ = false;
  float forceX_ = 0, forceY_ = 0;
  int lifeMin_ = 0, lifeMax_ = 0;
  bool rotateAlongMotion_ = false;
  float rotationOffset_ = 0;
  int keyCount_ = 0;
  EmitterKeyframe keys_[kMaxVisualKeys];
  int alphaMin_ = 255, alphaMax_ = 255;
  float rotationMin_ = 0, rotationMax_ = 0;
  float scaleMin_ = 1.0f, scaleMax_ = 1.0f;
  int shape_ = kShapeNormal;
  bool frameInTurn_ = false;
  int frameCount_ = 0;
  EmitterFrame frames_[kMaxFrames];
  float startMinX_ = 0, startMinY_ = 0, startMaxX_ = 0, startMaxY_ = 0;
  float velMinX_ = 0, velMinY_ = 0, velMaxX_ = 0, velMaxY_ = 0;
  float accelMin_ = 0, accelMax_ = 0;
  int ringRadius_ = 0;
  float ringStep_ = 0;
  float vectorAngle_ = 0;
  float gravityX_ = 0, gravityY_ = 0, gravityAccel_ = 0;
  int oscAxis_ = kAxisNone;
  int oscPeriod_ = 0;
  float oscSpeed_ = 0;
  float oscAccel_ = 0;
  int offsetX_ = 0, offsetY_ = 0;
  ParticleEngine* engine_ = nullptr;
  Layer* owner_ = nullptr;
  ParticleEmitter* next_ = nullptr;
  int elapsed_ = 0;
  int nextEmission_ = 0;
  int nextFrame_ = 0;
  int liveCount_ = 0;
  float ringAngle_ = 0;
  bool fixedTransform_ = true;
  bool startDelayPending_ = true;
  bool notifyEmissions_ = false;
  int index_ = 0;
  int engineAlpha_ = 255;
  bool enabled_ = true;
};
