/*
 * Runs coroutines on a probe behaviour in a test world and checks the frame in which they resume.
 * The routines write marks of the form "name@frame" into the probe or bump a counter, the tests
 * advance the world with Step, and the marks are read back as frame numbers. StartCoroutine runs
 * the body at once up to its first suspension, so marks made before an await carry the frame of
 * the call. The later tests stop routines by handle, by deactivation and by Destroy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

class Probe : public Behaviour {
 public:
  std::vector<std::string> events;
  // Matches the name together with its "@", so "child" would not match "child-end@1". The first
  // match wins, and -1 means the mark was not made.
  int frameAt(const std::string& e) const {
    for (auto& s : events)
      if (s.rfind(e + "@", 0) == 0) return std::stoi(s.substr(e.size() + 1));
    return -1;
  }
  void Mark(const std::string& e) { events.push_back(e + "@" + std::to_string(Time::frameCount())); }
};

using RoutineTest = test::TestWorld;

Routine Body(Probe* p) {
  p->Mark("begin");
  co_await NextFrame();
  p->Mark("next");
  co_await WaitForSeconds(0.1f);
  p->Mark("seconds");
  co_await WaitForEndOfFrame();
  p->Mark("eof");
}

TEST_F(RoutineTest, StartRunsToFirstSuspensionAndEachAwaitResumesInItsFrame) {
  auto* p = world().CreateGameObject("p")->AddComponent<Probe>();
  Step(1);  // frame 1
  p->StartCoroutine(Body(p));
  EXPECT_EQ(p->frameAt("begin"), 1);
  EXPECT_EQ(p->frameAt("next"), -1);
  Step(1);
  EXPECT_EQ(p->frameAt("next"), 2);
  // 0.1 s at 0.02 s a frame: time reaches start + 0.1 five frames later.
  Step(6);
  EXPECT_EQ(p->frameAt("seconds"), 7);
  EXPECT_EQ(p->frameAt("eof"), 7);  // end of the same frame
}

Routine Child(Probe* p) {
  p->Mark("child-start");
  co_await NextFrame();
  p->Mark("child-end");
}

Routine Parent(Probe* p) {
  co_await Child(p);
  p->Mark("parent-after");
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenChildEnds) {
  auto* p = world().CreateGameObject("p")->AddComponent<Probe>();
  p->StartCoroutine(Parent(p));
  EXPECT_EQ(p->frameAt("child-start"), 0);
  Step(1);
  EXPECT_EQ(p->frameAt("child-end"), 1);
  EXPECT_EQ(p->frameAt("parent-after"), 1);
}

Routine Forever(int* count) {
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, StopByHandleAndOwnerLifetimeEndRoutines) {
  auto* go = world().CreateGameObject("p");
  auto* p = go->AddComponent<Probe>();
  int a = 0, b = 0, c = 0;
  Coroutine ha = p->StartCoroutine(Forever(&a));
  p->StartCoroutine(Forever(&b));
  auto* other = world().CreateGameObject("q")->AddComponent<Probe>();
  other->StartCoroutine(Forever(&c));
  Step(2);
  // One count at the start plus one for each of the two steps.
  EXPECT_EQ(a, 3);
  p->StopCoroutine(ha);
  Step(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  go->SetActive(false);  // deactivation ends the owner's routines
  Step(2);
  EXPECT_EQ(b, 5);
  go->SetActive(true);
  Step(1);
  EXPECT_EQ(b, 5);
  Destroy(other->gameObject());
  int before = c;
  Step(3);
  EXPECT_EQ(c, before + 1);  // runs in the frame of Destroy, never after
  EXPECT_EQ(world().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, WaitUntilAndRealtimeAtTimeScaleZero) {
  auto* p = world().CreateGameObject("p")->AddComponent<Probe>();
  bool flag = false;
  // The lambda captures nothing: its arguments are copied into the coroutine's frame, while
  // captures would live in the lambda object and die with it.
  auto r = [](Probe* p, bool* flag) -> Routine {
    co_await WaitUntil([flag] { return *flag; });
    p->Mark("until");
    co_await WaitForSecondsRealtime(0.05f);
    p->Mark("real");
  };
  p->StartCoroutine(r(p, &flag));
  Step(3);
  EXPECT_EQ(p->frameAt("until"), -1);
  flag = true;
  Step(1);
  EXPECT_EQ(p->frameAt("until"), 4);
  Time::SetTimeScale(0);
  Step(3);
  // At 0.02 s a frame, 0.04 s have passed in frame 6 and 0.06 s in frame 7.
  EXPECT_EQ(p->frameAt("real"), 7);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace rw
