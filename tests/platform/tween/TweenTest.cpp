/*
 * Checks tweens by advancing a test world frame by frame and comparing the animated values and
 * callback counts with figures worked out from the elapsed time. Free float tweens run on the
 * fixture's value member, which their getter reads and their setter writes; others act on
 * transforms, canvas groups and materials, alone or as steps of a sequence. Step takes a frame
 * count and a frame length, and where the length is left out the sums count 0.02 s a frame. Checks
 * for an exact final value often run a frame or more past the nominal end first.
 */
#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

class TweenTest : public test::TestWorld {
 protected:
  // A free float tween 0 -> 1 over `duration`.
  Tween Value(float duration) {
    // Both lambdas capture the fixture, so tweens made here share one float, and two running at
    // once would both write it.
    return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, 1.0f,
                              duration);
  }
  float value = 0;
};

TEST_F(TweenTest, EasesStartAtZeroEndAtOneAndShapeTheMiddle) {
  // Walks the curves by enumerator number, so one numbered outside Linear to InOutBounce is not
  // covered here. The trace puts the number into a failure message, which would otherwise not tell
  // the curve.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0), 0, 1e-5);
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1), 1, 1e-5);
  }
  struct Case {
    Ease ease;
    // Expected value after five frames of 0.05 s, which is half of the 0.5 s tween. At progress
    // 0.5 OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.5 * 0.5 = 0.25; Unset must match
    // OutQuad.
    float atQuarterOfHalfSecond;
  } cases[] = {{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InQuad, 0.25f},
               {Ease::InOutQuad, 0.5f}, {Ease::Unset, 0.75f}};
  for (const Case& c : cases) {
    value = 0;
    Tween t = Value(0.5f).SetEase(c.ease);
    Step(5, 0.05f);
    EXPECT_NEAR(value, c.atQuarterOfHalfSecond, 1e-4) << static_cast<int>(c.ease);
    // The next case reuses value, so this tween must not go on writing to it.
    t.Kill();
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenEndsExactlyOnItsValue) {
  int completes = 0;
  Tween t = Value(0.5f).OnComplete([&] { ++completes; });
  Step(5, 0.05f);
  EXPECT_NEAR(value, 0.75f, 1e-4);
  // Eleven frames make 0.55 s, one frame more than needed, so rounding in the summed frame times
  // cannot leave the tween short of its end.
  Step(6, 0.05f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());  // auto-killed
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheTweenStarts) {
  Tween t = Value(1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(4, 0.1f);
  EXPECT_EQ(value, 0.0f);
  // Had the start been taken at creation, the last check would see 0.5. Taken after the delay it
  // is 0.5 itself, and half way from there to 1 is 0.75.
  value = 0.5f;  // moved by someone else during the delay
  Step(1, 0.1f);
  Step(5, 0.1f);  // half way through the tween proper
  EXPECT_NEAR(value, 0.75f, 1e-4);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
  struct Case {
    LoopType type;
    // At 1.25 s the second loop is a quarter done: Restart is at 0.25 again, while Yoyo runs back
    // from 1 and is at 0.75. A yoyo of two loops therefore ends on its start value, 0.
    float at1_25, atEnd;
  } cases[] = {{LoopType::Restart, 0.25f, 1.0f}, {LoopType::Yoyo, 0.75f, 0.0f}};
  for (const Case& c : cases) {
    value = 0;
    int steps = 0, completes = 0;
    // The handle is dropped on purpose of the chain's end: the tween runs on without one.
    Value(1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Step(25, 0.05f);
    EXPECT_NEAR(value, c.at1_25, 1e-4);
    EXPECT_EQ(steps, 1);
    Step(20, 0.05f);
    EXPECT_NEAR(value, c.atEnd, 1e-4);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingAndABigStepCrossesSeveralLoops) {
  int steps = 0;
  Tween t = Value(0.1f).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; });
  Step(1, 0.325f);  // one frame over three loops
  // The step callback has to run once per loop crossed, not once per frame. 0.325 s is three loops
  // of 0.1 s plus 0.025 s, a quarter of the fourth.
  EXPECT_EQ(steps, 3);
  EXPECT_NEAR(value, 0.25f, 1e-3);
  // Adds 2 s, 2.325 s in all, which makes 23 finished loops.
  Step(100, 0.02f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(steps, 23);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  int completes = 0, kills = 0;
  Tween a = Value(1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Step(5, 0.05f);
  // Killing without completing leaves the value where it stood and skips OnComplete, but OnKill
  // still runs.
  a.Kill(false);
  float stopped = value;
  Step(30, 0.05f);
  EXPECT_EQ(value, stopped);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);

  value = 0;
  Tween b = Value(1.0f).OnComplete([&] { ++completes; });
  Step(2, 0.05f);
  // Jumps to the end value and runs OnComplete at once, after only 0.1 s of the 1 s tween.
  b.Complete();
  b.Kill(true);  // already complete: no second call
  Step(30, 0.05f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);

  // A dead handle does nothing.
  b.SetEase(Ease::Linear).SetLoops(3).Kill(true);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenOfTheTransformOnce) {
  GameObject* go = world().CreateGameObject("mover");
  int completes = 0;
  TweenMove(go->transform(), {10, 0, 0}, 1).OnComplete([&] { ++completes; });
  TweenScale(go->transform(), 2.0f, 1).OnComplete([&] { ++completes; });
  // Has no transform as its target, so the kill by target below must pass it by.
  Tween other = Value(1.0f);
  Step(3);
  EXPECT_TRUE(Tweens::IsTweening(go->transform()));
  // Returns how many tweens it ended. With true each one first jumps to its end value and runs its
  // OnComplete, so position and scale are final although only three frames have passed.
  EXPECT_EQ(Tweens::Kill(go->transform(), true), 2);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
  EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(Tweens::IsTweening(go->transform()));
  EXPECT_TRUE(other.IsActive());
  Step(60);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillingItselfFromItsOwnUpdateIsSafe) {
  int updates = 0, completes = 0;
  // Declared before it is assigned because the update callback captures the handle by reference
  // and kills through it.
  Tween t;
  t = Value(1.0f).OnUpdate([&] {
    if (++updates == 3) t.Kill(true);
  }).OnComplete([&] { ++completes; });
  // Twenty frames are 0.4 s of a 1 s tween, so the end value and the completion can only come from
  // the kill in the third update.
  Step(20);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZero) {
  Time::SetTimeScale(0);
  float scaled = 0;
  Tweens::To<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 0.5f)
      .SetEase(Ease::Linear);
  Value(0.5f).SetEase(Ease::Linear).SetUpdate(true);
  bool called = false, calledScaled = false;
  // A delayed call counts real time by default; the false in the next one ties it to the time
  // scale, so at scale 0 it never comes due.
  Tweens::DelayedCall(0.2f, [&] { called = true; });
  Tweens::DelayedCall(0.2f, [&] { calledScaled = true; }, false);
  Step(5, 0.05f);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_TRUE(called);
  EXPECT_FALSE(calledScaled);
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
  GameObject* go = world().CreateGameObject("doomed");
  int completes = 0, updates = 0;
  Tween t = TweenLocalMove(go->transform(), {0, 5, 0}, 1).OnComplete([&] { ++completes; })
                .OnUpdate([&] { ++updates; });
  Step(5);
  Destroy(go);
  Step(1);
  // Counted after the frame that follows Destroy, so an update during that frame is allowed but
  // none later. The 80 frames after it outlast the 1 s duration, which shows that the tween ended
  // without completing.
  int before = updates;
  Step(80);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(updates, before);
  t.Kill(true);  // nothing left to complete
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, TransformShortcutsReachTheirEnds) {
  GameObject* parent = world().CreateGameObject("p");
  GameObject* go = world().CreateGameObject("c");
  go->transform()->SetParent(parent->transform(), false);
  parent->transform()->SetPosition({1, 0, 0});
  TweenLocalMoveX(go->transform(), 3, 0.2f);
  TweenMoveY(go->transform(), 2, 0.2f);
  TweenLocalRotate(go->transform(), {0, 270, 0}, 0.2f);  // the short way: -90
  // Turns by the angles as given, so half way it is at 135. The short way to 270 would be at -45,
  // which reads as 315.
  Tween half = TweenLocalRotate(parent->transform(), {0, 270, 0}, 0.2f, RotateMode::FastBeyond360)
                   .SetEase(Ease::Linear);
  Step(5);
  EXPECT_NEAR(parent->transform()->localEulerAngles().y, 135, 1e-2);  // as given: via 135
  Step(6);
  EXPECT_NEAR(go->transform()->localPosition().x, 3, 1e-4);
  EXPECT_NEAR(go->transform()->position().y, 2, 1e-4);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 270, 1e-2);

  GameObject* looker = world().CreateGameObject("l");
  TweenLookAt(looker->transform(), {5, 0, 0}, 0.1f);
  Step(6);
  EXPECT_NEAR(looker->transform()->forward().x, 1, 1e-4);
}

TEST_F(TweenTest, RotationFastTakesTheShortWay) {
  GameObject* go = world().CreateGameObject("r");
  go->transform()->SetLocalEulerAngles({0, 350, 0});
  TweenLocalRotate(go->transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
  // Half of the 1 s turn. The short way from 350 to 10 is +20 degrees and passes 0 here; the long
  // way would be at 180.
  Step(25);
  float y = go->transform()->localEulerAngles().y;
  EXPECT_NEAR(y, 0, 1e-2) << "went " << y << " instead of through 0";
}

TEST_F(TweenTest, SequenceLengthAndStepsThatStartWhereTheLastEnded) {
  GameObject* go = world().CreateGameObject("s");
  Transform* t = go->transform();
  std::vector<std::string> calls;
  Sequence s = Tweens::Sequence();
  // The first move fills 0 to 0.5 s and the second 0.5 to 0.8 s. Join starts the scale together
  // with the second move, so it ends last, at 1.1 s; the interval then puts the callback at 1.3 s.
  s.Append(TweenLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .Append(TweenLocalMoveX(t, 3, 0.3f).SetEase(Ease::Linear))
      .Join(TweenScale(t, 2.0f, 0.6f).SetEase(Ease::Linear))
      .AppendInterval(0.2f)
      .AppendCallback([&] { calls.push_back("callback"); })
      .OnComplete([&] { calls.push_back("complete"); });
  EXPECT_NEAR(s.Duration(), 1.3f, 1e-5);
  Step(10, 0.05f);  // 0.5 s
  EXPECT_NEAR(t->localPosition().x, 1, 1e-4);
  Step(3, 0.05f);  // 0.65 s: half of the second move, a quarter of the scale
  // The second move takes its start when its turn comes: from 1 to 3, half way is 2. A start of 0
  // taken at creation would give 1.5.
  EXPECT_NEAR(t->localPosition().x, 2, 1e-3);
  EXPECT_NEAR(t->localScale().x, 1.25f, 1e-3);
  Step(12, 0.05f);  // 1.25 s
  EXPECT_TRUE(calls.empty());
  Step(2, 0.05f);
  // The callback sits at the very end of the sequence, and must still run before OnComplete.
  EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, InsertedStepsRunSideBySideAndTheLongestSetsTheLength) {
  GameObject* go = world().CreateGameObject("i");
  Transform* t = go->transform();
  int called = 0;
  Sequence s = Tweens::Sequence();
  // The move covers 0 to 0.4 s and the inserted scale 0.2 to 0.7 s, so the inserted step, not the
  // appended one, sets the length.
  s.Append(TweenLocalMoveX(t, 4, 0.4f).SetEase(Ease::Linear))
      .Insert(0.1f, TweenScale(t, 3.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.1f))
      .InsertCallback(0.3f, [&] { ++called; });
  EXPECT_NEAR(s.Duration(), 0.7f, 1e-5);  // the delay shifts the inserted scale to 0.2 s
  Step(10, 0.02f);                          // 0.2 s
  EXPECT_NEAR(t->localPosition().x, 2, 1e-3);
  EXPECT_EQ(t->localScale().x, 1.0f);
  EXPECT_EQ(called, 0);
  Step(10, 0.02f);  // 0.4 s
  // The scale has run 0.2 s of its 0.5 s: 1 + 0.4 * 2 = 1.8.
  EXPECT_NEAR(t->localScale().x, 1.8f, 1e-3);
  EXPECT_EQ(called, 1);
  Step(20, 0.02f);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LoopingSequenceRewindsAndRunsItsCallbacksEveryLoop) {
  GameObject* go = world().CreateGameObject("b");
  Transform* t = go->transform();
  int atStart = 0, atMiddle = 0;
  Sequence s = Tweens::Sequence();
  // One pass lasts 0.4 s: this callback at 0, shrinking to 0.5 until 0.2 s, the middle callback,
  // then growing to 2.
  s.AppendCallback([&] { ++atStart; })
      .Append(TweenScale(t, 0.5f, 0.2f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++atMiddle; })
      .Append(TweenScale(t, 2.0f, 0.2f).SetEase(Ease::Linear))
      .SetLoops(-1);
  Step(10);  // 0.2 s: end of the first step
  EXPECT_NEAR(t->localScale().x, 0.5f, 1e-4);
  Step(9);  // 0.38 s: near the end of the first pass
  // The growing step is 0.18 s into its 0.2 s: 0.5 + 0.9 * 1.5 = 1.85.
  EXPECT_NEAR(t->localScale().x, 1.85f, 1e-3);
  Step(6);  // 0.1 s into the second pass: rewound to 1, half way to 0.5
  EXPECT_NEAR(t->localScale().x, 0.75f, 1e-3);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atMiddle, 1);
  Step(75);  // 2 s in total: five passes
  // One more than the five finished passes, because the sixth begins at exactly 2 s and its
  // opening callback has already run.
  EXPECT_EQ(atStart, 6);
  EXPECT_EQ(atMiddle, 5);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, SequenceWithADestroyedTargetGoesOn) {
  GameObject* gone = world().CreateGameObject("gone");
  int completes = 0;
  Sequence s = Tweens::Sequence();
  s.Append(TweenMoveX(gone->transform(), 5, 0.2f)).Append(Value(0.2f)).OnComplete([&] { ++completes; });
  Step(2);
  // Happens 0.04 s in, in the middle of the first step. The second step must still run and bring
  // the sequence to its completion.
  Destroy(gone);
  Step(30);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(value, 1.0f);
}

// Started during a frame, a tween first moves in the next frame: a 0.1 s tween made in
// Update is done five frames later, not four.
class StartsTween : public Behaviour {
 public:
  // Not owned. It has to be set before the first Update, since the tween reads and writes through
  // it.
  float* v = nullptr;
  bool made = false;
  void Update() override {
    // Without this guard each frame would start another tween on the same float.
    if (made) return;
    made = true;
    Tweens::To<float>([this] { return *v; }, [this](const float& x) { *v = x; }, 1.0f, 0.1f)
        .SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, ATweenMadeInUpdateStartsNextFrame) {
  auto* b = world().CreateGameObject("maker")->AddComponent<StartsTween>();
  b->v = &value;
  Step(1);
  EXPECT_EQ(value, 0.0f);
  // Frames two to five give the tween 0.08 s of its 0.1 s, hence 0.8. Had it also moved in the
  // frame that made it, it would be finished by now.
  Step(4);
  EXPECT_NEAR(value, 0.8f, 1e-4);
  Step(1);
  EXPECT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace rw

#include "platform/canvas/CanvasGroup.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/RenderTweens.h"

namespace rw {
namespace {

using TweenShortcutTest = test::TestWorld;

TEST_F(TweenShortcutTest, CanvasAndMaterialShortcutsAndAMaterialNobodyHolds) {
  auto* group = world().CreateGameObject("panel")->AddComponent<CanvasGroup>();
  TweenFade(group, 0.0f, 0.2f).SetEase(Ease::Linear);
  auto mat = std::make_shared<Material>();
  mat->SetFloat("_ShowScale", 0);
  // Runs twice as long as the fade. After 0.1 s it is a quarter of the way from 0 to 2, so both
  // checks expect 0.5 for different reasons.
  TweenFloat(mat, 2.0f, "_ShowScale", 0.4f).SetEase(Ease::Linear);
  Step(5);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
  EXPECT_NEAR(mat->GetFloat("_ShowScale"), 0.5f, 1e-4);
  Step(5);
  EXPECT_EQ(group->alpha(), 0.0f);

  int completes = 0;
  TweenColor(mat, Color::red(), 1).OnComplete([&] { ++completes; });
  Step(2);
  // Drops the test's only reference while two tweens on the material are running, the float one
  // with 0.16 s left and the colour one. Neither may keep the material alive or call OnComplete.
  mat.reset();  // the renderer holding it went away
  Step(60);
  EXPECT_EQ(completes, 0);
  // Counts the tweens of the whole system, so the fade and the float tween must be gone as well.
  EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

}  // namespace
}  // namespace rw
