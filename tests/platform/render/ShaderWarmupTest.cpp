#include "platform/render/ShaderWarmup.h"

#include "OffscreenFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rw {
namespace {

using ShaderWarmupTest = test::OffscreenTest;

GameObject* MakeCamera(World& w) {
  GameObject* go = w.CreateGameObject("cam");
  go->transform()->SetPosition({0, 0, -5});
  go->AddComponent<Camera>()->SetBackgroundColor(Color(0, 0, 1, 1));
  return go;
}

void MakeQuad(World& w, std::shared_ptr<Material> mat) {
  GameObject* go = w.CreateGameObject("quad");
  go->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveType::Quad));
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
}

void MakeSkinned(World& w, std::shared_ptr<Material> mat) {
  GameObject* go = w.CreateGameObject("skinned");
  static const auto mesh = [] {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    m->SetTriangles({0, 1, 2});
    m->SetBoneWeights(std::vector<BoneWeight>(3));
    m->SetBindposes({Matrix4x4::identity()});
    return m;
  }();
  auto* r = go->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh);
  r->SetBones({go->transform()});
  r->SetSharedMaterial(std::move(mat));
}

// Once the boot frames have prepared the built-in shaders, a scene drawing each of them
// alone and instanced (the lit ones skinned too) links nothing more, and the warm-up
// itself showed nothing.
TEST_F(ShaderWarmupTest, TheFirstFramesLinkEveryBuiltinShaderSoAFirstDrawLinksNone) {
  MakeCamera(world());
  int warmLinks = 0, frames = 0;
  while (!RenderSystem::Ensure().warmedUp() && frames < 20) {
    Step();
    ++frames;
    warmLinks += RenderSystem::Ensure().lastFrame().programLinks;
    EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 0) << "warm-up draws are not counted";
    EXPECT_EQ(PixelAt(Display::Capture(), 0, 0), (std::array<int, 4>{0, 0, 255, 255})) << "frame " << frames;
  }
  ASSERT_TRUE(RenderSystem::Ensure().warmedUp());
  EXPECT_GT(frames, 1) << "spread over frames, not all in one";
  EXPECT_GT(warmLinks, 0);

  int shaders = 0;
  for (const std::string& name : Shader::BuiltinNames()) {
    if (name == "Debug/Lines") continue;
    const auto material = std::make_shared<Material>(Shader::Find(name));
    MakeQuad(world(), material);
    MakeQuad(world(), std::make_shared<Material>(Shader::Find(name)));
    MakeQuad(world(), material);  // with the first, one instanced draw
    shaders += 2;
  }
  for (const char* lit : {"Lit", "Custom/Reveal"}) {
    const auto material = std::make_shared<Material>(Shader::Find(lit));
    MakeSkinned(world(), material);
    MakeSkinned(world(), material);
    MakeSkinned(world(), std::make_shared<Material>(Shader::Find(lit)));
  }
  Step();
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().programLinks, 0);
  EXPECT_GE(RenderSystem::Ensure().lastFrame().drawCalls, shaders);
}

// A frame already past the warm-up's time prepares nothing, but never two in a row: a
// run of long frames gets through the queue one entry every other frame.
TEST_F(ShaderWarmupTest, AFrameAlreadyLongLeavesItsShareToTheNext) {
  ShaderWarmup warmup;
  warmup.QueueBuiltins();
  const int queued = warmup.pending();
  RenderBackend::Current().BeginFrame(450, 800);
  const auto now = std::chrono::steady_clock::now();
  const auto past = now - std::chrono::milliseconds(1);
  warmup.Step(RenderBackend::Current(), 4, past);
  EXPECT_EQ(warmup.pending(), queued);
  warmup.Step(RenderBackend::Current(), 4, past);
  EXPECT_EQ(warmup.pending(), queued - 1) << "the second long frame in a row prepares one";
  warmup.Step(RenderBackend::Current(), 4, past);
  EXPECT_EQ(warmup.pending(), queued - 1);
  warmup.Step(RenderBackend::Current(), 4, now + std::chrono::hours(1));
  EXPECT_EQ(warmup.pending(), queued - 5);
}

// A shader that does not compile logs its one line when the warm-up meets it, and its
// draws are left out later without a second line, as at a first draw.
TEST_F(ShaderWarmupTest, AShaderThatDoesNotCompileLogsOnceAndIsNotDrawn) {
  MakeCamera(world());
  auto broken = std::make_shared<Shader>(*Shader::Find("Unlit"));
  broken->name = "Broken/Test";
  broken->fragmentSource = "out vec4 o; void main() { o = undefined_name; }";
  auto mat = std::make_shared<Material>(broken);
  ShaderWarmup warmup;
  warmup.Queue(mat, {}, true);
  RenderBackend::Current().BeginFrame(450, 800);
  warmup.Step(RenderBackend::Current(), 1);
  EXPECT_TRUE(warmup.done());
  EXPECT_EQ(log().Count(LogLevel::Error, "Shader 'Broken/Test'"), 1);

  MakeQuad(world(), mat);
  MakeQuad(world(), std::make_shared<Material>(Shader::Find("Unlit")));
  Step(2);
  EXPECT_EQ(log().Count(LogLevel::Error, "Shader 'Broken/Test'"), 1);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 1) << "the good quad still draws";
}

}  // namespace
}  // namespace rw
