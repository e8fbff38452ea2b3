#include "engine/ui/particle_pool.h"

ParticlePool::~ParticlePool() {
  for (int i = 0; i < blockCount_; ++i) delete[] blocks_[i];
}

ParticlePool& ParticlePool::Global() {
  static ParticlePool pool;
  return pool;
}

Particle* ParticlePool::Allocate() {
  if (!freeHead_) {
    // A full pool refuses rather than growing past its limit: a burst that asks for more than
    // the program's particle budget simply shows fewer sparkles.
    if (blockCount_ >= kMaxBlocks) return nullptr;
    Particle* block = new Particle[kBlockSize];
    blocks_[blockCount_++] = block;
    for (int i = 0; i < kBlockSize - 1; ++i) block[i].next = &block[i + 1];
    block[kBlockSize - 1].next = nullptr;
    freeHead_ = block;
  }
  Particle* particle = freeHead_;
  freeHead_ = particle->next;
  particle->next = nullptr;
  return particle;
}

void ParticlePool::Free(Particle* particle) {
  if (!particle) return;
  particle->next = freeHead_;
  freeHead_ = particle;
}

void ParticlePool::FreeList(Particle* first, Particle* last) {
  if (!first || !last) return;
  last->next = freeHead_;
  freeHead_ = first;
}

int ParticlePool::CountFree() const {
  int count = 0;
  for (const Particle* p = freeHead_; p; p = p->next) ++count;
  return count;
}
