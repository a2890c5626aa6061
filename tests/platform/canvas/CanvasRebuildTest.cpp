// A canvas builds its geometry again when what it draws changed, and only then; a
// world-space canvas that turns or moves is drawn with its matrix, its geometry kept.
#include <functional>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Outline.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

class Recording : public NullBackend {
 public:
  void Draw(const DrawItem& item) override {
    NullBackend::Draw(item);
    items.push_back(item);
  }
  std::vector<DrawItem> items;
};

// A label like a fan's: a world-space canvas with a backdrop inside a box, and a text.
class CanvasRebuildTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
    MakeLabel();
  }
  void MakeLabel() {
    GameObject* root = world().CreateGameObject("Label");
    root_ = root->transform();
    canvas_ = root->AddComponent<Canvas>();
    canvas_->SetRenderMode(RenderMode::WorldSpace);
    root->GetComponent<RectTransform>()->SetSizeDelta({140, 64});
    root_->SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* box = Child("Box", root_);
    box->GetComponent<RectTransform>()->SetAnchorMin({0, 0});
    box->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    box->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    group_ = box->AddComponent<CanvasGroup>();
    GameObject* bg = Child("Bg", box->transform());
    bg->GetComponent<RectTransform>()->SetAnchorMin({0, 0});
    bg->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    bg->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    image_ = bg->AddComponent<Image>();
    text_ = Child("Charm", root_)->AddComponent<Text>();
    text_->SetText("12");
    text_->SetFontSize(20);
    text_->rectTransform()->SetSizeDelta({90, 60});
  }
  GameObject* Child(const char* name, Transform* parent) {
    GameObject* go = world().CreateGameObject(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<RectTransform>();
    return go;
  }
  // Lays the canvas out and draws it as a frame does; what it drew is in backend_.
  void Frame() {
    backend_.items.clear();
    canvas_->UpdateLayout();
    canvas_->Draw(backend_, true);
  }
  const Mesh& mesh() const { return *backend_.items.at(0).mesh; }
  int indices() const {
    int n = 0;
    for (const DrawItem& d : backend_.items) n += d.indexCount;
    return n;
  }

  Recording backend_;
  Transform* root_ = nullptr;
  Canvas* canvas_ = nullptr;
  CanvasGroup* group_ = nullptr;
  Image* image_ = nullptr;
  Text* text_ = nullptr;
};

TEST_F(CanvasRebuildTest, TurningOrMovingAWorldSpaceCanvasKeepsItsGeometry) {
  Frame();
  ASSERT_EQ(canvas_->buildCount(), 1);
  ASSERT_FALSE(backend_.items.empty());
  const std::vector<Vector3> built = mesh().vertices();
  // Built in the canvas's own units: the backdrop spans the whole 140 x 64 rectangle.
  EXPECT_FLOAT_EQ(built.at(0).x, -70);
  EXPECT_FLOAT_EQ(built.at(0).y, -32);

  root_->SetPositionAndRotation({3, 2, 10}, Quaternion::Euler({10, 200, 0}));
  Frame();
  EXPECT_EQ(canvas_->buildCount(), 1);
  EXPECT_EQ(mesh().vertices(), built);
  const Matrix4x4& want = root_->localToWorldMatrix();
  for (const DrawItem& d : backend_.items)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_EQ(d.model.m[c][r], want.m[c][r]);
  // Where a vertex lands is where the canvas's matrix puts it.
  const Vector3 corner = backend_.items[0].model.MultiplyPoint3x4(built[0]);
  const Vector3 expected = root_->TransformPoint({-70, -32, 0});
  EXPECT_NEAR(corner.x, expected.x, 1e-4f);
  EXPECT_NEAR(corner.y, expected.y, 1e-4f);
  EXPECT_NEAR(corner.z, expected.z, 1e-4f);
}

TEST_F(CanvasRebuildTest, UnchangedContentIsNotBuiltAgain) {
  Frame();
  const int indexCount = indices();
  // Setting what is already there, laying out again and drawing for a second camera.
  text_->SetText("12");
  text_->SetColor(text_->color());
  group_->SetAlpha(group_->alpha());
  image_->SetFillAmount(image_->fillAmount());
  root_->GetChild(0)->gameObject()->SetActive(true);
  for (int i = 0; i < 3; ++i) Frame();
  canvas_->Draw(backend_, true);
  EXPECT_EQ(canvas_->buildCount(), 1);
  EXPECT_EQ(indices() / 2, indexCount);  // two draws of the same batches
}

TEST_F(CanvasRebuildTest, EveryChangeToWhatIsDrawnShowsTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void(const Mesh&, const std::vector<Vector3>& before, int indices)> check;
  };
  const Color purple(0.4f, 0.3f, 0.8f, 1);
  const std::vector<Case> cases = {
      {"image colour", [&] { image_->SetColor(purple); },
       [&](const Mesh& m, const std::vector<Vector3>&, int) { EXPECT_EQ(m.colors().at(0), purple); }},
      {"group alpha", [&] { group_->SetAlpha(0.5f); },
       [&](const Mesh& m, const std::vector<Vector3>&, int) { EXPECT_FLOAT_EQ(m.colors().at(0).a, 0.5f); }},
      {"object turned off", [&] { image_->gameObject()->SetActive(false); },
       [&](const Mesh&, const std::vector<Vector3>&, int n) { EXPECT_EQ(n, 6); }},  // the text alone
      {"graphic disabled", [&] { text_->SetEnabled(false); },
       [&](const Mesh&, const std::vector<Vector3>&, int n) { EXPECT_EQ(n, 6); }},
      {"parent's layout", [&] { root_->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({200, 64}); },
       [&](const Mesh& m, const std::vector<Vector3>&, int) { EXPECT_FLOAT_EQ(m.vertices().at(0).x, -100); }},
      {"child moved", [&] { image_->transform()->parent()->SetLocalPosition({5, 0, 0}); },
       [&](const Mesh& m, const std::vector<Vector3>&, int) { EXPECT_FLOAT_EQ(m.vertices().at(0).x, -65); }},
      {"text", [&] { text_->SetText("1234"); },
       [&](const Mesh& m, const std::vector<Vector3>& before, int) {
         // The text's quad (after the backdrop's) is wider.
         EXPECT_GT(m.vertices().at(6).x - m.vertices().at(4).x, before.at(6).x - before.at(4).x);
       }},
      {"outline added", [&] { text_->gameObject()->AddComponent<Outline>(); },
       [&](const Mesh&, const std::vector<Vector3>&, int n) { EXPECT_EQ(n, 6 + 6 * 5); }},
      {"sprite type", [&] {
         image_->SetType(ImageType::Filled);
         image_->SetFillAmount(0.5f);
       },
       [&](const Mesh& m, const std::vector<Vector3>&, int) { EXPECT_FLOAT_EQ(m.vertices().at(2).x, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLabel();  // a fresh label per case (the last one stays, not drawn)
    Frame();
    ASSERT_EQ(indices(), 12);
    const std::vector<Vector3> before = mesh().vertices();
    c.change();
    Frame();
    EXPECT_EQ(canvas_->buildCount(), 2);
    c.check(mesh(), before, indices());
    Frame();
    EXPECT_EQ(canvas_->buildCount(), 2);
  }
}

TEST_F(CanvasRebuildTest, ScreenSpaceCanvasIsBuiltAgainWhenTheScreenChanges) {
  canvas_->SetRenderMode(RenderMode::ScreenSpaceOverlay);
  Frame();
  Frame();
  EXPECT_EQ(canvas_->buildCount(), 1);
  Screen::SetSize(800, 450);
  Frame();
  EXPECT_EQ(canvas_->buildCount(), 2);
  // Screen-space geometry is in screen pixels, drawn as it is.
  for (const DrawItem& d : backend_.items) EXPECT_EQ(d.model.m[3][0], 0);
}

}  // namespace

}  // namespace rw::test
