/*
 * Steps particle systems through time and checks how many particles live and which state is
 * reported. The first test drives one by hand with Play(), Simulate() and Stop(), where each count
 * builds on the steps before it; the second lets the world's frames start it.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "support/TestWorld.h"

namespace rw::test {

using ParticleSystemTest = TestWorld;

TEST_F(ParticleSystemTest, BurstsRateAndLifetimeDecideWhatIsAlive) {
  GameObject* go = world().CreateGameObject("Effects_Flash");
  auto* ps = go->AddComponent<ParticleSystem>();
  EXPECT_TRUE(go->GetComponent<ParticleSystemRenderer>()) << "a renderer comes with it";
  ps->SetDuration(1);
  ps->SetLoop(false);
  ps->SetStartLifetime(0.5f);
  ps->SetRateOverTime(10);
  ps->bursts().push_back({0, 30});
  ps->Play();
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 31) << "the burst and one tenth of a second at 10 per second";
  ps->Simulate(0.45f);
  // After 0.55 s the rate has earned 5.5 particles, of which 5 are out; the half is carried over.
  EXPECT_EQ(ps->particleCount(), 35) << "none has lived 0.5 s yet; 4.5 more were due";
  ps->Simulate(0.5f);  // the 1 s cycle ends: no more emission after this step
  // The cycle has 0.45 s left, worth 4.5 particles. With the half carried over that makes 5.
  EXPECT_EQ(ps->particleCount(), 5) << "the older ones died; the last 0.45 s emitted 5";
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  ps->Simulate(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->SetLoop(true);
  ps->Play();
  ps->Simulate(0.05f);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  int left = ps->particleCount();
  EXPECT_GT(left, 0);
  // 0.1 s is well below the 0.5 s lifetime, so no particle can die and hide a new one in the
  // count.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), left) << "stopping keeps live particles, emits no more";
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsInTheFirstFrameAndColourFadesOverLife) {
  GameObject* go = world().CreateGameObject("Effects_sawdust");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->SetStartLifetime(1);
  ps->SetStartColor(Color::white());
  Step(1, 0.5f);  // Start then Update: half a life at most
  // Without this the loop below would pass on an empty list.
  ASSERT_GT(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  for (const Particle& p : ps->particles()) EXPECT_EQ(p.color, Color::white()) << "no colour over life by default";
}

}  // namespace rw::test
