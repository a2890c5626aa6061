#include <gtest/gtest.h>

#include "../platform/animation/AnimationFixture.h"
#include "platform/animation/AnimationEventHandlers.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/storage/DataPaths.h"
#include "services/AnimatorTool.h"
#include "services/CallbackListener.h"
#include "services/EventExtension.h"
#include "services/EventHandler.h"

using namespace rw;

namespace {

class Fan {
 public:
  int hits = 0;
  std::vector<int> frames;
  void OnHit(const AnimationEvent& e) {
    ++hits;
    frames.push_back(static_cast<int>(e.time * 10 + 0.5f));
  }
};

class AnimatorEventBindingTest : public test::AnimationFixture {
 protected:
  void SetUp() override {
    AnimationFixture::SetUp();
    EventHandler::Instance()->Clear();
    // 10 frames per second, 1 s: frames 0..10.
    Clip("walk", R"({"loop": true, "frameRate": 10, "length": 1, "curves": [
        {"path": "Hips", "property": "localPosition", "keys": [[0, [0, 1, 0]], [1, [0, 1, 0]]]}]})");
    Clip("hit", R"({"loop": false, "frameRate": 10, "length": 0.5, "curves": []})");
    controller = Controller(R"({"parameters": [{"name": "hitback", "type": "trigger"}],
      "defaultState": "walk",
      "states": [{"name": "walk", "clip": "walk"}, {"name": "hit", "clip": "hit"},
                 {"name": "hitAgain", "clip": "hit"}]})");
  }
  void TearDown() override {
    EventHandler::Instance()->Clear();
    AnimationFixture::TearDown();
  }
  ClipEventCallback Hit(Fan& f) { return ClipEventCallback(&f, &Fan::OnHit, "OnHit"); }
  int HooksAt(const std::string& clip, float t) {
    int n = 0;
    for (auto& e : clips[clip]->events()) n += e.functionName == "AnimatorEventCallBack" && e.time == t;
    return n;
  }
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorEventBindingTest, StartEndAndFrameCallbacksFireOnEveryPass) {
  Animator* a = Rig("star", controller);
  Fan start, end, mid;
  auto cfg = EventExtension::SetTarget(a, "walk");
  ASSERT_EQ(cfg->keyFrame, -1);
  ASSERT_EQ(cfg->OnStart(Hit(start))->OnCompleted(Hit(end)), cfg.get());
  EXPECT_EQ(cfg->keyFrame, 10);
  EXPECT_EQ(EventExtension::SetTarget(a, "walk", 3)->OnProcess(Hit(mid))->keyFrame, 3);
  EXPECT_TRUE(a->GetComponent<CallbackListener>());
  Step(25, 0.1f);  // 2.5 s of a looping 1 s clip
  EXPECT_EQ(start.hits, 3);
  EXPECT_EQ(end.hits, 2);
  EXPECT_EQ(mid.frames, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AnimatorEventBindingTest, ARepeatedSubscriptionKeepsOneCopyAndWarns) {
  Animator* a = Rig("star", controller);
  Fan f;
  EventExtension::SetTarget(a, "walk")->OnStart(Hit(f));
  EventExtension::SetTarget(a, "walk")->OnStart(Hit(f));
  EXPECT_EQ(log().Count(LogLevel::Warning,
                        "AnimatorEventSystem[一般]：指定AnimationClip【walk】已经订阅了该事件【OnHit】！\n 建议：请勿频繁订阅！"),
            1);
  // A different target with the same method is another subscription.
  Fan g;
  EventExtension::SetTarget(a, "walk")->OnStart(Hit(g));
  Step(5, 0.1f);
  EXPECT_EQ(f.hits, 1);
  EXPECT_EQ(g.hits, 1);
  EXPECT_EQ(HooksAt("walk", 0), 1);
}

TEST_F(AnimatorEventBindingTest, TwoAnimatorsOnOneClipShareTheHookAndEachGetsItsOwnCallback) {
  Animator* a = Rig("fanA", controller);
  Animator* b = Rig("fanB", controller);
  Fan fa, fb;
  EventExtension::SetTarget(a, "walk", 5)->OnProcess(Hit(fa));
  log().Clear();
  EventExtension::SetTarget(b, "walk", 5)->OnProcess(Hit(fb));
  EXPECT_EQ(HooksAt("walk", 0.5f), 1);
  EXPECT_EQ(log().Count(LogLevel::Warning,
                        "AnimatorEventSystem[一般]：【fanB】所在的动画机【walk】片段【5】帧已存在回调方法，无需重复添加！"),
            1);
  // A third animator on the clip without a binding receives the event and does nothing.
  Animator* c = Rig("fanC", controller);
  c->gameObject()->AddComponent<CallbackListener>();
  Step(6, 0.1f);
  EXPECT_EQ(fa.hits, 1);
  EXPECT_EQ(fb.hits, 1);
  EXPECT_EQ(EventHandler::Instance()->eventContainer.size(), 2u);
}

TEST_F(AnimatorEventBindingTest, FramesOutsideTheClipAreRejected) {
  Animator* a = Rig("star", controller);
  Fan f;
  struct Case {
    int frame;
    bool ok;
  } cases[] = {{-1, false}, {0, true}, {10, true}, {11, false}};
  for (const Case& c : cases) {
    log().Clear();
    EventExtension::SetTarget(a, "walk", c.frame)->OnProcess(Hit(f));
    std::string err = "AnimatorEventSystem[紧急]：【star】所在的动画机【walk】片段帧数设置错误【" +
                      std::to_string(c.frame) + "】！";
    EXPECT_EQ(log().Count(LogLevel::Error, err), c.ok ? 0 : 1) << c.frame;
  }
  EXPECT_EQ(HooksAt("walk", 0) + HooksAt("walk", 1), 2);
}

TEST_F(AnimatorEventBindingTest, ClipLookupFailuresAndDuplicateNames) {
  Animator* a = Rig("star", controller);
  Fan f;
  auto dup = EventExtension::SetTarget(a, "hit");
  EXPECT_EQ(log().Count(LogLevel::Warning,
                        "AnimatorEventSystem[一般]：指定【star】Animator存在【2】个名为【hit】的动画片段！\n "
                        "建议：若非复用导致的重名，请务必修正！否则，事件将绑定在找的第一个Clip上。"),
            1);
  EXPECT_EQ(dup->a_Event->animationClip, clips["hit"]);

  auto missing = EventExtension::SetTarget(a, "fly");
  EXPECT_TRUE(log().Contains("AnimatorEventSystem[紧急]：指定【star】Animator不存在名为【fly】的动画片段！"));
  EXPECT_FALSE(missing->a_Event);
  EXPECT_EQ(missing->OnStart(Hit(f)), nullptr);
  EXPECT_EQ(missing->SetParms("x", 1, 2, {}), nullptr);  // no record, no animator

  EventExtension::SetTarget(nullptr, "walk");
  EXPECT_TRUE(log().Contains("AnimatorEventSystem[紧急]：指定Animator不得为空！"));
  Animator* bare = Rig("bare", nullptr);
  EventExtension::SetTarget(bare, "walk");
  EXPECT_TRUE(log().Contains("AnimatorEventSystem[紧急]：指定【bare】Animator未挂载Controller！"));
  EXPECT_FALSE(bare->GetComponent<CallbackListener>());
}

TEST_F(AnimatorEventBindingTest, AnotherHandlerAtTheSameTimeStaysAndTheHookIsAdded) {
  AnimationEvent step;
  step.functionName = "Footstep";
  step.time = 0.2f;
  step.messageOptions = SendMessageOptions::DontRequireReceiver;
  clips["walk"]->AddEvent(step);
  Animator* a = Rig("star", controller);
  Fan f;
  EventExtension::SetTarget(a, "walk", 2)->OnProcess(Hit(f));
  EXPECT_TRUE(log().Contains("AnimatorEventSystem[一般]：【star】所在的动画机【walk】片段【2】帧已存在回调方法【Footstep】，将自动覆盖！"));
  EXPECT_EQ(clips["walk"]->events().size(), 2u);
  Step(3, 0.1f);
  EXPECT_EQ(f.hits, 1);
}

// Every level load brings new animators on the same clips: the records and hooks of
// the ones gone must go with them, while a live animator keeps its binding.
TEST_F(AnimatorEventBindingTest, RecordsAndHooksOfGoneAnimatorsAreDropped) {
  Animator* stays = Rig("stays", controller);
  Fan kept;
  EventExtension::SetTarget(stays, "walk", 5)->OnProcess(Hit(kept));
  for (int level = 0; level < 20; ++level) {
    std::vector<Animator*> fans;
    std::vector<Fan> hits(3);
    for (int i = 0; i < 3; ++i) {
      fans.push_back(Rig("fan" + std::to_string(i), controller));
      EventExtension::SetTarget(fans.back(), "walk", 5)->OnProcess(Hit(hits[i]));
      EventExtension::SetTarget(fans.back(), "walk")->OnStart(Hit(hits[i]));
      EventExtension::SetTarget(fans.back(), "hit", 2)->OnProcess(Hit(hits[i]));
    }
    EXPECT_EQ(EventHandler::Instance()->eventContainer.size(), 7u) << level;
    for (Animator* a : fans) Destroy(a->gameObject());
    Step(1);
    ASSERT_EQ(EventHandler::Instance()->eventContainer.size(), 1u) << level;
  }
  // The hooks nobody uses any more are gone; the live one stays and still calls back.
  EXPECT_EQ(HooksAt("walk", 0.5f), 1);
  EXPECT_EQ(HooksAt("walk", 0), 0);
  EXPECT_EQ(HooksAt("hit", 0.2f), 0);
  EXPECT_EQ(clips["walk"]->events().size(), 1u);
  Step(6, 0.1f);
  EXPECT_EQ(kept.hits, 1);
}

// A clip event of the clip's own at a bound time sits before the hook: the hook must
// still be found, so each callback runs once however many animators bind that frame.
TEST_F(AnimatorEventBindingTest, AClipEventOfItsOwnAtTheBoundTimeDoesNotMultiplyTheHook) {
  for (float t : {0.0f, 0.2f, 1.0f}) {
    AnimationEvent own;
    own.functionName = "Footstep";
    own.time = t;
    own.messageOptions = SendMessageOptions::DontRequireReceiver;
    clips["walk"]->AddEvent(own);
  }
  std::vector<Fan> fans(4);
  for (size_t i = 0; i < fans.size(); ++i) {
    Animator* a = Rig("fan" + std::to_string(i), controller);
    EventExtension::SetTarget(a, "walk")->OnStart(Hit(fans[i]))->OnCompleted(Hit(fans[i]));
    EventExtension::SetTarget(a, "walk", 2)->OnProcess(Hit(fans[i]));
  }
  EXPECT_EQ(HooksAt("walk", 0), 1);
  EXPECT_EQ(HooksAt("walk", 0.2f), 1);
  EXPECT_EQ(HooksAt("walk", 1), 1);
  EXPECT_EQ(clips["walk"]->events().size(), 6u);
  Step(5, 0.1f);  // frames 0 to 4: the start and frame 2 once each
  for (const Fan& f : fans) EXPECT_EQ(f.frames, (std::vector<int>{0, 2}));
}

// Rewriting one animator's hook on a shared clip leaves the other animators' hooks and
// the clip's own events in place.
TEST_F(AnimatorEventBindingTest, SetParmsOnASharedClipKeepsTheOtherHooksAndTheClipsOwnEvents) {
  AnimationEvent own;
  own.functionName = "Footstep";
  own.time = 0.3f;
  own.messageOptions = SendMessageOptions::DontRequireReceiver;
  clips["walk"]->AddEvent(own);
  Animator* a = Rig("fanA", controller);
  Animator* b = Rig("fanB", controller);
  Fan fa, fb;
  std::string got;
  auto cfg = EventExtension::SetTarget(a, "walk", 2);
  cfg->OnProcess(ClipEventCallback(&fa, "Read", [&](const AnimationEvent& e) { got = e.stringParameter; }));
  EventExtension::SetTarget(b, "walk", 5)->OnProcess(Hit(fb));
  EventExtension::SetTarget(b, "walk", 2)->OnProcess(Hit(fb));
  cfg->SetParms("kick", 1, 0, {});
  cfg->ResignEvent();
  EXPECT_EQ(HooksAt("walk", 0.2f), 1);
  EXPECT_EQ(HooksAt("walk", 0.5f), 1);
  int footsteps = 0;
  for (auto& e : clips["walk"]->events()) footsteps += e.functionName == "Footstep" && e.time == 0.3f;
  EXPECT_EQ(footsteps, 1);
  EXPECT_EQ(clips["walk"]->events().size(), 3u);
  Step(7, 0.1f);
  EXPECT_EQ(got, "kick");
  EXPECT_EQ(fb.frames, (std::vector<int>{2, 5}));
}

// A level full of fans binds the same frames over and over: the "already there"
// warning is said once per clip and frame.
TEST_F(AnimatorEventBindingTest, TheHookAlreadyThereWarningIsSaidOncePerClipAndFrame) {
  Fan f;
  for (int i = 0; i < 6; ++i) {
    Animator* a = Rig("fan" + std::to_string(i), controller);
    EventExtension::SetTarget(a, "walk", 5)->OnProcess(Hit(f));
    EventExtension::SetTarget(a, "walk")->OnStart(Hit(f));
  }
  EXPECT_EQ(log().Count(LogLevel::Warning, "片段【5】帧已存在回调方法，无需重复添加！"), 1);
  EXPECT_EQ(log().Count(LogLevel::Warning, "片段【0】帧已存在回调方法，无需重复添加！"), 1);
  EXPECT_EQ(log().Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorEventBindingTest, SetParmsRewritesTheHookEvent) {
  Animator* a = Rig("star", controller);
  std::string got;
  auto cfg = EventExtension::SetTarget(a, "walk", 4);
  Fan owner;
  cfg->OnProcess(ClipEventCallback(&owner, "Read", [&](const AnimationEvent& e) {
    got = e.stringParameter + std::to_string(e.intParameter);
  }));
  EXPECT_EQ(cfg->SetParms("kick", 7, 0.5f, {}), a);
  EXPECT_EQ(cfg->SetTrigger("hitback"), a);
  Step(5, 0.1f);
  EXPECT_EQ(got, "kick7");
}

TEST_F(AnimatorEventBindingTest, GetFrameCountsFromOneAndWraps) {
  Animator* a = Rig("star", controller);
  std::vector<int> seen;
  for (int i = 0; i < 13; ++i) {
    Step(1, 0.1f);
    seen.push_back(EventExtension::GetFrame(a));
  }
  // After 0.1 s the clip is on frame 2; after 0.9 s on frame 10; then 1, 2 ... again.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4}));
}

TEST_F(AnimatorEventBindingTest, AnimatorToolCallsEveryCallbackOfTheClipAndCleansUp) {
  Animator* a = Rig("star", controller);
  auto* tool = a->gameObject()->AddComponent<AnimatorTool>();
  std::vector<int> calls;
  tool->AddEvent("walk", 0.5f, [&] { calls.push_back(1); });
  tool->AddEvent("walk", 0.9f, [&] { calls.push_back(2); });  // appended, same event at 0.5
  EXPECT_EQ(tool->CurAnimator(), a);
  EXPECT_EQ(clips["walk"]->events().size(), 1u);
  Step(16, 0.1f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
  Destroy(tool);
  Step(1);
  EXPECT_TRUE(clips["walk"]->events().empty());
}

// Tools on animators sharing a clip write its event once, and one tool going leaves the
// others' event, the clip's own events and the frame hooks of the other binder in place.
TEST_F(AnimatorEventBindingTest, AnimatorToolsOnASharedClipShareOneEventAndCleanUpOnlyTheirOwn) {
  AnimationEvent own;
  own.functionName = "Footstep";
  own.time = 0.3f;
  clips["walk"]->AddEvent(own);
  Animator* a = Rig("fanA", controller);
  Animator* b = Rig("fanB", controller);
  auto* ta = a->gameObject()->AddComponent<AnimatorTool>();
  auto* tb = b->gameObject()->AddComponent<AnimatorTool>();
  int ca = 0, cb = 0;
  ta->AddEvent("walk", 0.5f, [&] { ++ca; });
  tb->AddEvent("walk", 0.5f, [&] { ++cb; });
  Fan f;
  EventExtension::SetTarget(b, "walk", 2)->OnProcess(Hit(f));
  EXPECT_EQ(clips["walk"]->events().size(), 3u);
  Step(8, 0.1f);
  EXPECT_EQ(ca, 1);
  EXPECT_EQ(cb, 1);
  Destroy(ta);
  Step(1);
  EXPECT_EQ(clips["walk"]->events().size(), 3u);
  Step(10, 0.1f);
  EXPECT_EQ(cb, 2);
  EXPECT_EQ(f.hits, 2);
  Destroy(tb);
  Step(1);
  EXPECT_EQ(clips["walk"]->events().size(), 2u);  // the Footstep and the frame hook
  EXPECT_EQ(HooksAt("walk", 0.2f), 1);
}

// The star's own rig and controller, bound the way her controller binds it: the first
// frame of every walk pass sets "walk" back to 0, and she must walk on regardless.
TEST_F(AnimatorEventBindingTest, TheStarWalksOnWhileHerWalkClipResetsWalkOnItsFirstFrame) {
  struct PackagedAssets {
    std::filesystem::path previous = DataPaths::PackagedDir();
    PackagedAssets() { DataPaths::SetPackagedDir(std::filesystem::path(RW_SOURCE_DIR) / "assets"); }
    ~PackagedAssets() { DataPaths::SetPackagedDir(previous); }
  } packaged;
  auto prefab = Resources::Load<Prefab>("Characters/Star");
  ASSERT_TRUE(prefab);
  Animator* a = Instantiate(*prefab)->GetComponent<Animator>();
  ASSERT_TRUE(a);
  int resets = 0;
  Fan owner;
  EventExtension::SetTarget(a, "主角走")->OnStart(ClipEventCallback(&owner, "ResetWalk", [&](const AnimationEvent&) {
    ++resets;
    a->SetInteger("walk", 0);
  }));
  Step(2);
  a->SetInteger("walk", 1);
  Step(2);  // the transition starts the walk, whose first played frame runs the reset
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(a->GetInteger("walk"), 0);
  ASSERT_TRUE(StepUntil([&] { return a->currentStateName() == "主角走"; }, 30)) << "the cross-fade ends in the walk";
  const float pass = a->GetCurrentAnimatorClipInfo(0).front().clip->length;
  Step(static_cast<int>(std::ceil(3 * pass / 0.02f)));
  EXPECT_EQ(std::string(a->currentStateName()), "主角走");
  EXPECT_EQ(resets, 4) << "once per pass";
  a->Play("idle");
  Step(1);
  EXPECT_EQ(std::string(a->currentStateName()), "idle");
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
