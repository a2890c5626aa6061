/*
 * Plays the end of a level: the result panel pays out coins and sends them flying to the counter,
 * and the lose panel leads back to the start. The balance changes once, when the panel opens; the
 * counting number and the flying coins are display that follows over time. The fixture adds the
 * pools and boots the interface, and the tests then step time to look at the animation between its
 * stages. The restart test records panel callbacks to fix the order in which they happen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "UiFixture.h"
#include "data/GameData.h"
#include "shell/LevelManager.h"
#include "ui/UIHelper.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UILosePanel.h"
#include "ui/panels/UIResultPanel.h"

namespace rw::test {
namespace {

class ResultLoseTest : public UiFixture {
 protected:
  UIManager* ui = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    AddPools();
    ui = BootUi();
    Seconds(0.5f);
  }
  // Coins idle in the pool stay out of the list because they are inactive, so an empty result
  // means that the flight is over.
  std::vector<GameObject*> FlyingCoins() {
    std::vector<GameObject*> out;
    for (GameObject* go : ChildrenOf("UIRoot/UILayer4"))
      if (go->name() == "UIDiamond" && go->activeSelf()) out.push_back(go);
    return out;
  }
  // Two frames let the panel load. A panel that is missing or of another type comes back as null,
  // which callers check.
  UIResultPanel* OpenResult(UIObjs objs) {
    ui->OpenPanel(UIPanelEnum::UIResultPanel, std::move(objs));
    Step(2);
    return dynamic_cast<UIResultPanel*>(ui->GetPanelTrans(UIPanelEnum::UIResultPanel));
  }
};

TEST_F(ResultLoseTest, AWinPaysScoreTimesMultiplierAtOnceAndCountsItUpOverASecond) {
  int coinEvents = 0;
  UIResultPanel* panel = OpenResult({120, 3});
  ASSERT_NE(panel, nullptr);
  // Added after the payment, so it would catch further coin events raised while the number counts
  // up; none may come.
  panel->AddEventListener("event_update_Coin", [&](const std::any&) { ++coinEvents; });
  EXPECT_EQ(ToDecimalString(GameData::CoinCount()), "360") << "credited when the panel opens";
  ASSERT_TRUE(panel->curCoins && panel->curCoins->coinText);
  EXPECT_EQ(panel->curCoins->coinText->text(), "360") << "the counter the coins fly to shows the new balance";
  EXPECT_EQ(FlyingCoins().size(), 8u);
  // Midway through the one-second count, so the number lies strictly between 0 and the total.
  Seconds(0.5f);
  int shown = std::stoi(panel->CoinText->text());
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 360);
  // 1.1 s after the first look, just past the end of the count.
  Seconds(0.6f);
  EXPECT_EQ(panel->CoinText->text(), "360");
  EXPECT_EQ(ToDecimalString(GameData::CoinCount()), "360") << "paid once, not per step of the count";
  EXPECT_EQ(coinEvents, 0);
  // The coins head for the coin display and go back to their pool.
  Seconds(0.6f);
  EXPECT_TRUE(FlyingCoins().empty());
}

// The coins end on the coin counter where the laid-out panel shows it, not where the
// counter stood before the new panel's first layout.
TEST_F(ResultLoseTest, TheCoinsLandOnTheCoinCounterOfTheLaidOutPanel) {
  ui->OpenPanel(UIPanelEnum::UIResultPanel, {120, 3});
  // Stops at the first frame with coins in flight, to follow them from the start.
  ASSERT_TRUE(StepUntil([&] { return !FlyingCoins().empty(); }, 10));
  auto* panel = dynamic_cast<UIResultPanel*>(ui->GetPanelTrans(UIPanelEnum::UIResultPanel));
  ASSERT_TRUE(panel && panel->curCoins);
  // Refs rather than pointers, since a coin may be destroyed while the loop below still looks at
  // it.
  std::vector<Ref<GameObject>> coins;
  for (GameObject* go : FlyingCoins()) coins.emplace_back(go);
  ASSERT_EQ(coins.size(), 8u);
  std::vector<Vector3> last(coins.size());
  // At most 200 frames of 0.02 s, which is 4 s.
  for (int frame = 0; frame < 200; ++frame) {
    Step(1);
    bool flying = false;
    for (size_t i = 0; i < coins.size(); ++i)
      if (coins[i] && coins[i]->activeSelf() && coins[i]->transform()->parent()) {
        // Overwritten while the coin is active, so it ends up holding the last place where the
        // coin was seen in flight.
        last[i] = coins[i]->transform()->position();
        flying = true;
      }
    if (!flying) break;
  }
  ASSERT_TRUE(FlyingCoins().empty());
  // Read after the flight, when the panel has been laid out.
  Vector3 counter = panel->curCoins->transform()->position();
  Vector3 middle = ui->UILayers[3]->position();
  // Were the counter near the middle, the check below would pass for coins that had never gone to
  // it.
  ASSERT_GT(Vector3::Distance(counter, middle), 1.0f) << "the counter is off the middle";
  // The tolerance is 5% of the distance from the middle to the counter, so it scales with the
  // layout.
  for (const Vector3& p : last)
    EXPECT_LT(Vector3::Distance(p, counter), 0.05f * Vector3::Distance(counter, middle));
}

TEST_F(ResultLoseTest, NoMultiplierOrOtherValuesPayNothing) {
  // A zero multiplier, a missing multiplier, and no values.
  for (UIObjs objs : {UIObjs{120, 0}, UIObjs{120}, UIObjs{}}) {
    UIResultPanel* panel = OpenResult(objs);
    ASSERT_NE(panel, nullptr);
    Seconds(1.2f);
    EXPECT_EQ(ToDecimalString(GameData::CoinCount()), "0");
    EXPECT_EQ(panel->CoinText->text(), "");
    EXPECT_TRUE(FlyingCoins().empty());
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the panel still opens and animates";
    // Deleted so that the next round loads a new panel with its own values.
    panel->OnDelete();
    Step(1);
  }
}

TEST_F(ResultLoseTest, TheBurstFansOutEvenlyFromStraightUp) {
  ui->UILayers[3]->gameObject();
  UIHelper::SpawnBreakUpUICoin(Vector3{0, 0, 0}, Vector3{0, 0, 0}, 8);
  Seconds(0.4f);  // scattered, waiting before the flight
  std::set<int> angles;
  for (GameObject* go : FlyingCoins()) {
    Vector3 p = go->transform()->localPosition();
    float len = std::sqrt(p.x * p.x + p.y * p.y);
    // The coins scatter to a distance between 65 and 155, with a hundredth allowed for rounding.
    EXPECT_GE(len, 65 - 0.01f);
    EXPECT_LE(len, 155 + 0.01f);
    // Turned anticlockwise from up: (-sin a, cos a).
    float deg = std::atan2(-p.x, p.y) * 57.29578f;
    // Negative angles wrap, so -90 becomes 270. The -0.5 limit keeps a coin at -0.2 degrees as 0,
    // where adding 360 would round it to 360 and miss the expected set.
    angles.insert(static_cast<int>(std::lround(deg < -0.5f ? deg + 360 : deg)));
  }
  // Eight coins share the circle, 360 / 8 = 45 degrees apart, starting at 0.
  EXPECT_EQ(angles, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));

  int calls = 0;
  // A burst of no coins makes none and does not call back either.
  UIHelper::SpawnBreakUpUICoin(Vector3{0, 0, 0}, Vector3{0, 0, 0}, 0, [&] { ++calls; });
  Seconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(FlyingCoins().empty());
}

TEST_F(ResultLoseTest, RestartDeletesTheLosePanelSwapsToTheStartPanelThenReloadsTheLevel) {
  // Restarting reloads the level, so a level manager has to be in the world.
  world().CreateGameObject("LevelManager")->AddComponent<LevelManager>();
  UILoadingPanel::Ins->OnClose();  // its cover would take the tap
  // Puts the in-game panel up, so that the restart has a panel to close.
  ui->OpenOne(UIPanelEnum::UIMainPanel);
  GameData::UpdateCoin(75);
  ui->OpenPanel(UIPanelEnum::UILosePanel, {});
  Step(2);
  auto* lose = dynamic_cast<UILosePanel*>(ui->GetPanelTrans(UIPanelEnum::UILosePanel));
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(lose->curCoins && lose->curCoins->coinText);
  EXPECT_EQ(lose->curCoins->coinText->text(), "75") << "the counter shows the balance";
  Seconds(1);  // the panel's animation has run

  // Reloading the level queues a loading step; each entry notes whether that has happened.
  std::vector<std::string> order;
  // isExcuteEnd turns false once a loading step is queued, which marks the reload as begun.
  auto reloaded = [] { return UILoadingPanel::Ins && !UILoadingPanel::Ins->isExcuteEnd; };
  ui->AddDeleteCall([&](UIPanelEnum p, bool) { order.push_back("delete " + UIPanelEnumName(p) + (reloaded() ? "!" : "")); });
  ui->AddCloseCall([&](UIPanelEnum p) { order.push_back("close " + UIPanelEnumName(p) + (reloaded() ? "!" : "")); });
  ui->AddOpenCall([&](UIPanelEnum p) { order.push_back("open " + UIPanelEnumName(p) + (reloaded() ? "!" : "")); });
  Tap(lose->restartBtn.get());
  // None of the entries carries a "!", so the panels were swapped before the reload began; the
  // next line shows that it did begin within the same tap.
  EXPECT_EQ(order, (std::vector<std::string>{"delete UILosePanel", "close UIMainPanel", "open UIStartPanel"}));
  EXPECT_TRUE(reloaded());
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIMainPanel));
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  EXPECT_EQ(ui->GetPanelTrans(UIPanelEnum::UILosePanel), nullptr);
}

}  // namespace
}  // namespace rw::test
