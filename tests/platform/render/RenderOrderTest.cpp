#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// Keeps where each copy was placed, in draw order, and how many copies each draw had.
class RecordingBackend : public NullBackend {
 public:
  void Draw(const DrawItem& item) override {
    NullBackend::Draw(item);
    Place(item);
    copies.push_back(1);
  }
  void DrawInstances(const DrawItem* const* items, int count) override {
    NullBackend::DrawInstances(items, count);
    for (int i = 0; i < count; ++i) Place(*items[i]);
    copies.push_back(count);
  }
  std::vector<Vector3> placed;
  std::vector<int> copies;

 private:
  void Place(const DrawItem& item) { placed.push_back({item.model.m[3][0], item.model.m[3][1], item.model.m[3][2]}); }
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
    backend_.copies.clear();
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

// Opaque copies of one mesh and material sort together and go as one draw, near copy
// first, the batches by their nearest copy; a shader that cannot instance draws alone.
TEST_F(RenderOrderTest, OpaqueCopiesOfOneMeshAndMaterialDrawAsOneNearestBatchFirst) {
  auto a = std::make_shared<Material>(Shader::Find("Lit"));
  auto b = std::make_shared<Material>(Shader::Find("Lit"));
  auto alone = std::make_shared<Shader>(*Shader::Find("Lit"));
  alone->instancing = false;
  auto c = std::make_shared<Material>(alone);
  for (float z : {9.0f, 3.0f, 5.0f}) Cube({0, 0, z}, a);
  for (float z : {6.0f, 4.0f}) Cube({0, 0, z}, b);
  for (float z : {7.0f, 2.0f}) Cube({0, 0, z}, c);
  const std::vector<Vector3> want = {{0, 0, 2}, {0, 0, 3}, {0, 0, 5}, {0, 0, 9}, {0, 0, 4}, {0, 0, 6}, {0, 0, 7}};
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(backend_.copies, (std::vector<int>{1, 3, 2, 1}));
  EXPECT_EQ(backend_.stats().triangles, 7 * 12) << "every copy's triangles count";
}

// Transparent items keep their far-first order: copies share a draw only where they
// already follow each other.
TEST_F(RenderOrderTest, TransparentCopiesShareADrawOnlyWhereTheyFollowEachOther) {
  auto glass = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  auto tint = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  Cube({0, 0, 9}, glass);
  Cube({0, 0, 11}, tint);
  Cube({0, 0, 10}, glass);
  Cube({0, 0, 12}, glass);
  const std::vector<Vector3> want = {{0, 0, 12}, {0, 0, 11}, {0, 0, 10}, {0, 0, 9}};
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(backend_.copies, (std::vector<int>{1, 1, 2}));
}

TEST(SharesDraw, OnlyWhatDiffersByItsMatricesSharesADraw) {
  auto mesh = Mesh::Primitive(PrimitiveType::Cube);
  auto other = Mesh::Primitive(PrimitiveType::Sphere);
  auto mat = std::make_shared<Material>(Shader::Find("Lit"));
  auto otherMat = std::make_shared<Material>(Shader::Find("Lit"));
  auto alone = std::make_shared<Shader>(*Shader::Find("Lit"));
  alone->instancing = false;
  auto aloneMat = std::make_shared<Material>(alone);
  const Matrix4x4 bones[3];
  DrawItem base;
  base.mesh = mesh.get();
  base.material = mat.get();
  base.bones = bones;
  base.boneCount = 2;
  struct Case {
    const char* what;
    std::function<void(DrawItem&)> change;
    bool shares;
  };
  const Case cases[] = {
      {"another model matrix and bones",
       [&](DrawItem& d) {
         d.model = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {2, 2, 2});
         d.bones = bones + 1;
       },
       true},
      {"another mesh", [&](DrawItem& d) { d.mesh = other.get(); }, false},
      {"another material", [&](DrawItem& d) { d.material = otherMat.get(); }, false},
      {"a shader that cannot instance", [&](DrawItem& d) { d.material = aloneMat.get(); }, false},
      {"another first index", [](DrawItem& d) { d.firstIndex = 6; }, false},
      {"another index count", [](DrawItem& d) { d.indexCount = 6; }, false},
      {"lines", [](DrawItem& d) { d.topology = Topology::Lines; }, false},
      {"no depth test", [](DrawItem& d) { d.depthTest = false; }, false},
      {"another bone count", [](DrawItem& d) { d.boneCount = 3; }, false},
      {"not skinned",
       [](DrawItem& d) {
         d.bones = nullptr;
         d.boneCount = 0;
       },
       false},
  };
  for (const Case& c : cases) {
    DrawItem d = base;
    c.change(d);
    EXPECT_EQ(SharesDraw(base, d), c.shares) << c.what;
    EXPECT_EQ(SharesDraw(d, base), c.shares) << c.what;
  }
  EXPECT_FALSE(SharesDraw(DrawItem{}, DrawItem{})) << "no material";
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
