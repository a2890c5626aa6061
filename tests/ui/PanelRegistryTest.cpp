/*
 * Follows the interface manager from start-up through opening, deleting and replacing panels, and
 * checks its registry against what is in the scene. OpenPanel does not deliver a new panel at
 * once, so the tests step a few frames before asking GetPanelTrans for it. A deleted panel leaves
 * the registry immediately while its object goes a frame later. The open and delete callbacks show
 * what listeners are told along the way.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "data/GameData.h"
#include "platform/input/InputSystem.h"
#include "ui/UIText.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UIResultPanel.h"

namespace rw::test {
namespace {

class PanelRegistryTest : public UiFixture {};

TEST_F(PanelRegistryTest, StartUpRegistersTheThreeScenePanelsAndOpensTheStartPanel) {
  UIManager* ui = BootUi(false);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(UIManager::Instance.get(), ui);
  EXPECT_NE(ui->UICamera.get(), nullptr);
  // Run to 4 because the interface has four layers; each needs its rectangle.
  for (int i = 0; i < 4; ++i) EXPECT_NE(ui->UILayerRects[i].get(), nullptr) << i;
  EXPECT_TRUE(ui->LogoGroup && ui->LogoImg);
  ASSERT_EQ(ui->AllPanels.size(), 3u);
  EXPECT_EQ(ui->AllPanels[0].key, UIPanelEnum::UILoadingPanel);
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UILoadingPanel));
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIMainPanel)) << "the in-game panel starts hidden";
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));

  // After this call the panels found in the scene carry their own enum value, matching the key
  // they are registered under.
  ui->OnDataLoadEnd();
  Step(1);
  for (auto& e : ui->AllPanels) EXPECT_EQ(e.panel->PanelEnum, static_cast<int>(e.key));
  EXPECT_EQ(UILoadingPanel::Ins.get(), ui->GetPanelTrans(UIPanelEnum::UILoadingPanel));
  // The logo holds for 2 s, then grows and fades over 1 s and switches off.
  GameObject* logo = ui->LogoGroup->gameObject();
  // Half a second into the one-second fade, so growth and fading are both visible.
  Seconds(2.5f);
  EXPECT_GT(logo->transform()->GetChild(0)->localScale().x, 1.5f);
  EXPECT_LT(ui->LogoGroup->alpha(), 0.9f);
  // Past the end at 3 s; the scale must be back at 1 although the logo is switched off.
  Seconds(0.6f);
  EXPECT_FALSE(logo->activeSelf());
  EXPECT_FLOAT_EQ(logo->transform()->GetChild(0)->localScale().x, 1);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(PanelRegistryTest, ADoubleOpenInOneFrameLoadsOnceWithTheFirstValues) {
  UIManager* ui = BootUi();
  int opened = 0;
  ui->AddOpenCall([&](UIPanelEnum p) { opened += p == UIPanelEnum::UIResultPanel; });
  ui->OpenPanel(UIPanelEnum::UIResultPanel, {120, 3});
  // Arrives while the first open is still loading, so it must neither make a second copy nor
  // replace the values.
  ui->OpenPanel(UIPanelEnum::UIResultPanel, {500, 9});
  Step(3);
  int copies = 0;
  for (GameObject* go : ChildrenOf("UIRoot/UILayer3")) copies += go->name() == "UIResultPanel";
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(opened, 1);
  // 120 * 3 = 360; the second call's values would have paid 500 * 9 = 4500.
  EXPECT_EQ(ToDecimalString(GameData::CoinCount()), "360");
}

TEST_F(PanelRegistryTest, ADeletedPanelLoadsAFreshCopyAndLayerIndicesFollowTheCount) {
  UIManager* ui = BootUi();
  ui->OpenPanel(UIPanelEnum::UIResultPanel, {});
  Step(2);
  UIBase* first = ui->GetPanelTrans(UIPanelEnum::UIResultPanel);
  ASSERT_NE(first, nullptr);
  // First on its layer, so its sibling index is 0.
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
  EXPECT_NE(dynamic_cast<UIResultPanel*>(first), nullptr) << "the behaviour is added by the template's name";
  EXPECT_EQ(first->PanelName, "UIResultPanel");

  ui->OpenPanel(UIPanelEnum::UILosePanel, {});
  Step(2);
  EXPECT_EQ(ui->GetPanelTrans(UIPanelEnum::UILosePanel)->transform()->GetSiblingIndex(), 1);
  // AllLayerCount holds the index of the layer's last panel, not the number of panels: 1 with two
  // panels, 0 with one and -1 when the layer is empty. Index 2 is UILayer3.
  EXPECT_EQ(ui->AllLayerCount[2], 1);

  bool deleted = false;
  ui->AddDeleteCall([&](UIPanelEnum p, bool) { deleted |= p == UIPanelEnum::UIResultPanel; });
  // A Ref turns false once its object is destroyed, so it can be tested later where the raw
  // pointer could not.
  Ref<UIBase> old = first;
  first->OnDelete();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(ui->GetPanelTrans(UIPanelEnum::UIResultPanel), nullptr);
  ui->GetPanelTrans(UIPanelEnum::UILosePanel)->OnDelete();
  // The destruction has taken effect by the next frame, whereas the registry entry was gone right
  // after OnDelete.
  Step(1);
  EXPECT_FALSE(old) << "the deleted panel's object is destroyed";
  EXPECT_EQ(ui->AllLayerCount[2], -1);

  ui->OpenPanel(UIPanelEnum::UIResultPanel, {});
  Step(2);
  UIBase* second = ui->GetPanelTrans(UIPanelEnum::UIResultPanel);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  // A fresh panel on the emptied layer starts from index 0 again.
  EXPECT_EQ(second->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(ui->AllLayerCount[2], 0);
}

TEST_F(PanelRegistryTest, OpenOneHidesEveryPanelIncludingTheLoadingPanel) {
  UIManager* ui = BootUi();
  ui->OpenOne(UIPanelEnum::UIMainPanel);
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UILoadingPanel));
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIMainPanel));
  EXPECT_EQ(ui->GetTopBase(), ui->GetPanelTrans(UIPanelEnum::UIMainPanel));
  // Zero although the in-game panel is active, so a zero count does not mean that nothing is
  // shown.
  EXPECT_EQ(ui->GetActivePanelCount(), 0);
}

TEST_F(PanelRegistryTest, AMissingTemplateIsLoggedAndLeavesTheOthersWorking) {
  UIManager* ui = BootUi();
  ui->OpenPanel(UIPanelEnum::UIReadyPanel, {});
  Step(2);
  // The number of lines one failed open logs is not fixed here; it is measured, and the second try
  // must add the same again.
  int once = log().Count(LogLevel::Error, "UI/Prefab/UIReadyPanel");
  EXPECT_GE(once, 1);
  EXPECT_EQ(ui->GetPanelTrans(UIPanelEnum::UIReadyPanel), nullptr);
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIReadyPanel));
  // A later open tries again rather than being dropped as still loading.
  ui->OpenPanel(UIPanelEnum::UIReadyPanel, {});
  Step(2);
  EXPECT_EQ(log().Count(LogLevel::Error, "UI/Prefab/UIReadyPanel"), 2 * once);
  ui->OpenPanel(UIPanelEnum::UILosePanel, {});
  Step(2);
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UILosePanel));
}

TEST_F(PanelRegistryTest, IsInUiOnlyForATouchOverAnElement) {
  UIManager* ui = BootUi();
  // Before that the logo could itself lie under the pointer.
  Seconds(3.2f);  // the logo has gone
  EXPECT_FALSE(ui->IsInUI());
  GameObject* set = Find("UIRoot/UILayer2/UIStartPanel/Sets/SetBtn");
  ASSERT_NE(set, nullptr);
  Vector2 p = ScreenCenter(set);
  // Moves the mouse over the button without pressing, which must not count.
  InputSystem::Current().InjectPointerPosition(p.x, p.y);
  Step(1);
  EXPECT_FALSE(ui->IsInUI()) << "a hovering mouse is not a touch";
  InputSystem::Current().Inject(0, TouchPhase::Began, p.x, p.y);
  Step(1);
  EXPECT_TRUE(ui->IsInUI());
  // Lifts the finger so that no touch is left held when the test ends.
  InputSystem::Current().Inject(0, TouchPhase::Ended, p.x, p.y);
  Step(1);
}

}  // namespace
}  // namespace rw::test
