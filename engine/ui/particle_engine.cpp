/*
 * Each Update turns the engine clock into a step dt, derives the fade alpha, steps the linked list
 * of emitters and decides whether the run is over. Both the fade and the dying out of the emitters
 * end in Finish, which stops, then reports. start_ is the shared time base: SetRunning sets it and
 * the pause methods shift it, so that elapsed time leaves pauses out.
 */
#include "engine/ui/particle_engine.h"

#include <cstdint>

#include "engine/ui/layer.h"
#include "engine/ui/particle_emitter.h"

ParticleEngine::ParticleEngine(int totalLife, const Rect* clip)
    : totalLife_(totalLife), hasClip_(clip != nullptr), clip_(clip ? *clip : Rect{}) {}

ParticleEngine::~ParticleEngine() {
  // The engine owns the list, so next is read before its node is deleted.
  while (emitters_) {
    ParticleEmitter* next = emitters_->GetNext();
    delete emitters_;
    emitters_ = next;
  }
}

void ParticleEngine::SetFade(int life, int fadeDuration) {
  fadeLife_ = life;
  fadeDuration_ = fadeDuration;
  // Emission goes on during the fade, because Update compares the elapsed time with this sum and
  // not with life alone.
  totalLife_ = life + fadeDuration;
}

void ParticleEngine::AddEmitter(ParticleEmitter* emitter) {
  if (!emitter) return;
  emitter->AttachToEngine(this, owner_);
  // Adding at the front raises the index of each earlier emitter by one.
  emitter->SetNext(emitters_);
  emitters_ = emitter;
}

ParticleEmitter* ParticleEngine::GetEmitter(int index) const {
  if (index < 0) return nullptr;
  ParticleEmitter* emitter = emitters_;
  for (int i = 0; emitter && i < index; ++i) emitter = emitter->GetNext();
  return emitter;
}

void ParticleEngine::SetRunning(bool run, bool restart) {
  // Set before the early return, so a call that changes nothing else still undoes StopEmitting.
  emitting_ = true;
  if (running_ == run) {
    if (restart && run) {
      for (ParticleEmitter* e = emitters_; e; e = e->GetNext()) e->RestartClock();
    }
    return;
  }
  running_ = run;
  if (run) {
    start_ = EngineTime();
    lastElapsed_ = 0;
    alpha_ = 255;
    // A pause that began before the start must not move the new start on resume.
    pauseClock_.Restart(start_);
  } else {
    // Particles come from a pool shared by the whole program, so a stopped engine must hand its
    // own back.
    for (ParticleEmitter* e = emitters_; e; e = e->GetNext()) e->FreeAll();
  }
}

void ParticleEngine::NotifyEmitterEvents(bool toDialog, bool toLayer, int index) {
  SetNotify(toDialog, toLayer);
  if (ParticleEmitter* emitter = GetEmitter(index)) emitter->SetNotifyEmission(true, index);
}

void ParticleEngine::SendEmission(int emitterIndex, int nextFrame, int lateness) {
  // The second value carries nextFrame in its upper 16 bits and lateness in its lower 16: frame 3
  // with lateness 20 gives 0x00030014. The unsigned casts keep the shift well defined and stop a
  // negative lateness from spilling into the frame.
  Notify(kNotifyEmission, emitterIndex & 0xFFFF,
         static_cast<int>((static_cast<uint32_t>(nextFrame) << 16) |
                          (static_cast<uint32_t>(lateness) & 0xFFFFu)));
}

void ParticleEngine::Finish() {
  // Stopping comes first, so OnFinished and the receiver of the notification see an engine that is
  // no longer running.
  SetRunning(false, false);
  OnFinished();
  Notify(kNotifyParticlesDone, 0, 0);
}

bool ParticleEngine::Update(int now) {
  if (!running_ || paused_ || ownerInactive_) return false;
  int elapsed = now - start_;
  int dt = elapsed - lastElapsed_;
  lastElapsed_ = elapsed;

  if (fadeDuration_ > 0 && elapsed > fadeLife_) {
    // With fadeLife_ 1000 and fadeDuration_ 500, an elapsed time of 1250 gives -250 * 255 / 500 =
    // -127 and so alpha 128. The product is made in 64 bits because a long overrun times 255 may
    // not fit an int.
    int64_t fade = static_cast<int64_t>(fadeLife_ - elapsed) * 255 / fadeDuration_;
    if (fade < -255) {
      alpha_ = 0;
      Finish();
      return true;
    }
    alpha_ = static_cast<int>(255 + fade);
  }

  bool emit = emitting_ && (totalLife_ == 0 || elapsed < totalLife_);
  bool live = false;
  for (ParticleEmitter* e = emitters_; e; e = e->GetNext()) {
    if (e->Update(dt, emit, alpha_)) live = true;
    // The stop has already freed the particles, so the rest of the walk and the end check are
    // skipped; otherwise Finish would report an end as well.
    if (!running_) return true;  // an emission notification stopped the engine
  }

  // StopEmitting changes this test: from then on an active emitter counts only while it has
  // particles. An engine without emitters finishes on its first Update.
  bool goesOn = false;
  for (ParticleEmitter* e = emitters_; e; e = e->GetNext()) {
    if (e->IsActive() && (emitting_ || e->HasParticles())) goesOn = true;
  }
  if (!goesOn) {
    Finish();
    return true;
  }
  return live;
}

void ParticleEngine::Draw() {
  if (!running_ || !owner_) return;
  // The clip is set on the owner for the particles only; its own clip comes back afterwards.
  Rect saved;
  bool hadClip = false;
  if (hasClip_) {
    if (const Rect* own = owner_->GetClipRect()) {
      saved = *own;
      hadClip = true;
    }
    owner_->SetClipRect(&clip_);
  }
  for (ParticleEmitter* e = emitters_; e; e = e->GetNext()) e->DrawParticles();
  if (hasClip_) owner_->SetClipRect(hadClip ? &saved : nullptr);
}

void ParticleEngine::UpdatePauseClock() {
  // Both reasons to pause are joined into one state, so overlapping pauses are not counted twice.
  start_ += pauseClock_.Change(paused_ || ownerInactive_, EngineTime());
}

void ParticleEngine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  UpdatePauseClock();
}

void ParticleEngine::SetOwnerInactive(bool inactive) {
  if (inactive == ownerInactive_) return;
  ownerInactive_ = inactive;
  UpdatePauseClock();
}
