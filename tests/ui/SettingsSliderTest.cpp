/*
 * Plays the part of a user on the booted interface: settings switches, level texts, multiplier bar
 * and the tap that starts a level. Each test gets its own interface from SetUp, acts through
 * injected touches, events or direct panel calls, and compares panel members with GameData and
 * Prefs. Where a result is animated or comes from input, frames have to run between the action and
 * its check.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "data/GameData.h"
#include "platform/canvas/Image.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/Prefs.h"
#include "ui/AtlasManager.h"
#include "ui/UIText.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UISetGroup.h"
#include "ui/panels/UISlider.h"
#include "ui/panels/UIStartPanel.h"

namespace rw::test {
namespace {

class SettingsSliderTest : public UiFixture {
 protected:
  UIManager* ui = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    ui = BootUi();
    UILoadingPanel::Ins->OnClose();  // its cover would take the taps
    Seconds(0.4f);
  }
  // dynamic_cast gives null when the manager's panel is of another class, so a wrong lookup shows
  // up as null here, not as a misread object.
  UIStartPanel* start() { return dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel)); }
  UIMainPanel* main() { return dynamic_cast<UIMainPanel*>(ui->GetPanelTrans(UIPanelEnum::UIMainPanel)); }
  // An object without an Image, or an Image without a sprite, gives "", so a missing icon fails as
  // a plain name mismatch.
  static std::string SpriteOf(GameObject* go) {
    auto* img = go->GetComponent<Image>();
    return img && img->sprite() ? img->sprite()->name : "";
  }
};

TEST_F(SettingsSliderTest, SwitchesWriteTheStoreAndSwapTheirIcons) {
  UISetGroup* set = start()->setGroup.get();
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->setGroupGo->activeSelf()) << "folded after start-up";
  EXPECT_FALSE(set->backGo->activeSelf()) << "no back button at position 0";
  EXPECT_EQ(SpriteOf(set->soundGo.get()), "icon_sound");
  EXPECT_EQ(SpriteOf(set->shakeGo.get()), "icon_shock");

  Tap(set->setGo.get());
  ASSERT_TRUE(set->setGroupGo->activeSelf());
  Tap(set->soundGo.get());
  EXPECT_FALSE(GameData::IsSound());
  // The stored value is inverted: 1 means sound off. The fallback passed to GetInt is the opposite
  // of the expected value, here and below, so a key that was not written fails the check.
  EXPECT_EQ(Prefs::GetInt("newsound", 0), 1);
  EXPECT_EQ(SpriteOf(set->soundGo.get()), "icon_nosound");
  Tap(set->soundGo.get());
  EXPECT_TRUE(GameData::IsSound());
  EXPECT_EQ(Prefs::GetInt("newsound", 1), 0);
  EXPECT_EQ(SpriteOf(set->soundGo.get()), "icon_sound");

  Tap(set->shakeGo.get());
  EXPECT_FALSE(GameData::IsVibrate());
  EXPECT_EQ(SpriteOf(set->shakeGo.get()), "icon_noshock");
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIStartPanel)) << "taps on the settings do not start the level";

  Tap(set->setGo.get());
  EXPECT_FALSE(set->setGroupGo->activeSelf());
  // The in-game panel's group shows the stored state when it opens.
  ui->OpenPanel(UIPanelEnum::UIMainPanel, {});
  // Shake was left off and sound switched back on, so the two icons must differ. A group that
  // showed fixed defaults would fail one of them.
  EXPECT_EQ(SpriteOf(main()->setGroup->shakeGo.get()), "icon_noshock") << "switched off on the start panel";
  EXPECT_EQ(SpriteOf(main()->setGroup->soundGo.get()), "icon_sound");
}

TEST_F(SettingsSliderTest, PanelTextsShowTheLevel) {
  GameData::level = 12;
  ui->UpdateText();
  // The level said the same way on both panels; the top counts days of play, not levels.
  EXPECT_EQ(start()->levelText->text(), "LEVEL 12");
  EXPECT_EQ(main()->curlevelText->text(), "LEVEL 12");
  EXPECT_EQ(main()->levelText->text(), "Day 1");
}

TEST_F(SettingsSliderTest, TheMultiplierBarReadsTenthsAndRidesItsMarkerAlongTheFill) {
  ui->OpenPanel(UIPanelEnum::UIMainPanel, {});
  ASSERT_TRUE(StepUntil([&] { return main()->slider.get() != nullptr; }, 10));
  UISlider* bar = main()->slider.get();
  float y0 = bar->FillImg->transform()->localPosition().y;
  float h = bar->FillImg->rectTransform()->rect().height;
  // With a height near zero the marker positions checked below would run together and prove
  // little.
  ASSERT_GT(h, 100);
  // An empty bar puts the marker 5 below the fill's lower end; a filled one puts it 22 above the
  // fill line. With y0 = 0 and h = 400 that is -205 when empty, -78 at 0.25 and 222 when full.
  EXPECT_FLOAT_EQ(bar->ShowTr->localPosition().y, y0 - 0.5f * h - 5);
  EXPECT_EQ(bar->ShowText->text(), "");
  EXPECT_FALSE(bar->WinGo->activeSelf());

  struct Case {
    float value;
    const char* text;
  };
  // 0.25 is 2.5 tenths and reads 3x; 0.99 already reads 10x while the badge stays hidden. The
  // values also fall, from 0.5 to 0.1, so the bar has to follow downwards too.
  for (Case c : {Case{0.25f, "3x"}, Case{0.3f, "3x"}, Case{0.5f, "5x"}, Case{0.1f, "1x"}, Case{0.99f, "10x"}}) {
    BaseEvent::TriggerEvent("event_update_point", c.value);
    Seconds(0.3f);
    EXPECT_EQ(bar->ShowText->text(), c.text) << c.value;
    EXPECT_NEAR(bar->FillImg->fillAmount(), c.value, 1e-4f);
    EXPECT_NEAR(bar->ShowTr->localPosition().y, y0 - 0.5f * h + h * c.value + 22, 0.01f);
    EXPECT_FALSE(bar->WinGo->activeSelf());
  }
  bar->UpdateFill(1);
  Seconds(0.3f);
  EXPECT_EQ(bar->ShowText->text(), "10x");
  EXPECT_NEAR(bar->ShowTr->localPosition().y, y0 + 0.5f * h + 22, 0.01f);
  EXPECT_TRUE(bar->WinGo->activeSelf());

  // The next opening empties the bar; the full-bar badge stays as it was.
  ui->ClosePanel(UIPanelEnum::UIMainPanel);
  ui->OpenPanel(UIPanelEnum::UIMainPanel, {});
  // No frame has run since the opening, so the reset must happen inside OpenPanel. `bar` was
  // fetched before the close, so the panel must also keep the same slider object.
  EXPECT_EQ(bar->ShowText->text(), "");
  EXPECT_FLOAT_EQ(bar->FillImg->fillAmount(), 0);
  EXPECT_FLOAT_EQ(bar->ShowTr->localPosition().y, y0 - 0.5f * h - 5);
  EXPECT_TRUE(bar->WinGo->activeSelf());
}

TEST_F(SettingsSliderTest, ATapOffTheInterfaceStartsTheLevelFromTheStartPanel) {
  Seconds(3);  // the splash logo has gone
  // An empty stretch of screen between the level title and the start button.
  GameObject* tip = Find("UIRoot/UILayer2/UIStartPanel/UIText_Level");
  Vector2 p = ScreenCenter(tip);
  // Tap aims at an element's centre, but this touch has to miss them, so it is injected by hand
  // with the same frame between down and up.
  InputSystem::Current().Inject(0, TouchPhase::Began, p.x, p.y - 150);
  Step(1);
  InputSystem::Current().Inject(0, TouchPhase::Ended, p.x, p.y - 150);
  Step(1);
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIMainPanel));
}

}  // namespace
}  // namespace rw::test
