#pragma once
// ParticleEngine: the layer element that owns one or more ParticleEmitters and runs them on the
// engine clock. It can stop emitting after a total life, fade out after it, and tells its owner
// when its particles have died out.
#include "engine/base/rect.h"
#include "engine/ui/layer_element.h"

class ParticleEmitter;

class ParticleEngine : public LayerElement {
 public:
  // totalLife: ms of emission, 0 = endless. clip (null: none) is copied; it is set on the owner
  // while the particles are drawn.
  ParticleEngine(int totalLife, const Rect* clip);
  ~ParticleEngine() override;

  void SetPaused(bool paused) override;
  bool Update(int now) override;
  void Draw() override;
  void SetOwnerInactive(bool inactive) override;
  virtual void OnFinished() {}

  // Emission for life ms, then a fade over fadeDuration ms.
  void SetFade(int life, int fadeDuration);
  void SetPosition(int x, int y) { position_ = IntPoint{x, y}; }
  void GetPosition(IntPoint* out) const { *out = position_; }
  // The position an attached AnimationEffect moves after each of its steps.
  IntPoint* PositionRef() { return &position_; }
  // The engine must already be attached to its layer and the emitter's frames set. The engine
  // owns the emitter from now on; the newest is emitter 0.
  void AddEmitter(ParticleEmitter* emitter);
  ParticleEmitter* GetEmitter(int index) const;
  // Starting resets the clock; stopping returns every particle to the pool. restart on a
  // running engine restarts the emitters' clocks and keeps the particles.
  void SetRunning(bool run, bool restart);
  // No new particles; the engine finishes when its live particles are gone.
  void StopEmitting() { emitting_ = false; }
  // Makes emitter index send an emission notification before each emission.
  void NotifyEmitterEvents(bool toDialog, bool toLayer, int index);
  // Sent by an emitter.
  void SendEmission(int emitterIndex, int nextFrame, int lateness);

  bool IsRunning() const { return running_; }
  bool IsEmitting() const { return emitting_; }
  int GetAlpha() const { return alpha_; }

 private:
  void UpdatePauseClock();
  void Finish();

  ParticleEmitter* emitters_ = nullptr;
  IntPoint position_;
  int totalLife_;
  bool hasClip_;
  Rect clip_;
  bool running_ = false;
  bool paused_ = false;
  bool ownerInactive_ = false;
  bool emitting_ = true;
  int start_ = 0;
  ElementPauseClock pauseClock_;
  int lastElapsed_ = 0;
  int alpha_ = 255;
  int fadeLife_ = 0;
  int fadeDuration_ = 0;
};
