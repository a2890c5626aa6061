/*
 * Pins down how UIAniCommon sorts its entries into steps, plays them both ways and treats loops,
 * overlapping requests and a missing target. A test creates its elements first, because the
 * entries hold pointers to them, then calls Build, starts a run and advances frames by hand. `ani`
 * is null until Build has run.
 */
#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "support/TestWorld.h"
#include "ui/UIAniCommon.h"

namespace rw::test {
namespace {

class UIAniCommonTest : public TestWorld {
 protected:
  GameObject* panel = nullptr;
  UIAniCommon* ani = nullptr;
  Transform* a = nullptr;
  Transform* b = nullptr;
  Transform* c = nullptr;

  // The panel is built inactive so the entries are in place when its Awake builds the steps.
  void Build(std::vector<UIAniInfo> entries) {
    panel = world().CreateGameObject("Panel");
    panel->SetActive(false);
    ani = panel->AddComponent<UIAniCommon>();
    ani->AniGrousps = std::move(entries);
    panel->SetActive(true);
  }
  Transform* Element(const char* name) {
    GameObject* go = world().CreateGameObject(name);
    return go->transform();
  }
  static UIAniInfo MoveX(Transform* t, float to, float time, int order) {
    UIAniInfo i;
    i.AniTarget = t;
    i.AniEnum = UIAniEnum::MoveX;
    i.MoveFrom = 0;
    i.MoveTo = to;
    i.AniTime = time;
    i.AniOrder = order;
    return i;
  }
  static UIAniInfo Scale(Transform* t, float time, int order) {
    UIAniInfo i;
    i.AniTarget = t;
    i.AniEnum = UIAniEnum::Scale;
    i.ScaleFrom = Vector3{0, 0, 0};
    i.ScaleTo = Vector3{1, 1, 1};
    i.AniTime = time;
    i.AniOrder = order;
    return i;
  }
};

TEST_F(UIAniCommonTest, StepsPlayInRisingOrderAndWaitForTheirSlowestEntry) {
  a = Element("A");
  b = Element("B");
  c = Element("C");
  a->SetLocalPosition({5, 7, 9});
  // The order-2 entry sits between the two order-0 ones and order 1 is absent, so neither list
  // position nor gaps may matter. Expected timeline: a ends at 0.3 s, b at 0.5 s, then c runs
  // until 0.7 s.
  Build({MoveX(a, 100, 0.3f, 0), Scale(c, 0.2f, 2), MoveX(b, 100, 0.5f, 0)});
  // Building alone puts the elements at their start values: x drops from 5 to 0 before anything is
  // played.
  EXPECT_EQ(a->localPosition(), (Vector3{0, 7, 9})) << "MoveX keeps y and z";
  EXPECT_EQ(c->localScale(), (Vector3{0, 0, 0}));

  bool ended = false;
  float t0 = Time::time();
  ani->PlayForward([&] { ended = true; });
  Step(1);
  EXPECT_TRUE(ani->isInAni);
  Step(22);  // 0.44 s: a done, b still moving, c waiting
  EXPECT_FLOAT_EQ(a->localPosition().x, 100);
  EXPECT_LT(b->localPosition().x, 100);
  EXPECT_EQ(c->localScale().x, 0);
  Step(6);  // 0.56 s: b done, c has started
  EXPECT_FLOAT_EQ(b->localPosition().x, 100);
  EXPECT_FALSE(ended);
  Step(4);
  EXPECT_GT(c->localScale().x, 0);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(StepUntil([&] { return ended; }, 10));
  // The window of 0.67 to 0.81 s rules out entries played strictly one by one, which would take
  // 0.3 + 0.5 + 0.2 = 1.0 s.
  EXPECT_NEAR(Time::time() - t0, 0.74f, 0.07f) << "about 0.7 s for the whole run";
  EXPECT_FALSE(ani->isInAni);

  // Backward: the order-2 entry first, the others only after it.
  ended = false;
  ani->PlayBack([&] { ended = true; });
  // 0.12 s falls inside c's 0.2 s, so c is shrinking while a has not moved yet.
  Step(6);
  EXPECT_LT(c->localScale().x, 1);
  EXPECT_FLOAT_EQ(a->localPosition().x, 100);
  EXPECT_TRUE(StepUntil([&] { return ended; }, 60));
  EXPECT_FLOAT_EQ(a->localPosition().x, 0);
  EXPECT_FLOAT_EQ(c->localScale().x, 0);
}

TEST_F(UIAniCommonTest, AnEmptyRunEndsBeforePlayForwardReturns) {
  Build({});
  int ended = 0;
  ani->PlayForward([&] { ++ended; });
  // No frame was stepped: the callback runs inside the call, so a caller must have its state ready
  // before PlayForward.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(ani->isInAni);
}

TEST_F(UIAniCommonTest, ARunInProgressIgnoresFurtherRequests) {
  a = Element("A");
  Build({MoveX(a, 10, 0.4f, 0)});
  int forward = 0, back = 0;
  ani->PlayForward([&] { ++forward; });
  ani->PlayBack([&] { ++back; });
  ani->PlayForward([&] { ++forward; });
  // 0.8 s is twice the length of the run, which gives a queued request time to show itself.
  // Refused requests are dropped together with their callbacks.
  Step(40);
  EXPECT_EQ(forward, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(UIAniCommonTest, AnEndlessLoopKeepsGoingAfterTheRunAndPlayBackStopsItWhereItIs) {
  a = Element("A");
  UIAniInfo loop = MoveX(a, 50, 0.3f, 0);
  loop.LoopType = AniLoopType::Loop;
  loop.Loops = -1;
  Build({loop});
  bool ended = false;
  ani->PlayForward([&] { ended = true; });
  Step(2);
  EXPECT_TRUE(ended) << "a loop does not hold up its step";
  Step(40);
  float x1 = a->localPosition().x;
  // One pass takes 15 frames, so three frames later a running loop is at another point of its
  // path.
  Step(3);
  EXPECT_NE(a->localPosition().x, x1) << "still moving";
  // The run itself has ended, so this request is not ignored. It also shows that a null callback
  // is accepted.
  ani->PlayBack(nullptr);
  float stopped = a->localPosition().x;
  Step(20);
  EXPECT_FLOAT_EQ(a->localPosition().x, stopped);
}

TEST_F(UIAniCommonTest, AnEntryWithoutTargetIsLogged) {
  Build({UIAniInfo{}});
  // The error comes from building the steps; nothing has been played.
  EXPECT_EQ(log().Count(LogLevel::Error, "请设置target!!"), 1);
}

}  // namespace
}  // namespace rw::test
