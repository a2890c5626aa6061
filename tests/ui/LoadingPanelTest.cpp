/*
 * Drives the loading panel through its progress calls and checks bar, text, cover and visibility
 * at chosen moments. Float progress values queue steps that move the bar, and a full bar closes
 * the panel after a delay; integer values work a white cover instead. The isExcuteEnd flag tells
 * whether the queue is idle. Most checks sit between two timed events, so changing a duration in
 * the panel means moving the waits here.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/canvas/CanvasGroup.h"
#include "ui/panels/UILoadingPanel.h"

namespace rw::test {
namespace {

class LoadingPanelTest : public UiFixture {
 protected:
  UILoadingPanel* panel = nullptr;
  // The panel exists once the interface has booted, so it is fetched last.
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
  // 0.24 s after the first call: the bar is past 0.5 but the second step is still under way.
  Seconds(0.14f);
  EXPECT_GE(fill(), 0.5f) << "the first step has ended";
  EXPECT_LT(fill(), 0.8f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(fill(), 1);
  EXPECT_EQ(panel->mUIText->text(), "100.0%");
  Seconds(0.3f);
  EXPECT_TRUE(shown()) << "the panel waits 0.4 s after the bar is full";
  // 0.9 s in total, which is past the 0.4 s wait that follows the full bar.
  Seconds(0.16f);
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(fill(), 0) << "the bar is reset for the next load";
}

TEST_F(LoadingPanelTest, AStepAfterTheRunnerWentIdleStartsAtOnce) {
  panel->SetProgress(0.0f);
  // Long enough for the zero step to end and the queue to go idle.
  Seconds(3);
  EXPECT_TRUE(panel->isExcuteEnd);
  panel->SetProgress(1.0f);
  EXPECT_FALSE(panel->isExcuteEnd);
  // The step and the 0.4 s wait add up to 0.6 s, so the panel is looked at after 0.5 s and again
  // after 0.7 s.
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
  // The argument's type matters: the integer 1 puts up the white cover, while 1.0f would move the
  // bar.
  panel->SetProgress(1);
  EXPECT_FALSE(panel->bgGo->activeSelf());
  EXPECT_FALSE(panel->sliderGo->activeSelf());
  EXPECT_FLOAT_EQ(panel->whiteImg->color().a, 1);
  panel->SetProgress(2);
  // Partway through the fade, so the alpha must lie between the two ends.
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
  // Hides the panel first; the zero step must still run to its end without bringing it back.
  panel->OnClose();
  panel->SetProgress(0.0f);
  EXPECT_FALSE(panel->isExcuteEnd);
  Seconds(0.3f);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(panel->isExcuteEnd);
}

TEST_F(LoadingPanelTest, TapsGoThroughOnceTheBarIsAskedToFillAndAreHeldAgainByTheNextLoad) {
  auto holds = [&] { return CanvasGroup::BlocksRaycasts(panel->transform()); };
  EXPECT_TRUE(holds()) << "while the tables and the level load";
  panel->SetProgress(0.5f);
  EXPECT_TRUE(holds());
  panel->SetProgress(1.0f);
  EXPECT_FALSE(holds()) << "the scene is there: the bar's animation waits on nothing";
  EXPECT_TRUE(shown()) << "the panel still finishes its look";
  Seconds(1);
  EXPECT_FALSE(shown());
  panel->SetProgress(0.0f);
  EXPECT_TRUE(holds()) << "the next level switch";
}

TEST_F(LoadingPanelTest, CloseNowDropsWhatWasStillToComeSoItCannotCloseTheNextLoad) {
  panel->SetProgress(0.5f);
  panel->SetProgress(1.0f);
  panel->SetProgress(2);  // the white cover's delayed fade
  // Chosen so that the second bar step and the cover's fade are both unfinished when CloseNow is
  // called.
  Seconds(0.25f);
  panel->CloseNow();
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(fill(), 0);
  EXPECT_FLOAT_EQ(panel->whiteImg->color().a, 0);
  EXPECT_TRUE(panel->isExcuteEnd);
  // A new load shows the panel; nothing left over from the last one may close it.
  panel->SetProgress(0.3f);
  // Longer than either the full bar's close or the 2 s fade would have taken, so a leftover of one
  // would show here.
  Seconds(3);
  EXPECT_TRUE(shown());
  EXPECT_FLOAT_EQ(fill(), 0.3f);
}

}  // namespace
}  // namespace rw::test
