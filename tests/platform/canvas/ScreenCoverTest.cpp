// A camera hidden under an opaque full-screen picture (the splash) is not drawn: what it
// would draw is only uploaded, so the frame the picture opens draws without uploads.
// Anything short of opaque over the whole screen leaves the camera drawing.
#include <array>
#include <cstdlib>
#include <functional>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Outline.h"
#include "platform/canvas/RawImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/OffscreenFixture.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// Counts the world's draws and uploads apart from the interface's.
class CountingBackend : public NullBackend {
 public:
  // Tells the two apart by mesh pointer alone, so the world must consist of the one mesh stored in
  // world; a second world mesh would be counted as interface.
  void Draw(const DrawItem& item) override {
    NullBackend::Draw(item);
    ++(item.mesh == world ? worldDraws : otherDraws);
  }
  // Adds 1 for the world's mesh and 0 for others, so interface uploads go uncounted.
  void Upload(const DrawItem& item) override { worldUploads += item.mesh == world; }
  // Not owned, just compared. SetUp has to point it at the new cube's mesh each time the world is
  // rebuilt.
  const Mesh* world = nullptr;
  int worldDraws = 0, worldUploads = 0, otherDraws = 0;
};

constexpr int kUiLayer = 5;

// Allows 6 steps per channel, so small rounding differences in the captured colour do not fail a
// test.
bool Near(std::array<int, 4> px, int r, int g, int b) {
  return std::abs(px[0] - r) <= 6 && std::abs(px[1] - g) <= 6 && std::abs(px[2] - b) <= 6;
}

// Builds the smallest scene in which hiding can happen: one cube seen by a world camera, and a
// stretched opaque picture on a canvas drawn by a second camera. Layer masks keep the two apart,
// so a draw of the cube can come from the world camera alone. The tests then change one property
// of the picture and read the counters after a single frame.
class ScreenCoverTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
    // Installed before anything is created, so the counting backend is the current one for the
    // whole life of the scene.
    RenderBackend::SetCurrent(&backend_);
    world().CreateGameObject("Camera")->AddComponent<Camera>()->SetCullingMask(~(1 << kUiLayer));
    GameObject* cube = world().CreateGameObject("Cube");
    cube->transform()->SetPosition({0, 0, 5});
    cube->AddComponent<MeshFilter>()->primitive = "Cube";
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Lit")));
    // Read after the primitive name is set, since that name decides which mesh the filter gives.
    backend_.world = cube->GetComponent<MeshFilter>()->sharedMesh().get();

    GameObject* camGo = world().CreateGameObject("UICamera");
    camGo->SetLayer(kUiLayer);
    camGo->transform()->SetPosition({0, 0, -5000});
    uiCamera_ = camGo->AddComponent<Camera>();
    // A depth of 10 puts this camera after the world camera, and clearing depth alone keeps the
    // colours already drawn. The picture thus lies over the world, which is the condition for
    // hiding it.
    uiCamera_->SetDepth(10);
    uiCamera_->SetClearFlags(CameraClearFlags::Depth);
    uiCamera_->SetCullingMask(1 << kUiLayer);
    GameObject* root = world().CreateGameObject("UIRoot");
    root->SetLayer(kUiLayer);
    canvas_ = root->AddComponent<Canvas>();
    canvas_->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(uiCamera_);
    GameObject* splash = Stretched("Splash", root->transform());
    group_ = splash->AddComponent<CanvasGroup>();
    cover_ = splash->AddComponent<RawImage>();
    // The texture's size does not matter, as the rectangle stretches it over the screen; its alpha
    // does.
    cover_->SetTexture(Opaque(4, 4));
  }
  void TearDown() override {
    // Unhooked first, so the backend pointer does not outlive the fixture member it points to.
    RenderBackend::SetCurrent(nullptr);
    TestWorld::TearDown();
  }
  // Anchors in opposite corners and a zero size delta make the rectangle equal to its parent's,
  // whatever the screen size.
  GameObject* Stretched(const char* name, Transform* parent) {
    GameObject* go = world().CreateGameObject(name);
    go->SetLayer(kUiLayer);
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return go;
  }
  static std::shared_ptr<Texture2D> Opaque(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    // Fills all four channels with 255, which gives white at full alpha.
    t->SetPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255));
    return t;
  }
  void Frame() {
    // Reset before the step, so the counts cover exactly one frame.
    backend_.worldDraws = backend_.worldUploads = backend_.otherDraws = 0;
    Step();
  }

  CountingBackend backend_;

 public:  // for the cases' lambdas
  // These point into the current world and are filled again by SetUp; a copy kept across TearDown
  // would dangle.
  Camera* uiCamera_ = nullptr;
  Canvas* canvas_ = nullptr;
  CanvasGroup* group_ = nullptr;
  RawImage* cover_ = nullptr;
};

TEST_F(ScreenCoverTest, TheWorldUnderAnOpaqueFullScreenPictureIsUploadedNotDrawnAndDrawsWhenItOpens) {
  Frame();
  EXPECT_EQ(backend_.worldDraws, 0);
  EXPECT_EQ(backend_.worldUploads, 1) << "what the hidden camera would draw goes up ahead";
  EXPECT_GT(backend_.otherDraws, 0) << "the picture itself is drawn";
  // Alpha 0.98 is enough to let the world through, so the draw has to come in this very frame, and
  // with no upload left to do.
  group_->SetAlpha(0.98f);  // the splash starts to fade
  Frame();
  EXPECT_EQ(backend_.worldDraws, 1);
  EXPECT_EQ(backend_.worldUploads, 0);
}

// Each case spoils the cover one way; the world must draw as if there were none.
TEST_F(ScreenCoverTest, APictureThatLetsAnyOfTheWorldShowThroughHidesNothing) {
  const struct {
    const char* what;
    std::function<void(ScreenCoverTest&)> spoil;
  } cases[] = {
      {"a colour not quite opaque", [](ScreenCoverTest& t) { t.cover_->SetColor({1, 1, 1, 0.99f}); }},
      {"a canvas group fading it", [](ScreenCoverTest& t) { t.group_->SetAlpha(0.5f); }},
      {"a group above ignored by none", [](ScreenCoverTest& t) {
         t.canvas_->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
       }},
      {"one transparent texel", [](ScreenCoverTest& t) {
         // One texel of sixteen at half alpha must be noticed, so sampling a few texels, or
         // trusting the picture's colour alone, would not do.
         auto tex = Opaque(4, 4);
         tex->SetPixel(3, 3, {1, 1, 1, 0.5f});
         tex->Apply();
         t.cover_->SetTexture(tex);
       }},
      {"a texture not yet decoded", [](ScreenCoverTest& t) {
         // The bytes would be opaque once decoded (4 x 4 x 4 = 64 of them), but until then nothing
         // is known about them, so the picture may not hide the world.
         t.cover_->SetTexture(Texture2D::Deferred(4, 4, "later", [] { return std::vector<uint8_t>(64, 255); }));
       }},
      {"a custom material", [](ScreenCoverTest& t) {
         // Even the stock interface shader counts as custom when it is set through a material of
         // its own: a material may change the alpha that is drawn.
         t.cover_->SetMaterial(std::make_shared<Material>(Shader::Find("UI/Default")));
       }},
      {"a mesh effect on it", [](ScreenCoverTest& t) { t.cover_->gameObject()->AddComponent<Outline>(); }},
      {"a pixel short of the right edge", [](ScreenCoverTest& t) {
         // Narrows the rectangle by 2 and shifts it by -1, so on a 450 wide canvas the left edge
         // stays at -225 and the right one comes in to 223.
         auto* rt = t.cover_->rectTransform();
         rt->SetAnchorMax({1, 1});
         rt->SetSizeDelta({-2, 0});
         rt->SetAnchoredPosition({-1, 0});
       }},
      {"turned a little", [](ScreenCoverTest& t) {
         // Two degrees are enough to uncover the corners of the screen, although the rectangle's
         // size is unchanged.
         t.cover_->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 2));
       }},
      {"switched off", [](ScreenCoverTest& t) { t.cover_->SetEnabled(false); }},
      {"drawn by a camera before the world's", [](ScreenCoverTest& t) { t.uiCamera_->SetDepth(-10); }},
      {"drawn by a camera over half the screen", [](ScreenCoverTest& t) { t.uiCamera_->SetRect({0, 0, 1, 0.5f}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the scene so that no case inherits the damage of another. The framework has already
    // run SetUp once and will run TearDown once more at the end, so tearing down first keeps the
    // calls paired. The lambdas reach the objects through the fixture, as the pointers change
    // here.
    TearDown();
    SetUp();
    c.spoil(*this);
    Frame();
    EXPECT_EQ(backend_.worldDraws, 1);
  }
}

// The image takes the place of the raw picture on the same object. Keeping the aspect fails to
// cover because the square 8 x 8 sprite cannot fill a 450 x 800 screen, while an image without a
// sprite is a solid box and does cover.
TEST_F(ScreenCoverTest, AnImageCoversOnlyWhenItFillsItsRectangleWithAnOpaqueTexture) {
  // Switched off so that the image is the only thing that could hide the world.
  cover_->SetEnabled(false);
  auto* image = cover_->gameObject()->AddComponent<Image>();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Opaque(8, 8);
  sprite->rect = {0, 0, 8, 8};
  image->SetSprite(sprite);
  const struct {
    const char* what;
    std::function<void(Image&)> set;
    bool covers;
  } cases[] = {
      {"stretched", [](Image&) {}, true},
      {"filled all the way", [](Image& i) { i.SetType(ImageType::Filled); i.SetFillAmount(1); }, true},
      {"filled half way", [](Image& i) { i.SetType(ImageType::Filled); i.SetFillAmount(0.5f); }, false},
      {"keeping the sprite's shape", [](Image& i) { i.SetPreserveAspect(true); }, false},
      {"no sprite: a plain box", [](Image& i) { i.SetSprite(nullptr); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back what the cases change. The fill amount may stay at 0.5, since it has no bearing on
    // the simple type.
    image->SetType(ImageType::Simple);
    image->SetPreserveAspect(false);
    image->SetSprite(sprite);
    c.set(*image);
    Frame();
    EXPECT_EQ(backend_.worldDraws, c.covers ? 0 : 1);
  }
}

using ScreenCoverOnGl = OffscreenTest;

// The real backend: the hidden frame shows the picture and puts the world's texture and
// mesh on the GPU; the frame the picture goes draws the world and uploads nothing.
TEST_F(ScreenCoverOnGl, TheHiddenWorldGoesUpAheadAndShowsWithoutUploadsWhenThePictureGoes) {
  // Writes just the first three bytes of each texel, so alpha keeps the 255 it was filled with and
  // the picture counts as opaque.
  auto solid = [](int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture2D>(w, h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b;
    t->SetPixels(w, h, std::move(rgba));
    return t;
  };
  GameObject* camGo = world().CreateGameObject("Camera");
  camGo->transform()->SetPosition({0, 0, -1});
  camGo->AddComponent<Camera>()->SetCullingMask(~(1 << kUiLayer));
  // Unlit, so the quad shows its texture's red whatever the light, and the pixel can be compared
  // with a fixed colour.
  auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
  mat->SetMainTexture(solid(64, 64, 255, 0, 0));
  GameObject* quad = world().CreateGameObject("Quad");
  quad->transform()->SetLocalScale({4, 4, 1});
  quad->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveType::Quad));
  quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);

  GameObject* uiGo = world().CreateGameObject("UICamera");
  uiGo->SetLayer(kUiLayer);
  uiGo->transform()->SetPosition({0, 0, -5000});
  auto* ui = uiGo->AddComponent<Camera>();
  ui->SetDepth(10);
  ui->SetClearFlags(CameraClearFlags::Depth);
  ui->SetCullingMask(1 << kUiLayer);
  GameObject* root = world().CreateGameObject("UIRoot");
  root->SetLayer(kUiLayer);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(ui);
  GameObject* splash = world().CreateGameObject("Splash");
  splash->SetLayer(kUiLayer);
  splash->transform()->SetParent(root->transform(), false);
  auto* rt = splash->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  splash->AddComponent<RawImage>()->SetTexture(solid(4, 4, 0, 0, 255));

  Step(1);  // the picture's own texture decodes and goes up in its first frame
  Step(1);
  const RenderStats& hidden = RenderSystem::Ensure().lastFrame();
  EXPECT_EQ(hidden.drawCalls, 1) << "only the picture";
  EXPECT_TRUE(Near(PixelAt(Display::Capture(), 225, 400), 0, 0, 255));
  // Removes the cover outright instead of fading it, so the next frame has one draw, the quad's.
  splash->SetActive(false);
  Step(1);
  const RenderStats& shown = RenderSystem::Ensure().lastFrame();
  EXPECT_EQ(shown.drawCalls, 1) << "only the world";
  // The quad's texture and mesh must already be on the GPU from the earlier frames; a count above
  // zero here would be the hitch this is meant to avoid.
  EXPECT_EQ(shown.textureUploads, 0);
  EXPECT_EQ(shown.meshUploads, 0);
  EXPECT_TRUE(Near(PixelAt(Display::Capture(), 225, 400), 255, 0, 0));
}

}  // namespace
}  // namespace rw::test
