#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// Keeps where each draw was placed, in draw order.
class RecordingBackend : public NullBackend {
 public:
  void Draw(const DrawItem& item) override {
    NullBackend::Draw(item);
    placed.push_back({item.model.m[3][0], item.model.m[3][1], item.model.m[3][2]});
  }
  std::vector<Vector3> placed;
};

class RenderOrderTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
    RenderBackend::SetCurrent(&backend_);
    world().CreateGameObject("Camera")->AddComponent<Camera>();  // at the origin, looking along +z
  }
  void TearDown() override {
    RenderBackend::SetCurrent(nullptr);
    TestWorld::TearDown();
  }
  GameObject* Cube(Vector3 at, const std::shared_ptr<Material>& mat, int sortingOrder = 0, Transform* parent = nullptr) {
    GameObject* go = world().CreateGameObject("cube");
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->primitive = "Cube";
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    r->SetSortingOrder(sortingOrder);
    return go;
  }
  std::vector<Vector3> Frame() {
    backend_.placed.clear();
    Step();
    return backend_.placed;
  }
  RecordingBackend backend_;
};

TEST_F(RenderOrderTest, OnlyWhatTheCameraCanSeeIsDrawn) {
  auto lit = std::make_shared<Material>(Shader::Find("Lit"));
  Cube({0, 0, 5}, lit);       // ahead
  Cube({0, 0, -5}, lit);      // behind
  Cube({40, 0, 5}, lit);      // far off to the right
  Cube({0, 0, 0.2f}, lit);    // nearer than the near plane, but it reaches past it
  Cube({0, 0, 2000}, lit);    // beyond the far plane
  Cube({1.1f, 0, 2}, lit);    // its centre is off screen, its far corner is not
  std::vector<Vector3> drawn = Frame();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].z, 0.2f);
  EXPECT_EQ(drawn[1].z, 2);
  EXPECT_EQ(drawn[2].z, 5);
}

TEST_F(RenderOrderTest, OpaqueNearFirstThenTransparentBySortingOrderAndFarFirst) {
  auto lit = std::make_shared<Material>(Shader::Find("Lit"));
  auto glass = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  Cube({0, 0, 9}, glass);
  Cube({0, 0, 4}, glass, -1);
  Cube({0, 0, 8}, lit);
  Cube({0, 0, 3}, lit);
  Cube({0, 0, 12}, glass);
  Cube({0.5f, 0, 3}, lit);  // as far as the other at 3 along the view: collection order
  std::vector<Vector3> drawn = Frame();
  const std::vector<Vector3> want = {{0, 0, 3}, {0.5f, 0, 3}, {0, 0, 8}, {0, 0, 4}, {0, 0, 12}, {0, 0, 9}};
  EXPECT_EQ(drawn, want);
}

TEST_F(RenderOrderTest, AGroupOutOfViewIsPassedOverWholeAndWhatIsInViewDrawsInTheUsualOrder) {
  auto lit = std::make_shared<Material>(Shader::Find("Lit"));
  auto group = [&](Vector3 at) {
    GameObject* g = world().CreateGameObject("group");
    g->transform()->SetPosition(at);
    g->AddComponent<RenderGroup>();
    return g->transform();
  };
  Transform* behind = group({0, 0, -6});
  Cube({0, 0, -6}, lit, 0, behind);
  Cube({0.5f, 0, -5}, lit, 0, behind);
  // The group's box grows to hold its renderers: a cube far from its root still counts.
  Transform* reaching = group({0, 0, -30});
  Cube({0, 0, 6}, lit, 0, reaching);
  Cube({0, 0, 3}, lit);  // in no group
  Transform* ahead = group({0, 0, 4});
  Cube({0.5f, 0, 3}, lit, 0, ahead);  // ties with the ungrouped cube at 3: creation order
  Cube({0, 0, 9}, lit, 0, ahead);
  const std::vector<Vector3> want = {{0, 0, 3}, {0.5f, 0, 3}, {0, 0, 6}, {0, 0, 9}};
  EXPECT_EQ(Frame(), want);
  // Turned into view, the group behind draws from the next frame on; disabled, it does not.
  behind->SetPosition({0, 0, 16});
  EXPECT_EQ(Frame().size(), 6u);
  behind->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->SetEnabled(false);
  ahead->gameObject()->SetActive(false);
  EXPECT_EQ(Frame().size(), 3u);
}

}  // namespace

}  // namespace rw::test
