#pragma once
// The process-wide store of particle records. Records come in blocks of 100, made on demand and
// kept until exit, so emitting costs no allocation once the pool has grown to its working size.
// At most 10 blocks exist: 1000 particles live at once in the whole program.
#include "engine/ui/particle.h"

class ParticlePool {
 public:
  static constexpr int kBlockSize = 100;
  static constexpr int kMaxBlocks = 10;

  ParticlePool() = default;
  ~ParticlePool();
  ParticlePool(const ParticlePool&) = delete;
  ParticlePool& operator=(const ParticlePool&) = delete;

  // The one pool every emitter shares.
  static ParticlePool& Global();

  // A free record, or null when all 1000 are live: the caller then makes no particle.
  Particle* Allocate();
  void Free(Particle* particle);
  // Puts back the chain first..last, linked through next.
  void FreeList(Particle* first, Particle* last);

  int GetBlockCount() const { return blockCount_; }
  int CountFree() const;

 private:
  int blockCount_ = 0;
  Particle* blocks_[kMaxBlocks] = {};
  Particle* freeHead_ = nullptr;
};
