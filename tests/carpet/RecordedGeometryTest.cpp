// The slab's outlines, meshes and colliders after a fixed sequence of cuts, and the roll's
// meshes through winding, cutting and unrolling, compared with fingerprints recorded from
// the straightforward builders. Buffer reuse and skipped work must not change one bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "carpet/BlockSimplification.h"
#include "carpet/DynamicRollVerticles.h"
#include "carpet/DynamicRollVerticlesRender.h"
#include "carpet/NewDestructibleTerrain.h"
#include "carpet/PlayerRuntimeCircleClipper.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// FNV-1a over raw bytes.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Values(const std::vector<T>& v) {
    const uint64_t n = v.size();
    Bytes(&n, sizeof n);
    if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
  }
};

void AddMesh(Fingerprint& f, const Mesh& m) {
  f.Values(m.vertices());
  f.Values(m.normals());
  f.Values(m.uv());
  f.Values(m.triangles());
}

class RecordedGeometry : public rw::test::TestWorld {
 protected:
  void TearDown() override {
    BlockSimplification::epsilon = 0;
    TestWorld::TearDown();
  }
};

// Outlines alone (exact integers) and everything built from them.
void AddSlab(Fingerprint& outlines, Fingerprint& built, NewDestructibleTerrain* slab) {
  for (auto& ref : slab->blocks) {
    DestructibleBlock* b = ref.get();
    const uint64_t rings = b->polygons.size();
    outlines.Bytes(&rings, sizeof rings);
    for (const ClipperLib::Path& p : b->polygons) outlines.Values(p);
    AddMesh(built, *b->mesh);
    for (auto& c : b->colliders) built.Values(c->points);
  }
}

}  // namespace

TEST_F(RecordedGeometry, CutSequenceBuildsTheRecordedSlab) {
  Fingerprint outlines, built;
  int splits = 0, holes = 0;
  for (float epsilonPercent : {0.0f, 2.0f}) {
    GameObject* go = world().CreateGameObject("Petals");
    go->SetActive(false);
    auto* slab = go->AddComponent<NewDestructibleTerrain>();
    slab->blockSize = 1;
    slab->resolutionX = 8;
    slab->resolutionY = 6;
    slab->simplifyEpsilonPercent = epsilonPercent;
    slab->depth = 0.5f;
    go->SetActive(true);
    GameObject* cgo = world().CreateGameObject("Clipper");
    auto* clipper = cgo->AddComponent<PlayerRuntimeCircleClipper>();

    // A wandering trail of capsules with a circle now and then, crossing block borders,
    // re-cutting earlier cuts and leaving holes inside blocks. Positions come straight
    // from the engine's raw output so every standard library gives the same sequence.
    std::mt19937 rng(7);
    auto unit = [&] { return static_cast<float>(rng() % 10000) / 10000.0f; };
    Vector2 at(0.5f, 0.5f);
    for (int i = 0; i < 60; ++i) {
      clipper->radius = 0.12f + 0.3f * unit();
      const float dx = (unit() - 0.45f) * 1.4f;  // drawn one at a time: argument order is unspecified
      const float dy = (unit() - 0.45f) * 1.1f;
      Vector2 next(at.x + dx, at.y + dy);
      next.x = std::clamp(next.x, -0.5f, 8.5f);
      next.y = std::clamp(next.y, -0.5f, 6.5f);
      if (i % 7 == 3) {
        clipper->touchPhase = 0;
        clipper->currentTouchPoint = next;
        clipper->BuildVertices(next);
      } else {
        clipper->touchPhase = 1;
        clipper->previousTouchPoint = at;
        clipper->currentTouchPoint = next;
        clipper->BuildVertices(at, next);
      }
      slab->ExecuteClip(clipper);
      at = next;
      AddSlab(outlines, built, slab);
      for (auto& b : slab->blocks) {
        int outer = 0;
        for (const ClipperLib::Path& p : b->polygons) (ClipperLib::Area(p) > 0 ? outer : holes) += 1;
        if (outer > 1) ++splits;
      }
    }
  }
  // The trail split blocks and left holes inside some, so every path of the rebuild ran.
  EXPECT_GT(splits, 0);
  EXPECT_GT(holes, 0);
  EXPECT_EQ(outlines.h, 9517866088632870393ull) << "outlines";
  EXPECT_EQ(built.h, 12063357893994834260ull) << "meshes and colliders";
}

TEST_F(RecordedGeometry, RollMeshesThroughWindingCuttingAndUnrolling) {
  GameObject* go = world().CreateGameObject("CarpetRoll");
  auto* render = go->AddComponent<DynamicRollVerticlesRender>();
  auto* roll = go->AddComponent<DynamicRollVerticles>();
  roll->Render = render;
  roll->SetUp();
  Fingerprint f;
  auto frame = [&](float dt) {
    Step(1, dt);
    AddMesh(f, *render->mesh);
    AddMesh(f, *render->sideMesh);
    f.Values(render->Verlists);
    f.Values(render->TriInts);
    f.Values(render->SideVers);
    f.Values(render->SideTris);
  };
  roll->rotateSpeed = 900;
  while (roll->boneList.size() < 40) frame(0.02f);
  roll->SetCut(true);
  for (int i = 0; i < 20; ++i) frame(0.02f);
  roll->SetCut(false);
  while (roll->boneList.size() < 30) frame(0.02f);
  roll->SetPause(true);
  roll->IsExpand = true;
  for (int i = 0; i < 2000 && roll->expandIndex >= 0; ++i) frame(0.05f);
  EXPECT_EQ(roll->boneList.size(), 30u);
  EXPECT_EQ(roll->expandIndex, -1);
  EXPECT_EQ(f.h, 11882536042893119731ull);
}
