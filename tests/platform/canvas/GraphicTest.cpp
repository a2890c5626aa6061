/*
 * Checks the geometry, batching, visibility and hit testing of canvas graphics. Some tests call
 * PopulateMesh directly and compare the quads it emits, with no frame needed. Others step the
 * world once and read the batch, draw call and triangle counts of the frame just rendered, or cast
 * points at the graphics. All of them build on one fixture that supplies a screen of fixed size
 * and an empty canvas.
 */
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RawImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// Graphics hang under canvasGo_ unless a test names another parent, and sibling order is creation
// order, which the batching and raycast tests depend on.
class GraphicTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
    canvasGo_ = world().CreateGameObject("Canvas");
    canvas_ = canvasGo_->AddComponent<Canvas>();
  }
  template <class G>
  G* Add(const char* name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    // The graphic is attached last, once its object has a parent, a size and a position.
    GameObject* go = world().CreateGameObject(name);
    go->transform()->SetParent(parent ? parent : canvasGo_->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go->AddComponent<G>();
  }
  static std::shared_ptr<Sprite> Sheet(Vector4 border = {}) {
    // One texture serves every call; only the sprite around it is new. The sprite covers all of
    // its 100 x 50 pixels, so a UV is a pixel position divided by 100 across and 50 up.
    static auto tex = std::make_shared<Texture2D>(100, 50);
    return Sprite::Create(tex, {0, 0, 100, 50}, {0.5f, 0.5f}, 100, border);
  }
  GameObject* canvasGo_ = nullptr;
  Canvas* canvas_ = nullptr;
};

// Reads the mesh back as one rectangle per four vertices, from positions or from UVs. Vertex 0
// must be the lower-left corner and vertex 2 the upper-right one. Writing the bound as i + 3 <
// size keeps an empty mesh from wrapping the unsigned count, so it gives an empty list.
std::vector<Rect> Quads(Image* img, bool uv) {
  VertexHelper vh;
  img->PopulateMesh(vh, 1);
  std::vector<Rect> r;
  for (size_t i = 0; i + 3 < vh.vertices.size(); i += 4) {
    const UIVertex& a = vh.vertices[i];
    const UIVertex& c = vh.vertices[i + 2];
    r.push_back(uv ? Rect::MinMaxRect(a.uv.x, a.uv.y, c.uv.x, c.uv.y)
                   : Rect::MinMaxRect(a.position.x, a.position.y, c.position.x, c.position.y));
  }
  return r;
}

void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.width, want.width, 1e-4f);
  EXPECT_NEAR(got.height, want.height, 1e-4f);
}

}  // namespace

TEST_F(GraphicTest, FilledImagesCutTheRectAndTheSpriteTogether) {
  auto* img = Add<Image>("fill", {0, 0}, {200, 80});
  img->SetSprite(Sheet());
  img->SetType(ImageType::Filled);
  // Origin 0 fills from the left or bottom, 1 from the right or top. In the second case a quarter
  // of 200 units from the right leaves x from 50 to 100, and the UVs start at 0.75, so the sprite
  // is cut rather than squeezed.
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect pos, uv;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, {-100, -40, 100, 80}, {0, 0, 0.5f, 1}},
      {FillMethod::Horizontal, 1, 0.25f, {50, -40, 50, 80}, {0.75f, 0, 0.25f, 1}},
      {FillMethod::Vertical, 0, 0.5f, {-100, -40, 200, 40}, {0, 0, 1, 0.5f}},
      {FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 40}, {0, 0.5f, 1, 0.5f}},
      {FillMethod::Horizontal, 0, 1.0f, {-100, -40, 200, 80}, {0, 0, 1, 1}},
  };
  for (auto c : cases) {
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillAmount(c.amount);
    auto pos = Quads(img, false), uv = Quads(img, true);
    ASSERT_EQ(pos.size(), 1u);
    ExpectRect(pos[0], c.pos);
    ExpectRect(uv[0], c.uv);
  }
  // An amount below the range is clamped to 0, not kept or mirrored.
  img->SetFillAmount(-2);
  EXPECT_EQ(img->fillAmount(), 0);
  EXPECT_TRUE(Quads(img, false).empty()) << "nothing drawn at zero fill";
}

TEST_F(GraphicTest, SlicedImagesKeepTheirBordersAndShrinkThemInSmallRects) {
  auto* img = Add<Image>("panel", {0, 0}, {300, 120});
  img->SetSprite(Sheet({20, 10, 20, 10}));
  img->SetType(ImageType::Sliced);
  // Nine quads run row by row from the bottom left, so index 4 is the centre: 300 - 2 * 20 = 260
  // wide and 120 - 2 * 10 = 100 high. The corner's UV size is 20 / 100 by 10 / 50, hence 0.2 both
  // ways.
  auto pos = Quads(img, false);
  ASSERT_EQ(pos.size(), 9u);
  ExpectRect(pos[0], {-150, -60, 20, 10});  // bottom-left corner keeps 20 x 10
  ExpectRect(pos[4], {-130, -50, 260, 100});  // the centre stretches
  ExpectRect(Quads(img, true)[0], {0, 0, 0.2f, 0.2f});
  // The side borders ask for 20 + 20 = 40 units where the rect has only 20, so they have to
  // shrink.
  img->transform()->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({20, 120});
  pos = Quads(img, false);
  EXPECT_NEAR(pos[0].width + pos[2].width, 20, 1e-4f) << "borders share a rect narrower than both";
  img->SetFillCenter(false);
  img->transform()->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({300, 120});
  EXPECT_EQ(Quads(img, false).size(), 8u);
  // Native size comes from the whole sprite, 100 x 50, and replaces the 300 x 120 set above.
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(100, 50));
}

TEST_F(GraphicTest, ImagesSharingATextureBatchIntoOneDrawAndTextBreaksTheBatch) {
  auto sheet = Sheet();
  for (int i = 0; i < 20; ++i) Add<Image>("icon", {i * 10.0f, 0}, {30, 30})->SetSprite(sheet);
  Step();
  EXPECT_EQ(canvas_->lastBatchCount(), 1);
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().drawCalls, 1);
  // Sibling order now runs icons, label, image. The last image uses the same sheet but cannot join
  // the icons' batch without being drawn before the text, which makes three batches.
  Add<Text>("label", {0, 100}, {200, 50})->SetText("x3");
  Add<Image>("after", {0, -100}, {30, 30})->SetSprite(sheet);
  Step();
  EXPECT_EQ(canvas_->lastBatchCount(), 3);
}

// What a fully transparent graphic leaves on screen is nothing, so it is not drawn; the
// alpha that counts is its own times every canvas group above it (up to one that
// ignores its parents).
TEST_F(GraphicTest, FullyTransparentGraphicsAreNotDrawn) {
  auto sheet = Sheet();
  GameObject* panel = world().CreateGameObject("panel");
  panel->transform()->SetParent(canvasGo_->transform(), false);
  panel->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
  auto* outer = panel->AddComponent<CanvasGroup>();
  auto* img = Add<Image>("img", {0, 0}, {30, 30}, panel->transform());
  img->SetSprite(sheet);
  GameObject* inner = world().CreateGameObject("inner");
  inner->transform()->SetParent(panel->transform(), false);
  inner->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  auto* own = inner->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  auto* kept = Add<Image>("kept", {0, 0}, {30, 30}, inner->transform());
  kept->SetSprite(sheet);
  kept->SetColor({1, 1, 1, 0});
  // A plain image is two triangles, so the count tells how many images were drawn. The colour
  // alpha of "kept" stays 0 through all these cases, so it adds none whatever its group says. In
  // the last case the image has 1 * 0.5 = 0.5 and is still drawn.
  struct Case {
    float imgAlpha, outerAlpha, ownAlpha;
    int triangles;
  } cases[] = {
      {1, 1, 1, 2},       // the image only (the other is clear)
      {0, 1, 1, 0},       // both clear
      {1, 0, 1, 0},       // the outer group hides the image; the inner one ignores it
      {1, 0.5f, 0, 2},
  };
  for (const Case& c : cases) {
    img->SetColor({1, 1, 1, c.imgAlpha});
    outer->SetAlpha(c.outerAlpha);
    own->SetAlpha(c.ownAlpha);
    Step();
    EXPECT_EQ(RenderSystem::Ensure().lastFrame().triangles, c.triangles)
        << c.imgAlpha << " " << c.outerAlpha << " " << c.ownAlpha;
  }
  // The roles swap: "img" now has 1 * 0 = 0 and drops out, while "kept" has 0.5 * 1 from its own
  // group alone, so the two triangles are its own.
  kept->SetColor({1, 1, 1, 0.5f});
  own->SetAlpha(1);
  outer->SetAlpha(0);
  Step();
  EXPECT_EQ(RenderSystem::Ensure().lastFrame().triangles, 2) << "a group that ignores its parents is not hidden by them";
}

TEST_F(GraphicTest, RaycastTargetsComeInDrawOrderAndHonourGroupsAndFlags) {
  auto* back = Add<Image>("back", {0, 0}, {400, 400});
  auto* front = Add<Image>("front", {0, 0}, {100, 100});
  auto* decoration = Add<Image>("decoration", {0, 0}, {50, 50});
  decoration->SetRaycastTarget(false);
  Step();
  auto targets = Graphic::RaycastTargets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0], back);
  EXPECT_EQ(targets[1], front) << "the later sibling is on top";
  // Screen centre is (225, 400); the canvas is unscaled without a scaler.
  EXPECT_TRUE(front->Raycast({225 + 49, 400 - 49}, nullptr));
  // The front image is 100 wide, so it reaches 50 pixels either side of the centre: 49 hits and 51
  // misses. The back one reaches 200, so 150 still hits.
  EXPECT_FALSE(front->Raycast({225 + 51, 400}, nullptr));
  EXPECT_TRUE(back->Raycast({225 + 150, 400}, nullptr));
  // Moving the front image to the start puts the back one on top. The target list must show this
  // at once, as no frame is stepped in between.
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(Graphic::RaycastTargets().back(), back);
  auto* group = back->gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(Graphic::RaycastTargets(), std::vector<Graphic*>{front});
}

TEST_F(GraphicTest, RawImageStretchesTheUvRectAndTakesTheTexturesSize) {
  auto* raw = Add<RawImage>("photo", {0, 0}, {300, 100});
  raw->SetTexture(std::make_shared<Texture2D>(64, 32));
  raw->SetUvRect({0.25f, 0, 0.5f, 1});
  VertexHelper vh;
  raw->PopulateMesh(vh, 1);
  ASSERT_EQ(vh.vertices.size(), 4u);
  EXPECT_EQ(Rect::MinMaxRect(vh.vertices[0].position.x, vh.vertices[0].position.y, vh.vertices[2].position.x,
                             vh.vertices[2].position.y),
            Rect(-150, -50, 300, 100));
  EXPECT_EQ(Rect::MinMaxRect(vh.vertices[0].uv.x, vh.vertices[0].uv.y, vh.vertices[2].uv.x, vh.vertices[2].uv.y),
            Rect(0.25f, 0, 0.5f, 1));
  // Half of 64 pixels across and all of 32 up gives 32 x 32.
  raw->SetNativeSize();
  EXPECT_EQ(raw->rectTransform()->sizeDelta(), Vector2(32, 32)) << "the part of the texture the uvRect shows";
}

// Preferred width is the one-line width of the text at its font size, whatever the rect.
TEST_F(GraphicTest, TextPreferredWidthFollowsTheTextAndTheFontSizeNotTheRect) {
  auto* label = Add<Text>("label", {0, 0}, {40, 40});
  label->SetFontSize(30);
  label->SetText("LEVEL");
  // Each width is read straight after a setter with no frame between, so it must not come from an
  // earlier text or size. The rect stays 40 wide throughout, and exceeding it shows that it does
  // not cap the result.
  const float level = label->preferredWidth();
  EXPECT_GT(level, 40);
  label->SetText("LEVEL 12");
  const float longer = label->preferredWidth();
  EXPECT_GT(longer, level);
  label->SetFontSize(60);
  // The margin is a tenth of the old width, which is 5 percent of the doubled one; exact scaling
  // is not required.
  EXPECT_NEAR(label->preferredWidth(), 2 * longer, 0.1f * longer);
  label->SetFontSize(30);
  label->SetText("关卡12");
  EXPECT_GT(label->preferredWidth(), 50) << "CJK glyphs have width";
  label->SetText("");
  EXPECT_EQ(label->preferredWidth(), 0);
}

TEST_F(GraphicTest, WorldSpaceCanvasIsHitThroughItsCamera) {
  GameObject* camGo = world().CreateGameObject("cam");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  GameObject* hud = world().CreateGameObject("HudCanvas");
  auto* wc = hud->AddComponent<Canvas>();
  wc->SetRenderMode(RenderMode::WorldSpace);
  wc->SetWorldCamera(cam);
  hud->transform()->SetPosition({2, 1, 0});
  // At this scale the 100 x 50 rect is 1 x 0.5 world units, so around x = 2 it spans 1.5 to 2.5.
  hud->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  // Nothing here adds a RectTransform to this object; it is there once the Canvas has been added,
  // so this has to come after that.
  hud->GetComponent<RectTransform>()->SetSizeDelta({100, 50});
  GameObject* label = world().CreateGameObject("label");
  label->transform()->SetParent(hud->transform(), false);
  label->AddComponent<RectTransform>()->SetSizeDelta({100, 50});
  auto* img = label->AddComponent<Image>();
  Step();
  EXPECT_EQ(img->eventCamera(), cam);
  ASSERT_NEAR(Vector3::Distance(img->transform()->position(), {2, 1, 0}), 0, 1e-4f);
  // Both test points are projected by the camera itself, so the check holds without fixed pixel
  // positions. The point at x = 2.6 lies 0.1 units beyond the right edge.
  Vector3 centre = cam->WorldToScreenPoint({2, 1, 0});
  EXPECT_TRUE(img->Raycast({centre.x, centre.y}, cam));
  Vector3 outside = cam->WorldToScreenPoint({2.6f, 1, 0});  // past the half width of 0.5
  EXPECT_FALSE(img->Raycast({outside.x, outside.y}, cam));
}

}  // namespace rw::test
