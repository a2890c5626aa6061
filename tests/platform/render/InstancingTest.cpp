/*
 * Checks that instancing changes the number of draw calls and not the picture. Each test builds
 * many copies of one mesh, draws them with the Lit shader, then draws them again with a copy of
 * that shader whose instancing is off, and compares the two captures. The frame statistics
 * describe the latest frame only, so they are read before the next draw. Where no offscreen
 * surface can be opened, the tests skip.
 */
#include <vector>

#include "OffscreenFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rw::test {

namespace {

// `shader`'s copy that the backend draws one copy at a time.
std::shared_ptr<Material> DrawnAlone(const char* shader) {
  // The flag is cleared on a copy, since changing the shader that Find returns would turn
  // instancing off for its other users as well.
  auto s = std::make_shared<Shader>(*Shader::Find(shader));
  s->instancing = false;
  return std::make_shared<Material>(s);
}

// A ribbon of `bones` segments along x, each end row following its own bone.
std::shared_ptr<Mesh> Ribbon(int bones) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<BoneWeight> w;
  std::vector<int> t;
  std::vector<Matrix4x4> bind;
  // Row i adds vertices 2i and 2i + 1, both tied to bone i. With 32 bones that gives 64 vertices
  // and 31 segments of two triangles.
  for (int i = 0; i < bones; ++i) {
    const float x = static_cast<float>(i) * 0.2f;
    v.push_back({x, -0.3f, 0});
    v.push_back({x, 0.3f, 0});
    BoneWeight bw;
    bw.boneIndex[0] = i;
    w.push_back(bw);
    w.push_back(bw);
    // Undoes the bone's rest position: a vertex at x moves to 0, and a bone standing at x brings
    // it back, so an unbent ribbon keeps its shape.
    bind.push_back(Matrix4x4::TRS({-x, 0, 0}, Quaternion::identity(), {1, 1, 1}));
    if (i > 0) {
      // First vertex of the row before. For i = 1 it is 0, giving triangles 0, 1, 3 and 0, 3, 2.
      const int a = 2 * i - 2;
      t.insert(t.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  mesh->SetVertices(v);
  mesh->SetTriangles(t);
  mesh->SetBoneWeights(w);
  mesh->SetBindposes(bind);
  return mesh;
}

// Counts pixels whose red, green or blue differ at all, with no tolerance. Alpha is ignored, and
// the count stops at the end of the shorter image.
int Differing(const ImagePixels& a, const ImagePixels& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
  return n;
}

// Pixels not left at the black background.
int Shown(const ImagePixels& img) {
  int n = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) n += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2] > 0;
  return n;
}

class Instancing : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip in the base SetUp returns only from that function, and it happens before the world is
    // set up, so this one has to leave as well.
    if (IsSkipped()) return;
    GameObject* cam = world().CreateGameObject("Main Camera");
    cam->transform()->SetPosition({0, 0, -14});
    // Shown() counts whatever is not black, so it relies on this background.
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::black());
    GameObject* light = world().CreateGameObject("light");
    light->transform()->SetRotation(Quaternion::Euler(40, -30, 0));
    light->AddComponent<Light>();
    while (!RenderSystem::Ensure().warmedUp()) Step();
  }
  // The frame drawn with `material` on every renderer.
  ImagePixels DrawnWith(const std::vector<Renderer*>& renderers, const std::shared_ptr<Material>& material) {
    // A single step follows the change of material, so the capture and lastFrame() both describe
    // the frame drawn with it.
    for (Renderer* r : renderers) r->SetSharedMaterial(material);
    Step();
    return Display::Capture();
  }
};

}  // namespace

// 300 cubes of one mesh and material, each turned and scaled its own way, draw in three
// instanced calls (128 copies a call) and give the very pixels of 300 single draws.
TEST_F(Instancing, ManyCopiesDrawInFewCallsAndLookAsIfDrawnOneByOne) {
  std::vector<Renderer*> cubes;
  auto cube = Mesh::Primitive(PrimitiveType::Cube);
  for (int i = 0; i < 300; ++i) {
    GameObject* go = world().CreateGameObject("cube");
    // 20 columns by 15 rows, all at one depth: x runs from -4.3 to 4.25 and y from -6.3 to 6.3.
    go->transform()->SetPosition({static_cast<float>(i % 20) * 0.45f - 4.3f, static_cast<float>(i / 20) * 0.9f - 6.3f, 0});
    go->transform()->SetRotation(Quaternion::Euler(static_cast<float>(i * 7), static_cast<float>(i * 13), 0));
    go->transform()->SetLocalScale({0.3f, 0.2f + static_cast<float>(i % 5) * 0.1f, 0.4f});
    go->AddComponent<MeshFilter>()->SetMesh(cube);
    cubes.push_back(go->AddComponent<MeshRenderer>());
  }
  auto lit = std::make_shared<Material>(Shader::Find("Lit"));
  lit->SetColor(Color(0.9f, 0.5f, 0.3f, 1));
  const ImagePixels instanced = DrawnWith(cubes, lit);
  // 300 copies split as 128 + 128 + 44.
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 3);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().triangles, 300 * 12);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().programLinks, 0) << "the warm-up linked the instanced build";

  auto alone = DrawnAlone("Lit");
  alone->SetColor(Color(0.9f, 0.5f, 0.3f, 1));
  const ImagePixels single = DrawnWith(cubes, alone);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 300);
  // Two empty frames would also be equal, so this makes sure that there is something to compare.
  EXPECT_GT(Shown(single), 50000) << "the cubes show";
  EXPECT_EQ(Differing(instanced, single), 0);
}

// Skinned copies of one mesh each bend by their own bones: 20 ribbons of 32 bones draw
// in three calls (8 copies a call) and look as they do drawn one by one.
TEST_F(Instancing, SkinnedCopiesBendByTheirOwnBones) {
  const int kBones = SkinnedMeshRenderer::kMaxBones;
  auto mesh = Ribbon(kBones);
  std::vector<Renderer*> ribbons;
  for (int r = 0; r < 20; ++r) {
    GameObject* root = world().CreateGameObject("ribbon");
    root->transform()->SetPosition({-3.2f, static_cast<float>(r) * 0.6f - 6, 0});
    std::vector<Transform*> bones;
    for (int i = 0; i < kBones; ++i) {
      GameObject* b = world().CreateGameObject("bone");
      b->transform()->SetParent(root->transform(), false);
      const float x = static_cast<float>(i) * 0.2f;
      // The wave gets shorter with each ribbon, so a copy drawn with another's bones would show up
      // as differing pixels. Along x the bones stand at their rest positions, and only y bends.
      b->transform()->SetLocalPosition({x, std::sin(x * static_cast<float>(r + 1) * 0.4f) * 0.3f, 0});
      bones.push_back(b->transform());
    }
    auto* skinned = root->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones(bones);
    ribbons.push_back(skinned);
  }
  const ImagePixels instanced = DrawnWith(ribbons, std::make_shared<Material>(Shader::Find("Lit")));
  // 20 copies split as 8 + 8 + 4.
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 3);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().programLinks, 0) << "the warm-up linked the skinned instanced build";
  const ImagePixels single = DrawnWith(ribbons, DrawnAlone("Lit"));
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 20);
  EXPECT_EQ(Differing(instanced, single), 0);
  EXPECT_GT(Shown(single), 100000) << "the ribbons show";
}

}  // namespace rw::test
