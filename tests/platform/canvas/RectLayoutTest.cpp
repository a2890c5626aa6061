/*
 * Checks canvas layout as plain numbers, with no picture captured. The screen size and the
 * scaler's settings give the canvas a scale; dividing the pixels by it gives the canvas size in
 * units, and child rectangles are placed in those units by anchors, pivot and offsets. The tests
 * follow that path: first the scale, then the placement at a fixed scale, then both again after
 * the screen changes under a laid-out tree.
 */
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasScaler.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// Starts each test on a 450 x 800 screen, which at a width match means 0.6 pixels per canvas unit.
struct UiFixture : TestWorld {
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
  }
  // Sets no reference resolution, so the expected numbers count on the scaler's default being 750
  // x 1334. A match of 0 follows the width, 1 the height.
  Canvas* MakeCanvas(float match = 0) {
    GameObject* go = world().CreateGameObject("Canvas");
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(match);
    return go->AddComponent<Canvas>();
  }
  // Size is relative to the anchors: where aMin equals aMax it is the full size, and where they
  // differ it is added to the span between them. A size of -40 across a 750 wide parent therefore
  // gives 710.
  RectTransform* Child(Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = world().CreateGameObject("rect");
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(aMin);
    rt->SetAnchorMax(aMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
};

void ExpectRect(Rect r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.width, want.width, 1e-3f);
  EXPECT_NEAR(r.height, want.height, 1e-3f);
}

}  // namespace

using RectLayout = UiFixture;

// The blend is a geometric mean: for 1125 x 2436 the ratios 1.5 and 1.826 give 1.655, where an
// arithmetic mean would give 1.663 and fail the 1e-4 tolerance. The fitting cases expect the
// smaller ratio even though their match is 0: 800 x 450 takes 450 / 1334, not 800 / 750.
TEST_F(RectLayout, ScalerMatchesWidthHeightOrABlendOfThem) {
  struct Case {
    int w, h;
    float match, scale;
    bool fit = false;
  } cases[] = {
      {750, 1334, 0, 1},          // the reference itself
      {450, 800, 0, 0.6f},        // width match: 450 / 750
      {450, 800, 1, 800 / 1334.0f},
      {1125, 2436, 0.5f, std::sqrt(1.5f * 2436 / 1334.0f)},  // geometric blend
      // Fitting the reference: the side that keeps all of it on screen.
      {1080, 2340, 0, 1080 / 750.0f, true},
      {800, 450, 0, 450 / 1334.0f, true},
      {1280, 720, 0, 720 / 1334.0f, true},
  };
  // One canvas serves all the cases, so each case has to set the screen, the match and the fit
  // flag again; otherwise a value from the case before would carry over.
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  for (auto c : cases) {
    Screen::SetSize(c.w, c.h);
    scaler->SetMatchWidthOrHeight(c.match);
    scaler->SetFitReference(c.fit);
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    Rect r = canvas->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(r.width, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(r.height, c.h / c.scale, 1e-2f);
    // The whole reference must fit in the canvas: 800 x 450 gives about 2372 x 1334 units, spare
    // width but no lost height.
    if (c.fit) EXPECT_TRUE(r.width >= 750 - 1e-2f && r.height >= 1334 - 1e-2f) << c.w << "x" << c.h;
    // The overlay canvas's world space is screen pixels: its centre is the screen's.
    EXPECT_NEAR(canvas->transform()->position().x, c.w * 0.5f, 1e-3f);
    EXPECT_NEAR(canvas->transform()->lossyScale().x, c.scale, 1e-4f);
  }
}

// A local rect is measured from the rectangle's own pivot, and the local position places that
// pivot from the canvas centre. With margins, the 710 wide rect starts at -355 and its pivot is at
// 10, so its edges lie at -345 and 365 in a canvas reaching from -375 to 375.
TEST_F(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
  Canvas* canvas = MakeCanvas();  // 750 x 1333.33 canvas units at 450x800
  Transform* root = canvas->transform();
  const float H = 800 / 0.6f;
  struct Case {
    const char* what;
    Vector2 aMin, aMax, pivot, pos, size;
    Rect localRect;
    Vector2 localPos;  // of the pivot in the canvas
  } cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}, {0, 0}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {0, -50, 100, 50}, {-375 + 20, H / 2 - 30}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-375, -H / 2, 750, H}, {0, 0}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, -100}, {-355, -H / 2 + 50, 710, H - 100},
       {10, 0}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120}, {-375, 0, 750, 120}, {0, -H / 2 + 40}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt = Child(root, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    // There is no Step between the setters and these reads, so the layout has to be up to date as
    // soon as it is asked for.
    ExpectRect(rt->rect(), c.localRect);
    EXPECT_NEAR(rt->transform()->localPosition().x, c.localPos.x, 1e-3f);
    EXPECT_NEAR(rt->transform()->localPosition().y, c.localPos.y, 1e-3f);
  }
}

// The bar hangs from the top edge and the icon from the bar's right end, so a change of screen has
// to pass through two levels of parents.
TEST_F(RectLayout, ChildrenFollowAResizedScreenAndTransformMovesFeedTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = Child(canvas->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  RectTransform* icon = Child(bar->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {60, 60});
  Step();
  // The width match keeps the canvas 750 units wide at both sizes. Its height drops from 1333.33
  // to 1000, which takes the bar's pivot from 666.67 to 500.
  Screen::SetSize(750, 1000);  // scale 1: a wider and shorter screen
  Step();
  EXPECT_NEAR(bar->rect().width, 750, 1e-3f);
  EXPECT_NEAR(bar->transform()->localPosition().y, 500, 1e-3f);
  EXPECT_NEAR(icon->transform()->localPosition().x, 375 - 10, 1e-3f);
  // In screen pixels the icon's right edge sits 10 units left of the screen edge.
  Vector3 corners[4];
  // Corner 2 is the top right one. The bar is 100 high, so its middle is at 950, and half of the
  // 60 high icon brings the corner to 980.
  icon->GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 740, 1e-2f);
  EXPECT_NEAR(corners[2].y, 1000 - 50 + 30, 1e-2f);

  // A tween moves the Transform; the layout keeps that move instead of undoing it.
  icon->transform()->SetLocalPosition({300, 5, 0});
  Step();
  EXPECT_NEAR(icon->transform()->localPosition().x, 300, 1e-3f);
  // The anchored position is worked back from the moved Transform: the anchor lies at x = 375 in
  // the bar, so 300 reads as -75.
  EXPECT_NEAR(icon->anchoredPosition().x, 300 - 375, 1e-3f);
  EXPECT_NEAR(icon->anchoredPosition().y, 5 + 50, 1e-3f);  // its anchor is 50 below the bar's top
}

}  // namespace rw::test
