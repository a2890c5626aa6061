#include "platform/render/StaticBatch.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

class MeshRecorder : public NullBackend {
 public:
  void Draw(const DrawItem& item) override {
    NullBackend::Draw(item);
    drawn.push_back(item);
  }
  void DrawInstances(const DrawItem* const* items, int count) override {
    NullBackend::DrawInstances(items, count);
    for (int i = 0; i < count; ++i) drawn.push_back(*items[i]);
  }
  std::vector<DrawItem> drawn;
};

int Triangles(const Mesh& m) { return static_cast<int>(m.triangles().size()) / 3; }

class StaticBatchTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
    RenderBackend::SetCurrent(&backend_);
    world().CreateGameObject("Camera")->AddComponent<Camera>();  // at the origin, looking along +z
    root_ = world().CreateGameObject("Props");
  }
  void TearDown() override {
    RenderBackend::SetCurrent(nullptr);
    TestWorld::TearDown();
  }
  GameObject* Prop(const char* shape, Vector3 at, const std::shared_ptr<Material>& mat, Vector3 scale = {1, 1, 1},
                   GameObject* parent = nullptr) {
    GameObject* go = world().CreateGameObject(shape);
    go->transform()->SetParent((parent ? parent : root_)->transform(), false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->primitive = shape;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
  }
  std::vector<DrawItem> Frame() {
    backend_.drawn.clear();
    Step();
    return backend_.drawn;
  }
  MeshRecorder backend_;
  GameObject* root_ = nullptr;
  std::shared_ptr<Material> gold_ = std::make_shared<Material>(Shader::Find("Lit"));
  std::shared_ptr<Material> hedge_ = std::make_shared<Material>(Shader::Find("Lit"));
};

TEST_F(StaticBatchTest, PropsDrawAsOneMeshPerMaterialAndCellWithTheirTrianglesInPlace) {
  auto glass = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  Prop("Cube", {0, 0, 3}, gold_);
  Prop("Cube", {1, 0, 4}, gold_, {2, 1, 1});
  Prop("Cube", {-1, 0, 4}, hedge_);
  Prop("Cube", {0, 0, 3 + StaticBatch::kCellSize}, gold_);  // the next cell ahead
  Prop("Cube", {0, 1, 5}, glass);                           // transparent: sorted on its own
  Prop("Cube", {0, -1, 5}, gold_)->GetComponent<MeshRenderer>()->SetEnabled(false);  // hidden stays hidden
  auto* batch = root_->AddComponent<StaticBatch>();
  const std::vector<DrawItem> drawn = Frame();

  EXPECT_EQ(batch->mergedRenderers(), 4);
  EXPECT_EQ(batch->batches(), 3);
  ASSERT_EQ(drawn.size(), 4u);  // gold near, hedge, gold in the next cell, glass
  int goldTriangles = 0;
  for (const DrawItem& d : drawn)
    if (d.material == gold_.get()) goldTriangles += Triangles(*d.mesh);
  EXPECT_EQ(goldTriangles, 3 * 12);
  EXPECT_EQ(drawn.back().material, glass.get());

  // The stretched cube's right face lies at x = 1 + 2 * 0.5 in the merged mesh, drawn unmoved.
  const DrawItem* near = nullptr;
  for (const DrawItem& d : drawn)
    if (d.material == gold_.get() && d.mesh->bounds().min().z < 5) near = &d;
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->model.m[3][0], 0);
  EXPECT_FLOAT_EQ(near->mesh->bounds().max().x, 2);
  EXPECT_FLOAT_EQ(near->mesh->bounds().min().z, 2.5f);
}

// A big level's props are merged a share a frame, whole groups at a time; until a group
// is merged its props draw on their own, so every frame shows every prop exactly once.
TEST_F(StaticBatchTest, ABigSetIsMergedOverSeveralFramesAndEveryFrameDrawsEachPropOnce) {
  const Vector3 corners[] = {{0.5f, 0, 16.5f}, {-4, 0, 16.5f}, {0.5f, 0, 24.5f}};  // three cells in view
  const int perGroup = static_cast<int>(StaticBatch::kVerticesPerFrame * 3 / 5 / 24);  // 24 vertices a cube
  for (const Vector3& c : corners)
    for (int i = 0; i < perGroup; ++i)
      Prop("Cube", c + Vector3((i % 12) * 0.28f, 0, static_cast<float>(i / 12) * 0.15f), gold_, {0.1f, 0.1f, 0.1f});
  auto* batch = root_->AddComponent<StaticBatch>();
  const int triangles = 3 * perGroup * 12;
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    const std::vector<DrawItem> drawn = Frame();
    int seen = 0;
    for (const DrawItem& d : drawn) seen += Triangles(*d.mesh);
    EXPECT_EQ(seen, triangles);
    EXPECT_EQ(batch->batches(), frame);
    EXPECT_EQ(static_cast<int>(drawn.size()), frame + (3 - frame) * perGroup);
    EXPECT_EQ(batch->merging(), frame < 3);
  }
  EXPECT_EQ(batch->mergedRenderers(), 3 * perGroup);
}

TEST_F(StaticBatchTest, MirroredPropsKeepTheirFacesOutward) {
  Prop("Cube", {0, 0, 3}, gold_, {-1, 1, 1});
  root_->AddComponent<StaticBatch>();
  const std::vector<DrawItem> drawn = Frame();
  ASSERT_EQ(drawn.size(), 1u);
  const Mesh& m = *drawn[0].mesh;
  for (size_t i = 0; i + 2 < m.triangles().size(); i += 3) {
    const Vector3 a = m.vertices()[m.triangles()[i]], b = m.vertices()[m.triangles()[i + 1]],
                  c = m.vertices()[m.triangles()[i + 2]];
    // Clockwise fronts in a left-handed world: (b - a) x (c - a) points out of the cube.
    const Vector3 face = Vector3::Cross(b - a, c - a);
    EXPECT_GT(Vector3::Dot(face, (a + b + c) / 3 - Vector3{0, 0, 3}), 0) << "triangle " << i / 3;
    EXPECT_GT(Vector3::Dot(face, m.normals()[m.triangles()[i]]), 0) << "triangle " << i / 3;
  }
}

TEST_F(StaticBatchTest, RoundShapesDropDetailOnlyWhereTheyCoverFewPixels) {
  auto tris = [](PrimitiveType t, MeshDetail d) { return Triangles(*Mesh::Primitive(t, d)); };
  const int full = tris(PrimitiveType::Sphere, MeshDetail::Full);
  const int coarse = tris(PrimitiveType::Sphere, MeshDetail::Coarse);
  const int far = tris(PrimitiveType::Sphere, MeshDetail::Far);
  ASSERT_LT(coarse, full / 3);
  ASSERT_LT(far, coarse / 3);
  const int fullPole = tris(PrimitiveType::Cylinder, MeshDetail::Full);
  const int coarsePole = tris(PrimitiveType::Cylinder, MeshDetail::Coarse);
  const int farPole = tris(PrimitiveType::Cylinder, MeshDetail::Far);
  // At 450x800 and 60 degrees a unit sphere is about 28 pixels across at 25 units and 9 at
  // 77. A pole's detail is its width, not its height: 0.12 wide, it is 28 pixels across
  // at 3 units and 9 at 9, though at 10 its 1-unit height still covers 70.
  const Vector3 pole{0.12f, 0.5f, 0.12f};
  struct Case {
    const char* shape;
    Vector3 scale;
    float z;
    bool batched;
    int want;
  };
  const Case cases[] = {
      {"Sphere", {1, 1, 1}, 5, false, full},      {"Sphere", {1, 1, 1}, 60, false, coarse},
      {"Sphere", {1, 1, 1}, 200, false, far},     {"Sphere", {1, 1, 1}, 5, true, full},
      {"Sphere", {1, 1, 1}, 60, true, coarse},    {"Sphere", {1, 1, 1}, 200, true, far},
      {"Cylinder", pole, 2, false, fullPole},     {"Cylinder", pole, 5, false, coarsePole},
      {"Cylinder", pole, 12, false, farPole},     {"Cylinder", pole, 2, true, fullPole},
      {"Cylinder", pole, 5, true, coarsePole},    {"Cylinder", pole, 12, true, farPole},
  };
  for (const Case& c : cases) {
    GameObject* parent = world().CreateGameObject("parent");
    Prop(c.shape, {0, 0, c.z}, gold_, c.scale, parent);
    if (c.batched) parent->AddComponent<StaticBatch>();
    const std::vector<DrawItem> drawn = Frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(Triangles(*drawn[0].mesh), c.want) << c.shape << " at z " << c.z << (c.batched ? ", batched" : "");
    world().DestroyNow(parent);
    Step();
  }
}

TEST_F(StaticBatchTest, AShapeCopiedForEditingKeepsItsDetail) {
  GameObject* go = Prop("Sphere", {0, 0, 60}, gold_);
  go->GetComponent<MeshFilter>()->mesh();  // a copy of its own
  const std::vector<DrawItem> drawn = Frame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(Triangles(*drawn[0].mesh), Triangles(*Mesh::Primitive(PrimitiveType::Sphere)));
}

}  // namespace

}  // namespace rw::test
