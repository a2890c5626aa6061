/*
 * Checks countdown timers, first a bare Timer driven by hand and then timers held by name in the
 * TimerManager singleton, which updates them as frames are stepped. A timer that has run out calls
 * its destroy action but stays in the manager until RemoveTimer is called, usually from that very
 * action.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/TimerManager.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

using TimerManagerTest = test::TestWorld;

TEST(TimerObject, CountsDownAndPausingOnlySilencesUpdates) {
  std::vector<float> updates;
  int destroyed = 0, enabled = 0, awoken = 0;
  // Starts with 1.0 s left of a total of 5.0.
  Timer t(1.0f, 5.0f, [&](float left) { updates.push_back(left); }, [&] { ++destroyed; },
          [&] { ++awoken; }, [&] { ++enabled; });
  EXPECT_EQ(enabled, 1);  // at construction
  EXPECT_EQ(awoken, 0);
  t.OnUpdate(0.25f);
  // The countdown goes on while paused: 0.75 falls to 0.5 without a report, and the next one says
  // 0.25.
  t.SetTimerTrick(true);
  t.OnUpdate(0.25f);
  t.SetTimerTrick(false);
  t.OnUpdate(0.25f);
  EXPECT_EQ(updates, (std::vector<float>{0.75f, 0.25f}));
  t.OnUpdate(0.25f);  // reaches 0
  t.OnUpdate(0.25f);  // still not removed: fires again
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(updates.size(), 2u);
  EXPECT_FLOAT_EQ(t.LeftTime, -0.25f);
}

TEST_F(TimerManagerTest, SingletonKeepsTheFirstAndDestroysOthersOrCreatesOne) {
  auto* a = world().CreateGameObject("A")->AddComponent<TimerManager>();
  auto* b = world().CreateGameObject("B")->AddComponent<TimerManager>();
  EXPECT_EQ(TimerManager::Instance(), a);
  Step();
  // The whole game object of the second manager is gone, not just its component.
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_EQ(TimerManager::Instance(), a);
  (void)b;

  Destroy(a->gameObject());
  Step();
  // With no manager left, asking for the instance creates one on an object of its own.
  TimerManager* made = TimerManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "[singleton]TimerManager");
  EXPECT_EQ(TimerManager::Instance(), made);
}

TEST_F(TimerManagerTest, SameNameExtendsTheFirstTimerUpToItsTotal) {
  TimerManager* m = TimerManager::Instance();
  int awoken = 0;
  m->AddTimer("boost", std::make_shared<Timer>(2.0f, 3.0f, nullptr, nullptr, [&] { ++awoken; }));
  auto first = m->GetTimer("boost");
  // The new timer lends just its remaining time: 2.0 + 0.5 = 2.5. Its total of 10 is ignored, so
  // the next addition, 4.5, is cut to 3.0.
  m->AddTimer("boost", std::make_shared<Timer>(0.5f, 10.0f, nullptr, nullptr, [&] { ++awoken; }));
  EXPECT_EQ(m->GetTimer("boost"), first);
  EXPECT_FLOAT_EQ(first->LeftTime, 2.5f);
  m->AddTimer("boost", std::make_shared<Timer>(2.0f, 10.0f));
  EXPECT_FLOAT_EQ(first->LeftTime, 3.0f);  // capped at the first timer's total
  EXPECT_EQ(awoken, 1);
}

TEST_F(TimerManagerTest, FrameUpdatesRunDownTimersWhichRemoveThemselves) {
  TimerManager* m = TimerManager::Instance();
  int done = 0;
  m->AddTimer("t", std::make_shared<Timer>(0.1f, 0.1f, nullptr, [&] {
                ++done;
                // Removes the timer from within its own update, which the manager has to survive.
                m->RemoveTimer("t");
              }));
  int stubborn = 0;
  m->AddTimer("s", std::make_shared<Timer>(0.05f, 0.05f, nullptr, [&] { ++stubborn; }));
  Step(10, 0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(m->IsContains("t"));
  EXPECT_TRUE(m->IsContains("s"));
  // Out of time at the third step (0.06 s), it fires in steps 3 to 10, eight times; 7 allows for
  // float rounding.
  EXPECT_GE(stubborn, 7);  // fires on every update once run out
}

TEST_F(TimerManagerTest, FinishTimersCallsOneDestroyActionPerFrame) {
  TimerManager* m = TimerManager::Instance();
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    std::string name = "t" + std::to_string(i);
    // i and name are copied because the action runs after the loop has ended. At 100 s no timer
    // runs out by itself.
    m->AddTimer(name, std::make_shared<Timer>(100.0f, 100.0f, nullptr, [&, i, name] {
                  order.push_back(i);
                  m->RemoveTimer(name);
                }));
  }
  // Calls the first destroy action at once; the others follow one per stepped frame.
  m->FinishTimers();
  EXPECT_EQ(order, std::vector<int>{0});
  Step(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  Step(3);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(TimerManagerTest, RemovingAnUnknownNameIsLogged) {
  TimerManager::Instance()->RemoveTimer("nope");
  EXPECT_EQ(log().Count(LogLevel::Error, "nope"), 1);
}

}  // namespace
