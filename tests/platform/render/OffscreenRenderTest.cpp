#include <array>

#include "OffscreenFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Debug.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace rw::test {

namespace {

Camera* MakeCamera(World& w, Vector3 pos, Color background) {
  GameObject* go = w.CreateGameObject("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition(pos);
  auto* cam = go->AddComponent<Camera>();
  cam->SetBackgroundColor(background);
  return cam;
}

GameObject* MakeShape(World& w, PrimitiveType type, Vector3 pos, std::shared_ptr<Material> mat) {
  GameObject* go = w.CreateGameObject("shape");
  go->transform()->SetPosition(pos);
  go->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(type));
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
  return go;
}

// The colour's alpha matters only with a blending shader, so a caller that wants transparency has
// to pass its name as well.
std::shared_ptr<Material> Unlit(Color c, const char* shader = "Unlit") {
  auto m = std::make_shared<Material>(Shader::Find(shader));
  m->SetColor(c);
  return m;
}

// Compares red, green and blue, each within tol, to allow for rounding on different drivers. Alpha
// is ignored.
bool Near(std::array<int, 4> px, int r, int g, int b, int tol = 6) {
  return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
}

}  // namespace

using OffscreenRender = OffscreenTest;

TEST_F(OffscreenRender, ClearColourAndARedQuadWhereTheCameraLooks) {
  MakeCamera(world(), {0, 0, -5}, Color(0, 0, 1, 1));
  GameObject* quad = MakeShape(world(), PrimitiveType::Quad, {0, 0, 0}, Unlit(Color::red()));
  quad->transform()->SetLocalScale({2, 2, 1});
  Step();
  ImagePixels img = Display::Capture();
  ASSERT_EQ(img.width, 450);
  EXPECT_TRUE(Near(PixelAt(img, 225, 400), 255, 0, 0)) << "centre shows the quad";
  EXPECT_TRUE(Near(PixelAt(img, 5, 5), 0, 0, 255)) << "corner shows the clear colour";
  // A 2-unit quad 5 units away at 60 degrees fov spans 2 / (2 * 5 * tan 30) of the height.
  int top = 400;
  while (top < 799 && Near(PixelAt(img, 225, top + 1), 255, 0, 0)) ++top;
  // From the centre only the upper half of the quad is walked: 800 * 0.346 / 2 = 139 pixels, give
  // or take 3 for the edge.
  EXPECT_NEAR(top - 400, 800 * 0.5f * 2 / (2 * 5 * std::tan(30 * Mathf::Deg2Rad)), 3);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 1);
}

TEST_F(OffscreenRender, LitCubeFacesTheCameraAndIsShadedPerFace) {
  MakeCamera(world(), {0, 2, -4}, Color::black())->transform()->LookAt(Vector3::zero());
  GameObject* light = world().CreateGameObject("light");
  light->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
  light->AddComponent<Light>();
  GameObject* cube = MakeShape(world(), PrimitiveType::Cube, {0, 0, 0}, std::make_shared<Material>());
  cube->transform()->SetRotation(Quaternion::Euler(0, 35, 0));
  cube->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  Step();
  ImagePixels img = Display::Capture();
  // With the camera above and the cube turned by 35 degrees, these three points fall on the top
  // face and on the two visible side faces.
  auto top = PixelAt(img, 225, 470), left = PixelAt(img, 190, 370), right = PixelAt(img, 265, 370);
  for (auto px : {top, left, right}) EXPECT_GT(px[0] + px[1] + px[2], 60) << "front faces are drawn";
  auto lum = [](std::array<int, 4> p) { return p[0] + p[1] + p[2]; };
  // The two differences are added, so one pair of faces may look alike as long as the other pair
  // clearly differs.
  EXPECT_GT(std::abs(lum(left) - lum(right)) + std::abs(lum(top) - lum(left)), 40) << "faces differ in light";
}

TEST_F(OffscreenRender, TransparentDrawsOverOpaqueAndCamerasStackByDepth) {
  MakeCamera(world(), {0, 0, -5}, Color::black());
  MakeShape(world(), PrimitiveType::Quad, {0, 0, 1}, Unlit(Color::green()))->transform()->SetLocalScale({4, 4, 1});
  MakeShape(world(), PrimitiveType::Quad, {0, 0, 0}, Unlit(Color(1, 0, 0, 0.5f), "Unlit/Transparent"));
  // A second camera drawn later into the lower left quarter, depth cleared only.
  GameObject* second = world().CreateGameObject("inset");
  second->transform()->SetPosition({0, 0, -5});
  auto* inset = second->AddComponent<Camera>();
  inset->SetDepth(1);
  inset->SetRect({0, 0, 0.25f, 0.25f});
  inset->SetClearFlags(CameraClearFlags::SolidColor);
  inset->SetBackgroundColor(Color::white());
  // An empty mask leaves this camera nothing to draw, so white inside its rectangle can come only
  // from its clear. The rectangle is about 112 x 200 pixels, which holds the sample at (20, 20).
  inset->SetCullingMask(0);
  Step();
  ImagePixels img = Display::Capture();
  EXPECT_TRUE(Near(PixelAt(img, 225, 400), 128, 128, 0, 8)) << "half red over green";
  // The green quad is 6 units away and reaches 400 * 2 / (6 tan 30) = 231 pixels above the centre.
  // The red one reaches only 69, so row 600 lies on green alone.
  EXPECT_TRUE(Near(PixelAt(img, 225, 600), 0, 255, 0)) << "green alone";
  EXPECT_TRUE(Near(PixelAt(img, 20, 20), 255, 255, 255)) << "inset camera cleared its viewport";
}

// On a software rasteriser a big frame goes to its threads in slices: the picture is the
// one frame it would be, with depth and blending carried across the slices.
TEST_F(OffscreenRender, AFrameHandedOverInSlicesComposesAsOne) {
  MakeCamera(world(), {0, 0, -8}, Color::black());
  MakeShape(world(), PrimitiveType::Quad, {0, 0, 2}, Unlit(Color::green()))->transform()->SetLocalScale({20, 20, 1});
  // Ten spheres, each its own material so none share a draw; the far column stands behind
  // the near one, and being farther it is sent later, in another slice.
  const Color colours[5] = {Color::red(), Color::blue(), Color::white(), Color::yellow(), Color(1, 0, 1, 1)};
  for (int i = 0; i < 5; ++i) {
    const float y = -3.2f + 1.6f * static_cast<float>(i);
    MakeShape(world(), PrimitiveType::Sphere, {-0.8f, y, 0}, Unlit(colours[i]))->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    MakeShape(world(), PrimitiveType::Sphere, {-0.8f, y, 1}, Unlit(Color::black()))->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  }
  // Half-transparent black over the right half, blended last.
  MakeShape(world(), PrimitiveType::Quad, {2.5f, 0, -1}, Unlit(Color(0, 0, 0, 0.5f), "Unlit/Transparent"))
      ->transform()->SetLocalScale({5, 20, 1});
  Step();
  const RenderStats& frame = RenderSystem::Ensure().lastFrame();
  ASSERT_GT(frame.triangles, 6000);
  const std::string gl = Display::description();
  if (gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos)
    EXPECT_GE(frame.flushes, 2) << gl;
  ImagePixels img = Display::Capture();
  for (int i = 0; i < 5; ++i) {
    // Where each sphere's centre lands: 8 units away at 60 degrees, 800 pixels high.
    const float perUnit = 400.0f / (8 * std::tan(30 * Mathf::Deg2Rad));
    const int x = 225 - static_cast<int>(0.8f * perUnit), y = 400 + static_cast<int>((-3.2f + 1.6f * i) * perUnit);
    const Color c = colours[i];
    EXPECT_TRUE(Near(PixelAt(img, x, y), static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                     static_cast<int>(c.b * 255)))
        << "sphere " << i << " in front of the one behind it";
  }
  EXPECT_TRUE(Near(PixelAt(img, 60, 400), 0, 255, 0)) << "the back quad, sent after the spheres";
  EXPECT_TRUE(Near(PixelAt(img, 400, 400), 0, 128, 0, 8)) << "half black over green, blended after the slices";
}

// A mesh whose vertices change is drawn with its new shape, uploaded once per change.
TEST_F(OffscreenRender, ADynamicMeshShowsItsNewVerticesAndUploadsOnlyWhenChanged) {
  MakeCamera(world(), {0, 0, -5}, Color::black());
  GameObject* go = MakeShape(world(), PrimitiveType::Quad, {0, 0, 0}, Unlit(Color::red()));
  // A copy, so that moving the vertices below does not alter the mesh that Mesh::Primitive()
  // returned.
  auto mesh = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Quad));
  go->GetComponent<MeshFilter>()->SetMesh(mesh);
  // The first frame uploads the new mesh; the second shows that an unchanged one costs nothing.
  Step(2);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().meshUploads, 0) << "unchanged since its first upload";
  std::vector<Vector3> moved = mesh->vertices();
  // The unit quad then covers x from -1.5 to -0.5, which leaves the centre uncovered and puts its
  // own middle one unit to the left.
  for (Vector3& v : moved) v.x -= 1;  // slide it a unit left, off the centre
  mesh->SetVertices(moved);
  Step();
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().meshUploads, 1);
  ImagePixels img = Display::Capture();
  EXPECT_TRUE(Near(PixelAt(img, 225, 400), 0, 0, 0)) << "the centre is empty now";
  // A unit at 5 units away spans 400 / (5 tan 30) = 139 pixels.
  EXPECT_TRUE(Near(PixelAt(img, 225 - 139, 400), 255, 0, 0)) << "the quad is drawn where its vertices went";
  Step();
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().meshUploads, 0);
}

// Debug lines show only while the overlay is on; F3 turns it on and off, and a line
// lasts its duration whether shown or not.
TEST_F(OffscreenRender, AFarTexturedQuadShowsTheMeanOfItsTexelsAndFollowsItsUpdates) {
  // One-texel stripes drawn about 18 times smaller than the texture (the height halves
  // to odd sizes on the way down): only complete mip levels made from these pixels give
  // the stripes' mean colour.
  constexpr int w = 256, h = 200;
  // Odd columns get the value of on and even ones 0, with alpha left at 255. With 255 the mean is
  // 127.5, with 0 the whole texture is black.
  auto stripes = [](uint8_t on) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = x % 2 ? on : 0;
    return rgba;
  };
  auto tex = std::make_shared<Texture2D>();
  tex->SetPixels(w, h, stripes(255));
  MakeCamera(world(), {0, 0, -1}, Color::blue());
  auto mat = Unlit(Color::white());
  mat->SetMainTexture(tex);
  GameObject* quad = MakeShape(world(), PrimitiveType::Quad, {0, 0, 0}, mat);
  // At 1 unit away this is 0.02 * 400 / tan 30 = 14 pixels, against 256 texels across.
  quad->transform()->SetLocalScale({0.02f, 0.02f, 1});
  Step(1);
  auto centre = [] { return PixelAt(Display::Capture(), 225, 400); };
  EXPECT_TRUE(Near(centre(), 128, 128, 128, 12)) << centre()[0] << " " << centre()[1] << " " << centre()[2];
  tex->SetPixels(w, h, stripes(0));  // same size: the levels are rewritten, not left stale
  tex->Apply();
  Step(1);
  EXPECT_TRUE(Near(centre(), 0, 0, 0, 6)) << centre()[0];
}

TEST_F(OffscreenRender, DebugLinesAppearWhileF3HasTheOverlayOn) {
  MakeCamera(world(), {0, 0, -5}, Color(0, 0, 1, 1));
  Debug::SetOverlayVisible(false);
  // Ten seconds is meant to outlast all the frames stepped below, so a missing line means a hidden
  // overlay and not an expired line.
  Debug::DrawLine({-3, 0, 0}, {3, 0, 0}, Color::yellow(), 10);
  auto lineShown = [&] {
    ImagePixels img = Display::Capture();
    int yellow = 0;
    // The line crosses column 225 near row 400. It is thin and may land a row off, so one yellow
    // pixel among 11 rows is enough.
    for (int y = 395; y <= 405; ++y) yellow += Near(PixelAt(img, 225, y), 255, 235, 4, 30);
    return yellow > 0;
  };
  auto pressF3 = [&] {
    InputSystem::Current().InjectKey(KeyCode::F3, true);
    Step();
    // The release is injected after the frame and reaches the input only with the next Step().
    // Without it the second press would not be a new one.
    InputSystem::Current().InjectKey(KeyCode::F3, false);
  };
  Step();
  EXPECT_FALSE(lineShown());
  pressF3();
  EXPECT_TRUE(Debug::overlayVisible());
  EXPECT_TRUE(lineShown());
  Step(3);
  EXPECT_TRUE(lineShown()) << "holding or releasing the key changes nothing";
  pressF3();
  EXPECT_FALSE(Debug::overlayVisible());
  EXPECT_FALSE(lineShown());
  // The line has time left, and lines are static state that would otherwise reach the next test.
  Debug::ClearLines();
}

}  // namespace rw::test
