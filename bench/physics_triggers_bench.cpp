// Trigger detection and ray casts with a level's worth of trigger objects: 700 pick-ups
// and fans spread along a 350-unit runway, and the star walking it with a kinematic body.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace rw;

// Its count is published as the "enters" counter, which shows that the timed passes really
// delivered trigger callbacks.
struct Counter : Behaviour {
  int enters = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
};

struct Level {
  std::unique_ptr<World> world = std::make_unique<World>();
  GameObject* star = nullptr;
  Counter* counter = nullptr;

  // Random is seeded with a fixed value before any position is drawn, so every run and both step
  // benchmarks get the same layout.
  explicit Level(int triggers) {
    Log::SetConsoleEnabled(false);
    Random::InitState(7);
    auto* ground = world->CreateGameObject("ground");
    ground->SetLayer(LayerMask::NameToLayer("Ground"));
    // The box is 1 high and centred at y -0.5, so its top lies at y 0. Its 360 length around z 175
    // covers -5 to 355, 5 units beyond the triggers at each end.
    ground->transform()->SetPosition({0, -0.5f, 175});
    ground->AddComponent<BoxCollider>()->size = {12, 1, 360};
    for (int i = 0; i < triggers; ++i) {
      auto* go = world->CreateGameObject("t");
      go->transform()->SetPosition({Random::Range(-5.0f, 5.0f), 0.5f, Random::Range(0.0f, 350.0f)});
      Collider* c;
      // Odd indices become boxes and even ones spheres, so 700 triggers give 350 of each shape.
      if (i % 2) {
        c = go->AddComponent<BoxCollider>();
      } else {
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = 1.5f;
        c = s;
      }
      c->isTrigger = true;
    }
    star = world->CreateGameObject("star");
    star->AddComponent<Rigidbody>()->isKinematic = true;
    star->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    counter = star->AddComponent<Counter>();
    // One frame runs here so that first-frame work stays out of the timed loops.
    world->Frame(0.02f);
  }
  ~Level() { world.reset(); }
};

void BM_TriggerStep700(benchmark::State& state) {
  Level level(700);
  auto& physics = PhysicsSystem::Current();
  float z = 0;
  for (auto _ : state) {
    // The star moves 0.1 per pass and returns to 0 on the pass after z exceeds 350, about 3,500
    // passes per lap, so a long run meets the same triggers again.
    z = z > 350 ? 0 : z + 0.1f;
    level.star->transform()->SetPosition({0, 0, z});
    physics.DetectTriggers();
  }
  state.counters["colliders"] = physics.colliderCount();
  // This is a running total, so it grows with the iteration count and is not a per-pass figure.
  state.counters["enters"] = level.counter->enters;
}
BENCHMARK(BM_TriggerStep700)->Unit(benchmark::kMicrosecond);

// A whole frame with one fixed step: the behaviour passes over the colliders included.
void BM_Frame700Triggers(benchmark::State& state) {
  Level level(700);
  float z = 0;
  for (auto _ : state) {
    z = z > 350 ? 0 : z + 0.1f;
    level.star->transform()->SetPosition({0, 0, z});
    level.world->Frame(0.02f);
  }
}
BENCHMARK(BM_Frame700Triggers)->Unit(benchmark::kMicrosecond);

void BM_DownRaycast700(benchmark::State& state) {
  Level level(700);
  RaycastHit hit;
  int hits = 0;
  // From y 10 the ray meets the ground's top after 10 of its 100 units. The triggers are never put
  // on the Ground layer, so the mask keeps them out of the result.
  for (auto _ : state) hits += Physics::Raycast({1, 10, 100}, Vector3::down(), hit, 100, LayerMask::GetMask("Ground"));
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_DownRaycast700)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
