#include <array>

#include "OffscreenFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rw::test {

namespace {

// A 2x2 quad in the x/y plane: its left edge follows bone 0, its right edge bone 1.
struct Strip {
  GameObject* root;
  Transform* left;
  Transform* right;
  SkinnedMeshRenderer* renderer;
  std::shared_ptr<Mesh> mesh;
};

Strip MakeStrip(World& w, std::shared_ptr<Material> mat) {
  Strip s;
  s.root = w.CreateGameObject("strip");
  auto bone = [&](const char* name, float x) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetParent(s.root->transform(), false);
    go->transform()->SetLocalPosition({x, 0, 0});
    return go->transform();
  };
  s.left = bone("left", -1);
  s.right = bone("right", 1);
  s.mesh = std::make_shared<Mesh>();
  s.mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  s.mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  std::vector<BoneWeight> w4(4);
  for (int i : {2, 3}) w4[i].boneIndex[0] = 1;
  s.mesh->SetBoneWeights(w4);
  s.mesh->SetBindposes({s.left->worldToLocalMatrix(), s.right->worldToLocalMatrix()});
  s.renderer = s.root->AddComponent<SkinnedMeshRenderer>();
  s.renderer->SetSharedMesh(s.mesh);
  s.renderer->SetBones({s.left, s.right});
  s.renderer->SetSharedMaterial(std::move(mat));
  return s;
}

std::shared_ptr<Material> Red() {
  auto m = std::make_shared<Material>(Shader::Find("Unlit"));
  m->SetColor(Color::red());
  return m;
}

void ExpectNear(Vector3 a, Vector3 b, const char* what = "") {
  EXPECT_LT((a - b).magnitude(), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

bool IsRed(std::array<int, 4> px) { return px[0] > 240 && px[1] < 20 && px[2] < 20; }

}  // namespace

using SkinnedMesh = test::TestWorld;

// The CPU skinning: weights move vertices with their bones, a blend goes part of the way.
TEST_F(SkinnedMesh, VerticesFollowTheirBonesByWeight) {
  Strip s = MakeStrip(world(), Red());
  std::vector<BoneWeight> w = s.mesh->boneWeights();
  w[0] = {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};  // the bottom-left corner, half on each bone
  s.mesh->SetBoneWeights(w);
  s.root->transform()->SetPosition({0, 5, 0});
  s.right->SetLocalPosition({3, 0, 0});  // two units further right
  auto v = s.renderer->BakeVertices();
  ASSERT_EQ(v.size(), 4u);
  ExpectNear(v[1], Vector3(-1, 6, 0), "left bone did not move");
  ExpectNear(v[2], Vector3(3, 6, 0), "right bone moved 2");
  ExpectNear(v[3], Vector3(3, 4, 0));
  ExpectNear(v[0], Vector3(0, 4, 0), "a 50/50 vertex moves half way");
  s.right->SetLocalRotation(Quaternion::Euler(0, 0, 90));  // turns about the right bone
  v = s.renderer->BakeVertices();
  EXPECT_NEAR(v[2].x, 2, 1e-5f);
  EXPECT_NEAR(v[2].y, 5, 1e-5f);
}

TEST_F(SkinnedMesh, TooManyBonesIsLoggedOnceAndNotDrawn) {
  Strip s = MakeStrip(world(), Red());
  s.mesh->SetBindposes(std::vector<Matrix4x4>(SkinnedMeshRenderer::kMaxBones + 1));
  GameObject* cam = world().CreateGameObject("cam");
  cam->transform()->SetPosition({0, 0, -5});
  cam->AddComponent<Camera>();
  Step(3);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 0);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
}

using SkinnedMeshOffscreen = OffscreenTest;

// The GPU skinning draws what the CPU skinning computes: moving the right bone stretches
// the quad to the right in one draw call, and the left edge stays.
TEST_F(SkinnedMeshOffscreen, TheGpuBendsTheMeshWithItsBones) {
  GameObject* cam = world().CreateGameObject("Main Camera");
  cam->transform()->SetPosition({0, 0, -5});
  cam->AddComponent<Camera>()->SetBackgroundColor(Color::black());
  Strip s = MakeStrip(world(), Red());
  Step();
  // One unit at 5 units away spans 139 pixels; the quad covers x 225 +- 139.
  ImagePixels img = Display::Capture();
  EXPECT_TRUE(IsRed(PixelAt(img, 225 + 100, 400)));
  EXPECT_FALSE(IsRed(PixelAt(img, 225 + 200, 400)));
  s.right->SetLocalPosition({1.8f, 0, 0});
  Step();
  img = Display::Capture();
  EXPECT_TRUE(IsRed(PixelAt(img, 225 + 200, 400))) << "the right edge went with its bone";
  EXPECT_TRUE(IsRed(PixelAt(img, 225 - 120, 400))) << "the left edge stayed";
  EXPECT_FALSE(IsRed(PixelAt(img, 225 - 160, 400)));
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 1);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().meshUploads, 0) << "bending does not re-upload the mesh";
}

}  // namespace rw::test
