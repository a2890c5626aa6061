#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "UiFixture.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Text.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "ui/EventTriggerListener.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UIResultPanel.h"
#include "ui/panels/UISetGroup.h"
#include "ui/panels/UIStartPanel.h"

namespace rw::test {
namespace {

// A box in window pixels from the bottom left.
struct Box {
  float x0, y0, x1, y1;
  float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
  Box Intersect(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Inside(const Box& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1 << "]";
}

std::string PathOf(GameObject* go) {
  std::string path = go->name();
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

bool IsAncestor(GameObject* a, GameObject* b) {
  for (Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

// Hidden by a transparent group (the way panels fade) counts as not shown.
bool Shown(GameObject* go) {
  if (!go->activeInHierarchy()) return false;
  for (Transform* t = go->transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->alpha() <= 0.01f) return false;
  return true;
}

// The interface of the boot scene laid out in the window shapes a player may give it: a
// portrait phone, a landscape window, a desktop window, a tall phone, and back, resized
// live. In every panel a player meets, each button lies inside the window, no two
// buttons overlap, and no text runs out of its box or off the window.
class LayoutTest : public UiFixture {
 protected:
  Box ScreenBox(GameObject* go) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    Camera* cam = UIManager::Instance->UICamera.get();
    Vector3 a = cam->WorldToScreenPoint(c[0]), b = cam->WorldToScreenPoint(c[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  // The glyphs' box: the text's measured size placed in its rectangle by its alignment.
  Box GlyphBox(Text* text) {
    Box r = ScreenBox(text->gameObject());
    const float scale = (r.x1 - r.x0) / std::max(1e-3f, text->rectTransform()->rect().width);
    float w = text->preferredWidth() * scale, h = text->preferredHeight() * scale;
    if (text->horizontalOverflow() == HorizontalWrapMode::Wrap) w = std::min(w, r.x1 - r.x0);
    const Vector2 anchor = AnchorPoint(text->alignment());
    const float x = r.x0 + (r.x1 - r.x0 - w) * anchor.x, y = r.y0 + (r.y1 - r.y0 - h) * anchor.y;
    return {x, y, x + w, y + h};
  }

  void Check(const std::string& state) {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    const Box window{0, 0, W, H};
    const std::string where = state + " at " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
    std::vector<std::pair<GameObject*, Box>> buttons;
    for (auto* l : GameObject::Find("UIRoot")->GetComponentsInChildren<EventTriggerListener>()) {
      GameObject* go = l->gameObject();
      if (!Shown(go)) continue;
      Box b = ScreenBox(go);
      EXPECT_TRUE(b.Inside(window, 1)) << where << ": " << PathOf(go) << " " << b << " leaves the window";
      // A tap target behind the whole screen (the start panel's) is meant to lie under the rest.
      if (b.Area() < 0.9f * W * H) buttons.push_back({go, b});
    }
    EXPECT_FALSE(buttons.empty()) << where;
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        auto [a, ab] = buttons[i];
        auto [b, bb] = buttons[j];
        if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
        EXPECT_LT(ab.Intersect(bb).Area(), 1) << where << ": " << PathOf(a) << " " << ab << " overlaps " << PathOf(b)
                                              << " " << bb;
      }
    for (Text* t : GameObject::Find("UIRoot")->GetComponentsInChildren<Text>()) {
      if (!Shown(t->gameObject()) || t->text().empty()) continue;
      Box glyphs = GlyphBox(t), box = ScreenBox(t->gameObject());
      EXPECT_TRUE(glyphs.Inside(window, 1)) << where << ": \"" << t->text() << "\" (" << PathOf(t->gameObject())
                                            << ") " << glyphs << " runs off the window";
      if (t->verticalOverflow() == VerticalWrapMode::Truncate)
        EXPECT_LE(glyphs.y1 - glyphs.y0, box.y1 - box.y0 + 1)
            << where << ": \"" << t->text() << "\" (" << PathOf(t->gameObject()) << ") is cut off at the bottom";
    }
  }
};

TEST_F(LayoutTest, EveryPanelFitsPortraitLandscapeAndTallWindows) {
  AddPools();
  Screen::SetSize(450, 800);
  UIManager* ui = BootUi();
  Seconds(3.5f);  // the splash logo has gone
  auto* start = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel));
  ASSERT_NE(start, nullptr);
  const std::pair<int, int> sizes[] = {{450, 800}, {800, 450}, {1280, 720}, {1080, 2340}, {450, 800}};
  for (auto [w, h] : sizes) {
    Screen::SetSize(w, h);
    Seconds(0.1f);
    Check("start panel");

    start->setGroup->setGroupGo->SetActive(true);
    Seconds(0.1f);
    Check("settings open");
    start->setGroup->setGroupGo->SetActive(false);

    start->OnClickStart(nullptr);
    ASSERT_TRUE(StepUntil([&] {
      auto* main = dynamic_cast<UIMainPanel*>(ui->GetPanelTrans(UIPanelEnum::UIMainPanel));
      return main && main->slider;
    }, 50));
    Seconds(1);
    Check("in-game panel");

    ui->ClosePanel(UIPanelEnum::UIMainPanel);
    ui->OpenPanel(UIPanelEnum::UIResultPanel, {120, 3});
    Seconds(2);
    Check("result panel");
    ui->GetPanelTrans(UIPanelEnum::UIResultPanel)->OnDelete();

    ui->OpenPanel(UIPanelEnum::UILosePanel, {});
    Seconds(2);
    Check("lose panel");
    ui->GetPanelTrans(UIPanelEnum::UILosePanel)->OnDelete();
    Step(2);
    ui->OpenPanel(UIPanelEnum::UIStartPanel, {});
  }
}

}  // namespace
}  // namespace rw::test
