// Particle engines and emitters: emission timing, random ranges, ring angles, motion, visual
// keyframes, oscillation, fading, finishing, and the pool the particles come from.
#include "engine/ui/particle_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/base/random.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_pool.h"
#include "tests/ui/animation_test_host.h"

namespace {

using namespace element_test;

std::vector<const Particle*> Live(const ParticleEmitter* emitter) {
  std::vector<const Particle*> out;
  for (const Particle* p = emitter->GetFirstParticle(); p; p = p->next) out.push_back(p);
  return out;
}

class ParticleEngineTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    SeedRandom(1);
    engine_ = Add(new ParticleEngine(0, nullptr), 11);
  }
  // A still emitter of particles that live exactly life ms; emitterLife 0 emits for ever.
  ParticleEmitter* AddEmitter(float rate, int life, int maxParticles = 0, int emitterLife = 0) {
    auto* emitter = new ParticleEmitter(emitterLife);
    emitter->SetEmission(rate, life, life, maxParticles, 1, false);
    emitter->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    emitter->SetVisualStatic(255, 255, 1, 1, 0, 0);
    engine_->AddEmitter(emitter);
    return emitter;
  }
  void StartAt(int time) {
    SetTime(time);
    engine_->SetRunning(true, false);
  }
  ParticleEngine* engine_ = nullptr;
};

TEST_F(ParticleEngineTest, LongFramesMakeUpMissedEmissionsAgedByTheirLateness) {
  ParticleEmitter* emitter = AddEmitter(20, 1000);
  EXPECT_EQ(emitter->GetInterval(), 50);
  StartAt(0);
  UpdateAt(engine_, 10);  // the emission due at 0, 10 ms late
  ASSERT_EQ(emitter->GetLiveCount(), 1);
  UpdateAt(engine_, 170);  // a 160 ms frame: the emissions due at 50, 100 and 150
  std::vector<int> timeLeft;
  for (const Particle* p : Live(emitter)) timeLeft.push_back(p->timeLeft);
  EXPECT_EQ(timeLeft, (std::vector<int>{980, 930, 880, 830}));  // newest first
}

// The emitter's clock starts when its delay ends: emissions and its life count from then, so
// the first emission is not followed by the ones that would have been due during the delay.
TEST_F(ParticleEngineTest, AStartDelayPostponesEmissionAndTheEmittersLife) {
  ParticleEmitter* emitter = AddEmitter(20, 5000, 0, 1000);
  emitter->SetStartDelay(500);
  StartAt(0);
  for (int t = 10; t <= 500; t += 10) UpdateAt(engine_, t);
  EXPECT_FALSE(emitter->HasParticles());
  UpdateAt(engine_, 510);  // the emission due as the delay ended, 10 ms late
  ASSERT_EQ(emitter->GetLiveCount(), 1);
  EXPECT_EQ(emitter->GetFirstParticle()->timeLeft, 4990);
  // One emission every 50 ms through the emitter's second of life, the last due at 1450.
  for (int t = 520; t <= 1460; t += 10) UpdateAt(engine_, t);
  EXPECT_EQ(emitter->GetLiveCount(), 20);
  EXPECT_EQ(emitter->GetFirstParticle()->timeLeft, 4990);
  for (int t = 1470; t <= 2000; t += 10) UpdateAt(engine_, t);
  EXPECT_EQ(emitter->GetLiveCount(), 20);
  EXPECT_TRUE(engine_->IsRunning());
}

TEST_F(ParticleEngineTest, RandomRangesStopBelowTheirMaximum) {
  std::set<int> tenths;
  int lowest = 100000, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    float f = ParticleEmitter::RandomInRange(0.0f, 1.0f);
    tenths.insert(static_cast<int>(std::lround(f * 10)));
    EXPECT_NEAR(f * 10, std::lround(f * 10), 1e-4);
    int life = ParticleEmitter::RandomInRange(500, 1000);
    lowest = std::min(lowest, life);
    highest = std::max(highest, life);
  }
  EXPECT_EQ(tenths, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(lowest, 500);
  EXPECT_EQ(highest, 999);
  EXPECT_EQ(ParticleEmitter::RandomInRange(3, 3), 3);
  EXPECT_EQ(ParticleEmitter::RandomInRange(2.5f, 2.5f), 2.5f);
}

TEST_F(ParticleEngineTest, DirectionsPointUpAndTurnClockwise) {
  struct Case {
    float degrees;
    float x, y;
  } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}, {45, 0.7071f, -0.7071f}};
  for (const Case& c : cases) {
    PointF d = ParticleEmitter::Direction(c.degrees);
    EXPECT_NEAR(d.x, c.x, 1e-4) << c.degrees;
    EXPECT_NEAR(d.y, c.y, 1e-4) << c.degrees;
  }
}

TEST_F(ParticleEngineTest, RingEmitsAtAnglesInTurn) {
  auto* ring = new ParticleEmitter(0);
  ring->SetEmission(1000, 5000, 5000, 0, 1, false);
  ring->SetEmitRing(0, 0, 10, 30, 0, 0, 0, 0, 0);
  engine_->AddEmitter(ring);
  StartAt(0);
  std::vector<int> angles;
  for (int t = 1; t <= 12; ++t) {
    UpdateAt(engine_, t);
    angles.push_back(static_cast<int>(std::lround(ring->GetRingAngle())));
  }
  EXPECT_EQ(angles, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0}));
  // The third particle left the ring at 90 degrees: ten pixels right of the centre.
  const Particle* third = Live(ring)[9];
  EXPECT_NEAR(third->x, 10, 1e-3);
  EXPECT_NEAR(third->y, 0, 1e-3);
}

TEST_F(ParticleEngineTest, OscillationSwingsToTheDistanceAndBack) {
  ParticleEmitter* emitter = AddEmitter(1000, 2000, 1);
  emitter->SetOscillation(ParticleEmitter::kAxisX, 1000, 20);
  EXPECT_FALSE(emitter->HasFixedTransform());
  StartAt(0);
  UpdateAt(engine_, 1);  // born 1 ms late
  struct Case {
    int age;
    float offset;
  } cases[] = {{250, 20}, {500, 0}, {750, -20}, {1000, 0}};
  for (const Case& c : cases) {
    UpdateAt(engine_, c.age);
    const Particle* p = emitter->GetFirstParticle();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(emitter->OscillationOffset(*p), c.offset, 1e-3) << c.age;
    EXPECT_NEAR(p->matrix.m[2], c.offset, 1e-3) << c.age;  // drawn off its path
    EXPECT_EQ(p->x, 0);                                    // which stays where it was
  }
}

TEST_F(ParticleEngineTest, VisualKeysFadeOverTheLife) {
  ParticleEmitter* emitter = AddEmitter(1000, 1000, 1);
  emitter->AddVisualKey(0, 255, 1, 0);
  emitter->AddVisualKey(1.0f, 0, 1, 0);
  EXPECT_TRUE(emitter->HasFixedTransform());
  StartAt(0);
  UpdateAt(engine_, 1);
  UpdateAt(engine_, 500);
  EXPECT_EQ(emitter->GetFirstParticle()->alpha, 127);  // -127.5 rounds away from zero
  UpdateAt(engine_, 900);
  EXPECT_EQ(emitter->GetFirstParticle()->alpha, 25);
}

TEST_F(ParticleEngineTest, FadeAfterTheLifeThenFinish) {
  engine_->SetFade(2000, 1000);
  AddEmitter(10, 5000);
  StartAt(0);
  struct Case {
    int time;
    int alpha;
  } cases[] = {{2000, 255}, {2500, 128}, {3000, 0}};
  for (const Case& c : cases) {
    for (int t = now_ + 100; t <= c.time; t += 100) UpdateAt(engine_, t);
    EXPECT_EQ(engine_->GetAlpha(), c.alpha) << c.time;
    EXPECT_TRUE(engine_->IsRunning());
  }
  EXPECT_TRUE(layer_.notes.empty());
  UpdateAt(engine_, 3010);
  EXPECT_FALSE(engine_->IsRunning());
  EXPECT_EQ(layer_.notes, (std::vector<ElementNote>{{11, kNotifyParticlesDone, 0, 0}}));
}

TEST_F(ParticleEngineTest, FinishesWhenEmissionStopsAndTheParticlesDie) {
  ParticleEmitter* emitter = AddEmitter(100, 300);
  StartAt(0);
  for (int t = 50; t <= 500; t += 50) UpdateAt(engine_, t);
  engine_->StopEmitting();
  for (int t = 550; t <= 750; t += 50) UpdateAt(engine_, t);
  EXPECT_TRUE(emitter->HasParticles());
  EXPECT_TRUE(layer_.notes.empty());
  for (int t = 800; t <= 900; t += 50) UpdateAt(engine_, t);
  EXPECT_FALSE(engine_->IsRunning());
  EXPECT_EQ(layer_.Notes(kNotifyParticlesDone).size(), 1u);
}

TEST_F(ParticleEngineTest, StoppingFreesTheParticlesAndARestartKeepsThem) {
  ParticleEmitter* emitter = AddEmitter(100, 5000);
  StartAt(0);
  for (int t = 50; t <= 500; t += 50) UpdateAt(engine_, t);
  int live = emitter->GetLiveCount();
  ASSERT_GT(live, 0);
  engine_->SetRunning(true, true);
  EXPECT_EQ(emitter->GetLiveCount(), live);
  int freeBefore = ParticlePool::Global().CountFree();
  engine_->SetRunning(false, false);
  EXPECT_FALSE(emitter->HasParticles());
  EXPECT_EQ(ParticlePool::Global().CountFree(), freeBefore + live);
}

TEST_F(ParticleEngineTest, EmissionNotificationsComeBeforeEachEmission) {
  auto* emitter = AddEmitter(20, 1000);
  emitter->AddFrame(0, 100);
  emitter->AddFrame(1, 101);
  emitter->SetFrameOrder(true);
  AddEmitter(20, 1000);  // now emitter 1
  engine_->NotifyEmitterEvents(false, true, 1);
  StartAt(0);
  UpdateAt(engine_, 60);
  std::vector<ElementNote> notes = layer_.Notes(kNotifyEmission);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], (ElementNote{11, kNotifyEmission, 1, 0 * 65536 + 60}));
  EXPECT_EQ(notes[1], (ElementNote{11, kNotifyEmission, 1, 1 * 65536 + 10}));
}

TEST_F(ParticleEngineTest, ParticlesAtRestStillFeelForces) {
  // A particle without start velocity has no direction for its own acceleration: it keeps none,
  // and the other forces still move it; one sitting on its gravity point is not pulled.
  ParticleEmitter* pushed = AddEmitter(1000, 5000, 1);
  pushed->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 50, 50);
  pushed->SetExternalForce(100, 0);
  ParticleEmitter* pulled = AddEmitter(1000, 5000, 1);
  pulled->SetPointGravity(0, 100, 200);
  ParticleEmitter* centred = AddEmitter(1000, 5000, 1);
  centred->SetPointGravity(0, 0, 200);
  StartAt(0);
  for (int t = 100; t <= 1000; t += 100) UpdateAt(engine_, t);
  const Particle* a = pushed->GetFirstParticle();
  const Particle* b = pulled->GetFirstParticle();
  const Particle* c = centred->GetFirstParticle();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->ax, 0);
  EXPECT_EQ(a->ay, 0);
  EXPECT_GT(a->x, 10);
  EXPECT_EQ(a->y, 0);
  EXPECT_GT(b->y, 10);
  EXPECT_EQ(c->x, 0);
  EXPECT_EQ(c->y, 0);
  for (const Particle* p : {a, b, c}) {
    for (float v : p->matrix.m) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(ParticleEngineTest, RelativeParticlesFallTowardsTheirOwnGravityPoint) {
  // Particles kept relative to a moved engine are pulled towards the gravity point in their own
  // frame: straight down here, whatever the engine's position.
  engine_->SetPosition(200, 100);
  auto* emitter = new ParticleEmitter(0);
  emitter->SetEmission(1000, 5000, 5000, 1, 1, true);
  emitter->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  engine_->AddEmitter(emitter);
  emitter->SetPointGravity(0, 100, 200);
  StartAt(0);
  for (int t = 100; t <= 1000; t += 100) UpdateAt(engine_, t);
  const Particle* p = emitter->GetFirstParticle();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 0);
  EXPECT_GT(p->y, 10);
}

TEST_F(ParticleEngineTest, RatesThatCannotAdvanceAreBounded) {
  struct Case {
    float rate;
    int interval;
    int liveAfter100ms;
  } cases[] = {{0, 0, 0}, {-5, 0, 0}, {std::nanf(""), 0, 0}, {5000, 1, 100}, {1000, 1, 100}};
  for (const Case& c : cases) {
    ParticleEngine engine(0, nullptr);
    auto* emitter = new ParticleEmitter(0);
    emitter->SetEmission(c.rate, 1000, 1000, 0, 1, false);
    emitter->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    engine.AddEmitter(emitter);
    engine.SetRunning(true, false);
    engine.Update(100);
    EXPECT_EQ(emitter->GetInterval(), c.interval) << c.rate;
    EXPECT_EQ(emitter->GetLiveCount(), c.liveAfter100ms) << c.rate;
  }
}

TEST_F(ParticleEngineTest, TablesAndPeriodsOutOfRangeAreRefused) {
  ParticleEmitter emitter(0);
  for (int i = -1; i <= 12; ++i) emitter.AddFrame(i, 200 + i);
  EXPECT_EQ(emitter.GetFrameCount(), ParticleEmitter::kMaxFrames);
  for (int i = 0; i < 15; ++i) emitter.AddVisualKey(i / 14.0f, 255, 1, 0);
  EXPECT_EQ(emitter.GetVisualKeyCount(), ParticleEmitter::kMaxVisualKeys);
  emitter.SetOscillation(ParticleEmitter::kAxisX, 0, 20);
  Particle p;
  p.life = 1000;
  p.timeLeft = 500;
  EXPECT_EQ(emitter.OscillationOffset(p), 0);
}

TEST_F(ParticleEngineTest, PoolRefusesBeyondItsLimitAndEmittersGiveTheirsBack) {
  // One emitter asking for more than the whole program's budget gets what is left.
  auto* burst = new ParticleEmitter(0);
  burst->SetEmission(1, 5000, 5000, 0, 1500, false);
  burst->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  engine_->AddEmitter(burst);
  StartAt(0);
  UpdateAt(engine_, 1);
  ParticlePool& pool = ParticlePool::Global();
  EXPECT_EQ(pool.GetBlockCount(), ParticlePool::kMaxBlocks);
  EXPECT_EQ(pool.CountFree(), 0);
  EXPECT_LE(burst->GetLiveCount(), 1000);
  EXPECT_EQ(pool.Allocate(), nullptr);
  // Destroying the engine (with its layer) returns every record.
  layer_.Destroy();
  EXPECT_EQ(pool.CountFree(), ParticlePool::kMaxBlocks * ParticlePool::kBlockSize);
}

TEST(ParticlePoolTest, GrowsByBlocksAndReusesFreedRecords) {
  ParticlePool pool;
  Particle* first = pool.Allocate();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool.GetBlockCount(), 1);
  EXPECT_EQ(pool.CountFree(), ParticlePool::kBlockSize - 1);
  pool.Free(first);
  EXPECT_EQ(pool.Allocate(), first);
  std::vector<Particle*> taken{first};
  for (int i = 1; i < 1000; ++i) taken.push_back(pool.Allocate());
  EXPECT_EQ(pool.GetBlockCount(), ParticlePool::kMaxBlocks);
  EXPECT_EQ(pool.Allocate(), nullptr);
  for (size_t i = 0; i + 1 < taken.size(); ++i) taken[i]->next = taken[i + 1];
  taken.back()->next = nullptr;
  pool.FreeList(taken.front(), taken.back());
  EXPECT_EQ(pool.CountFree(), 1000);
  EXPECT_NE(pool.Allocate(), nullptr);
}

// The clip a caller hands over may live on its stack: the engine keeps its own copy, sets it on
// the owner only while the particles are drawn, and gives the owner its own clip back.
TEST_F(ParticleEngineTest, KeepsItsOwnCopyOfTheClip) {
  ParticleEngine* clipped = nullptr;
  {
    const Rect clip{0, 0, 10, 10};
    clipped = Add(new ParticleEngine(0, &clip), 12);
  }
  auto* emitter = new ParticleEmitter(0);
  emitter->SetEmission(20, 1000, 1000, 0, 1, false);
  emitter->SetEmitNormal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  emitter->SetVisualStatic(255, 255, 1, 1, 0, 0);
  clipped->AddEmitter(emitter);
  SetTime(0);
  clipped->SetRunning(true, false);
  UpdateAt(clipped, 10);
  const Rect own{1, 2, 3, 4};
  layer_.SetClipRect(&own);
  clipped->Draw();
  ASSERT_NE(layer_.GetClipRect(), nullptr);
  EXPECT_EQ(layer_.GetClipRect()->right, 3);
  layer_.SetClipRect(nullptr);
  clipped->Draw();
  EXPECT_EQ(layer_.GetClipRect(), nullptr);
}

}  // namespace
