#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/panels/UILoadingPanel.h"

namespace rw::test {
namespace {

class LoadingPanelTest : public UiFixture {
 protected:
  UILoadingPanel* panel = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    BootUi(false);
    panel = UILoadingPanel::Ins.get();
    ASSERT_NE(panel, nullptr);
  }
  float fill() { return panel->fillImg->fillAmount(); }
  bool shown() { return panel->gameObject()->activeSelf(); }
};

TEST_F(LoadingPanelTest, QueuedStepsRunOneAfterAnotherAndAFullBarClosesThePanel) {
  panel->SetProgress(0.5f);
  Seconds(0.1f);
  EXPECT_GT(fill(), 0);
  EXPECT_LT(fill(), 0.5f);
  panel->SetProgress(1.0f);  // queued behind the running step
  Seconds(0.14f);
  EXPECT_GE(fill(), 0.5f) << "the first step has ended";
  EXPECT_LT(fill(), 0.8f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(fill(), 1);
  EXPECT_EQ(panel->mUIText->text(), "100.0%");
  Seconds(0.3f);
  EXPECT_TRUE(shown()) << "the panel waits 0.4 s after the bar is full";
  Seconds(0.16f);
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(fill(), 0) << "the bar is reset for the next load";
}

TEST_F(LoadingPanelTest, AStepAfterTheRunnerWentIdleStartsAtOnce) {
  panel->SetProgress(0.0f);
  Seconds(3);
  EXPECT_TRUE(panel->isExcuteEnd);
  panel->SetProgress(1.0f);
  EXPECT_FALSE(panel->isExcuteEnd);
  Seconds(0.5f);
  EXPECT_TRUE(shown());
  Seconds(0.2f);
  EXPECT_FALSE(shown()) << "closed 0.6 s after the second call";
}

TEST_F(LoadingPanelTest, HalfwayTheTextShowsThePercentWithOneDecimal) {
  panel->SetProgress(0.5f);
  Seconds(0.3f);
  EXPECT_EQ(panel->mUIText->text(), "50.0%");
  EXPECT_TRUE(shown()) << "a bar that is not full keeps the panel";
}

TEST_F(LoadingPanelTest, TheWhiteCoverAndItsFadeOut) {
  panel->SetProgress(1);
  EXPECT_FALSE(panel->bgGo->activeSelf());
  EXPECT_FALSE(panel->sliderGo->activeSelf());
  EXPECT_FLOAT_EQ(panel->whiteImg->color().a, 1);
  panel->SetProgress(2);
  Seconds(1.5f);
  EXPECT_LT(panel->whiteImg->color().a, 0.8f);
  EXPECT_GT(panel->whiteImg->color().a, 0.2f);
  EXPECT_TRUE(shown());
  Seconds(0.6f);
  EXPECT_FALSE(shown()) << "closed 2 s after the call";
  // The next load shows the bar again.
  panel->SetProgress(0.5f);
  EXPECT_TRUE(shown() && panel->bgGo->activeSelf() && panel->sliderGo->activeSelf());
}

TEST_F(LoadingPanelTest, AZeroStepOnAHiddenPanelRunsWithoutShowingIt) {
  panel->OnClose();
  panel->SetProgress(0.0f);
  EXPECT_FALSE(panel->isExcuteEnd);
  Seconds(0.3f);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(panel->isExcuteEnd);
}

}  // namespace
}  // namespace rw::test
