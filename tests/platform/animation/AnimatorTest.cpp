/*
 * Steps a world frame by frame with animators on two-bone rigs, then checks the events received,
 * the current state, the bone poses and the log. One fixture prepares three clips and a controller
 * linking them; its tests build rigs, attach receivers, play a state or set parameters, and step.
 * The other fixture writes faulty JSON to files and loads it, counting log lines to show that a
 * fault is reported once and the rest goes on. Counts cover everything since the log was last
 * cleared, so where Clear is called matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AnimationFixture.h"
#include "platform/animation/AnimationEventHandlers.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace rw {
namespace {

// Records every "Mark" event it receives, with the state time it came at.
class Recorder : public Behaviour {
 public:
  // Entries are the event's string and its clip's name in order of arrival, such as "mid@walk".
  // The clip pointer is read without a check, so whoever sends the event must have set it.
  std::vector<std::string> got;
  void Mark(const AnimationEvent& e) { got.push_back(e.stringParameter + "@" + e.clip->name); }
};
RW_ANIMATION_EVENT(Recorder, Mark);

// A second receiver type with the same handler name, taking only the int parameter.
class Counter : public Behaviour {
 public:
  // The walk events carry 1, 10 and 100, so the sum tells which of them arrived: 11 means start
  // and mid but not end.
  int sum = 0;
  void Mark(int v) { sum += v; }
};
RW_ANIMATION_EVENT(Counter, Mark);

class AnimatorTest : public test::AnimationFixture {
 protected:
  void SetUp() override {
    AnimationFixture::SetUp();
    Clip("idle", R"({"loop": true, "length": 1, "curves": [
        {"path": "Hips", "property": "localPosition", "keys": [[0, [0, 1, 0]], [1, [0, 1, 0]]]}]})");
    // Hips dips from 1 to 0.8 at half time and rises again, so its height tells the time within a
    // half pass: 0.1 s gives 0.96. Events sit on both ends of the loop, where one is most easily
    // lost or doubled.
    Clip("walk", R"({"loop": true, "frameRate": 10, "length": 1, "curves": [
        {"path": "Hips", "property": "localPosition", "interpolation": "linear",
         "keys": [[0, [0, 1, 0]], [0.5, [0, 0.8, 0]], [1, [0, 1, 0]]]},
        {"path": "Hips/Spine", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}],
      "events": [{"time": 0, "function": "Mark", "string": "start", "int": 1},
                 {"time": 0.5, "function": "Mark", "string": "mid", "int": 10},
                 {"time": 1, "function": "Mark", "string": "end", "int": 100}]})");
    // Spine turns at 80 degrees a second up to 40 and the clip does not loop. The last event sits
    // exactly on the clip's end, the moment the push state may also leave.
    Clip("push", R"({"loop": false, "length": 0.5, "curves": [
        {"path": "Hips/Spine", "property": "localEulerAngles", "interpolation": "linear",
         "keys": [[0, [0, 0, 0]], [0.5, [40, 0, 0]]]}],
      "events": [{"time": 0, "function": "Mark", "string": "go"},
                 {"time": 0.5, "function": "Mark", "string": "done"}]})");
    // The clips above must already exist, since states find them by name. exitTime counts in clip
    // lengths, so 1 on the push state means 0.5 s. walk has no transition of its own; it is left
    // through the any-state push or a direct Play.
    controller = Controller(R"({
      "parameters": [{"name": "walk", "type": "int"}, {"name": "push", "type": "trigger"},
                     {"name": "fast", "type": "bool"}],
      "defaultState": "idle",
      "states": [
        {"name": "idle", "clip": "idle", "transitions": [
          {"to": "walk", "duration": 0, "conditions": [{"param": "walk", "mode": "equals", "value": 1}]}]},
        {"name": "walk", "clip": "walk"},
        {"name": "push", "clip": "push", "transitions": [{"to": "idle", "exitTime": 1, "duration": 0.2}]}],
      "anyState": [{"to": "push", "duration": 0, "conditions": [{"param": "push", "mode": "if"}]}]})");
    // A fatal failure in SetUp keeps the test body from running, so tests can use the controller
    // without checking it.
    ASSERT_TRUE(controller);
  }
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, LoopingClipFiresEachEventOncePerPassIncludingStartAndLastFrame) {
  Animator* a = Rig("star", controller);
  auto* rec = a->gameObject()->AddComponent<Recorder>();
  a->Play("walk");
  Step(25, 0.1f);  // 2.5 s of walking
  // Two whole passes give three events each, and the third gets as far as 0.5 s, adding start and
  // mid: eight in all. At the wrap, the end of one pass and the start of the next both fire.
  std::vector<std::string> want = {"start@walk", "mid@walk", "end@walk", "start@walk",
                                   "mid@walk",   "end@walk", "start@walk", "mid@walk"};
  EXPECT_EQ(rec->got, want);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AnimatorTest, ARigNobodySeesKeepsItsEventsAndShowsTheSamePoseOnceSeen) {
  Screen::SetSize(450, 800);
  Camera* cam = world().CreateGameObject("Camera")->AddComponent<Camera>();  // looking along +z
  RenderSystem::Ensure();
  auto rig = [&](Vector3 at) {
    Animator* a = Rig("fan", controller);
    a->transform()->SetPosition(at);
    RenderGroup* g = a->gameObject()->AddComponent<RenderGroup>();
    g->size = {1, 2, 1};
    a->Play("walk");
    return a;
  };
  // The camera stays at the origin, so the rig at z 10 is in front of it and the one at z -10 is
  // behind. Apart from that they are set up alike.
  Animator* seen = rig({0, 0, 10});
  Animator* hidden = rig({0, 0, -10});
  auto* seenEvents = seen->gameObject()->AddComponent<Recorder>();
  auto* hiddenEvents = hidden->gameObject()->AddComponent<Recorder>();
  Transform* seenHips = seen->transform()->Find("Hips");
  Transform* hiddenHips = hidden->transform()->Find("Hips");
  Step(1, 0.1f);
  // Taken as a copy, so later poses cannot change the value compared against.
  const Vector3 firstPose = hiddenHips->localPosition();  // posed before any frame was drawn
  // This brings both clocks to 0.5 s. The visible Hips goes from 0.96 to 0.8, while the hidden one
  // must still stand at 0.96.
  Step(4, 0.1f);
  EXPECT_EQ(hiddenHips->localPosition(), firstPose);  // not posed while out of view
  EXPECT_NE(seenHips->localPosition(), firstPose);
  EXPECT_EQ(hiddenEvents->got, seenEvents->got);  // its events still fire
  // Without this, two empty lists would also count as equal.
  EXPECT_FALSE(seenEvents->got.empty());
  // Turned to: drawn with the pose it would have had all along.
  cam->transform()->SetEulerAngles({0, 180, 0});
  // Both clocks are now at 0.6 s, where the curve gives 0.84. A rig whose time had stood still
  // while unseen would show another height.
  Step(1, 0.1f);
  EXPECT_EQ(hiddenHips->localPosition(), seenHips->localPosition());
  EXPECT_EQ(hiddenEvents->got, seenEvents->got);
}

TEST_F(AnimatorTest, OneShotClipFiresStartAndEndOnceThenLeavesByExitTime) {
  Animator* a = Rig("star", controller);
  auto* rec = a->gameObject()->AddComponent<Recorder>();
  Step(2);
  a->SetTrigger("push");
  // The any-state transition has duration 0, so one step is enough to be in push, with no fade to
  // wait for.
  Step(1);
  EXPECT_EQ(a->currentStateName(), "push");
  EXPECT_FALSE(a->GetBool("push"));  // the trigger was used up
  Step(60);
  // The clip stays the source of a fade after its end; "done" must not fire again during it.
  EXPECT_EQ(rec->got, (std::vector<std::string>{"go@push", "done@push"}));
  EXPECT_EQ(a->currentStateName(), "idle");
}

TEST_F(AnimatorTest, EveryBehaviourWithTheHandlerReceivesAndChildrenDoNot) {
  Animator* a = Rig("star", controller);
  auto* rec = a->gameObject()->AddComponent<Recorder>();
  auto* cnt = a->gameObject()->AddComponent<Counter>();
  // Sits on a bone the walk clip animates, which still does not make it a receiver: events go to
  // the animator's own object.
  auto* childRec = a->transform()->Find("Hips")->gameObject()->AddComponent<Recorder>();
  a->Play("walk");
  Step(6, 0.1f);  // 0.6 s: start and mid
  EXPECT_EQ(rec->got.size(), 2u);
  EXPECT_EQ(cnt->sum, 11);
  EXPECT_TRUE(childRec->got.empty());
}

TEST_F(AnimatorTest, ClipEventsAreSharedByAnimatorsAndChangesAreSeenAtOnce) {
  Animator* a = Rig("fanA", controller);
  Animator* b = Rig("fanB", controller);
  auto* ra = a->gameObject()->AddComponent<Recorder>();
  auto* rb = b->gameObject()->AddComponent<Recorder>();
  AnimationClip* walk = clips["walk"].get();
  // Both rigs already exist when the clip is edited, so the change has to reach them through the
  // shared clip object. Clearing first leaves the new event as the sole one to arrive.
  walk->ClearEvents();
  AnimationEvent e;
  e.functionName = "Mark";
  // Falls between the steps at 0.2 and 0.3 s, so it fires by being passed over, not by an exact
  // match of times.
  e.time = 0.25f;
  e.stringParameter = "added";
  walk->AddEvent(e);
  a->Play("walk");
  b->Play("walk");
  Step(5, 0.1f);
  EXPECT_EQ(ra->got, std::vector<std::string>{"added@walk"});
  EXPECT_EQ(rb->got, std::vector<std::string>{"added@walk"});
}

TEST_F(AnimatorTest, MissingReceiverIsAnErrorUnlessTheEventSaysNoneIsNeeded) {
  Animator* a = Rig("lonely", controller);
  a->Play("walk");
  Step(3, 0.1f);  // the start event, nobody listens
  // Three steps but one error: it is logged per event fired, not per frame.
  EXPECT_EQ(log().Count(LogLevel::Error, "has no receiver"), 1);
  EXPECT_TRUE(log().Contains("\"Mark\" on clip \"walk\""));
  log().Clear();
  // A copy of the list; the changed options take effect only once SetEvents hands it back.
  std::vector<AnimationEvent> quiet = clips["walk"]->events();
  for (auto& e : quiet) e.messageOptions = SendMessageOptions::DontRequireReceiver;
  clips["walk"]->SetEvents(quiet);
  // Two more seconds pass each of the three walk events again, so silence here covers them all.
  Step(20, 0.1f);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AnimatorTest, TransitionsConditionsAndDirectPlay) {
  Animator* a = Rig("star", controller);
  Step(1);
  EXPECT_EQ(a->currentStateName(), "idle");
  a->SetInteger("walk", 1);
  Step(1);
  EXPECT_EQ(a->currentStateName(), "walk");
  // Also needed for Play("idle") below: with walk still 1, idle would move straight back to walk.
  a->SetInteger("walk", 0);  // walk has no way out on walk == 0
  Step(10);
  EXPECT_EQ(a->currentStateName(), "walk");
  a->Play("idle");
  Step(1);
  EXPECT_EQ(a->currentStateName(), "idle");
  // A trigger set while nothing uses it stays set until a transition takes it.
  a->SetTrigger("push");
  EXPECT_TRUE(a->GetBool("push"));
  // Has to come before the next step, in which the any-state transition would take the trigger and
  // enter push.
  a->ResetTrigger("push");
  Step(1);
  EXPECT_EQ(a->currentStateName(), "idle");
}

TEST_F(AnimatorTest, CurvesDriveBonesAndCrossFadesBlend) {
  Animator* a = Rig("star", controller);
  Transform* hips = a->transform()->Find("Hips");
  Transform* spine = a->transform()->Find("Hips/Spine");
  a->Play("walk");
  Step(5, 0.1f);  // exactly on the 0.5 s key
  EXPECT_NEAR(hips->localPosition().y, 0.8f, 1e-4);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4);
  a->Play("push");
  // Play switches without a fade, so after 0.5 s Spine shows the full 40 degrees with nothing of
  // walk blended in.
  Step(5, 0.1f);
  EXPECT_NEAR(spine->localEulerAngles().x, 40, 1e-2);
  EXPECT_EQ(spine->localPosition(), Vector3(0, 0.3f, 0));  // not animated: rest pose kept
  // Exit time at 0.5 s, then a 0.2 s fade towards idle (spine back at 0 there).
  Step(2, 0.05f);
  EXPECT_TRUE(a->IsInTransition());
  // idle has no curve for Spine, so the fade heads for its rest rotation of 0. With a linear
  // blend, 0.05 s into the fade gives 30 degrees and 0.1 s gives 20; the bounds admit both.
  float x = spine->localEulerAngles().x;
  EXPECT_GT(x, 5);
  EXPECT_LT(x, 35);
  Step(10, 0.05f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_NEAR(spine->localEulerAngles().x, 0, 1e-2);
}

TEST_F(AnimatorTest, RebindRestartsTheDefaultStateFromTheRestPose) {
  Animator* a = Rig("star", controller);
  a->Play("push");
  // Has no effect in push. Were the value to survive Rebind, the step below would go on from idle
  // to walk, so the final state check covers the reset too.
  a->SetInteger("walk", 1);
  Step(3, 0.1f);
  a->Rebind();
  EXPECT_EQ(a->GetInteger("walk"), 0);
  // Checked before any further step: Rebind itself must undo the turn, which had reached about 24
  // degrees after 0.3 s.
  EXPECT_NEAR(a->transform()->Find("Hips/Spine")->localEulerAngles().x, 0, 1e-3);
  Step(1);
  EXPECT_EQ(a->currentStateName(), "idle");
}

TEST_F(AnimatorTest, AScaledAnimatorStopsAtTimeScaleZeroAndAnUnscaledOneDoesNot) {
  Animator* a = Rig("a", controller);
  Animator* b = Rig("b", controller);
  b->updateMode = AnimatorUpdateMode::UnscaledTime;
  a->Play("walk");
  b->Play("walk");
  Time::SetTimeScale(0);
  Step(5, 0.1f);
  // The time scale is shared by whatever runs in this process, so it is put back before the
  // checks.
  Time::SetTimeScale(1);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0, 1e-5);
  EXPECT_NEAR(b->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4);
}

// --- bad input ---

class AnimationBadInputTest : public test::AnimationFixture {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    auto p = dataDir() / name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a loader opens the file.
    std::ofstream(p) << text;
    return p.string();
  }
};

TEST_F(AnimationBadInputTest, ClipOrControllerWithASyntaxErrorIsOneLineNamingTheFile) {
  std::string clip = Write("broken.anim.json", R"({"loop": true, "curves": [ )");
  EXPECT_EQ(AnimationClip::LoadFile(clip, "broken"), nullptr);
  ASSERT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("broken.anim.json: not valid JSON: parse error at line 1"));
  log().Clear();

  std::string ctl = Write("broken.controller.json", "{\"defaultState\": \"idle\",\n \"states\": [{\"name\": }]}");
  // No clip lookup is needed, as the text fails before a state could ask for one.
  EXPECT_EQ(AnimatorController::LoadFile(ctl, nullptr), nullptr);
  ASSERT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("broken.controller.json: not valid JSON: parse error at line 2"));
  // An animator without a controller plays nothing and the frame goes on.
  Animator* a = Rig("x", nullptr);
  Step(2);
  EXPECT_EQ(a->currentStateName(), "");
  // The log was not cleared after the load, so a count still at 1 means the rig without a
  // controller added no error.
  EXPECT_EQ(log().Count(LogLevel::Error), 1);

  // A number beyond a double is a parse error like any other, in a clip or a controller.
  log().Clear();
  // The JSON library reports a number overflow as out_of_range, not parse_error, so a loader
  // catching just the latter would let this one escape.
  EXPECT_EQ(AnimationClip::LoadFile(Write("huge.anim.json", R"({"length": 1e999})"), "huge"), nullptr);
  EXPECT_EQ(AnimatorController::LoadFile(
                Write("huge.controller.json", R"({"parameters": [{"name": "walk", "default": -1e999}]})"), nullptr),
            nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 2);
  EXPECT_EQ(log().Count(LogLevel::Error, "huge.anim.json: not valid JSON: number overflow"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "huge.controller.json: not valid JSON: number overflow"), 1);
}

TEST_F(AnimationBadInputTest, BadEntriesAreLoggedOnceEachAndTheRestStillPlays) {
  Clip("idle", R"({"loop": true, "length": 1, "curves": [
      {"path": "Hips", "property": "localPosition", "keys": [[0, [0, 1, 0]], [1, [0, 1, 0]]]},
      {"path": "Hips/Tail", "property": "localPosition", "keys": [[0, [0, 0, 0]]]},
      {"path": "Hips", "property": "colour", "keys": [[0, [0, 0, 0]]]}]})");
  std::string ctl = Write("bad.controller.json", R"({
    "parameters": [{"name": "go", "type": "trigger"}],
    "defaultState": "idle",
    "states": [
      {"name": "idle", "clip": "idle", "transitions": [
        {"to": "nowhere", "conditions": [{"param": "go"}]},
        {"to": "empty", "conditions": [{"param": "stop"}]}]},
      {"name": "empty"},
      {"name": "lost", "clip": "Characters/none"}]})");
  // Drops what making the clip with the unknown property logged, so the count below covers the
  // controller alone.
  log().Clear();
  auto c = AnimatorController::LoadFile(ctl, [this](const std::string& p) {
    // count comes first because operator[] would add a null clip under the missing name.
    return clips.count(p) ? clips[p] : nullptr;
  });
  ASSERT_TRUE(c);
  // Four faults, though five texts are looked for: the first two are parts of the same line, about
  // the transition to "nowhere".
  EXPECT_EQ(log().Count(LogLevel::Error), 4);
  EXPECT_EQ(log().Count(LogLevel::Error, "bad.controller.json: state \"idle\" transitions[0]"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "missing state \"nowhere\""), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "unknown parameter \"stop\""), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "state \"empty\": has no clip"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "state \"lost\": clip \"Characters/none\""), 1);
  log().Clear();

  Animator* a = Rig("star", c);
  // Meets the condition of the transition whose target does not exist; the rig must stay in idle.
  a->SetTrigger("go");
  Step(20);
  // Twenty steps and one line: the missing bone is reported once, not each frame. Its index is the
  // curve's place in the clip's list.
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("idle.anim.json: curves[1] (Hips/Tail): no bone"));
  EXPECT_EQ(a->currentStateName(), "idle");
  // The good curve still drives Hips to 1, although its two neighbours are unusable.
  EXPECT_NEAR(a->transform()->Find("Hips")->localPosition().y, 1, 1e-4);
}

TEST_F(AnimationBadInputTest, UnusableControllerAndUnknownNamesGoOnQuietly) {
  std::string path = Write("empty.controller.json", R"({"states": []})");
  EXPECT_EQ(AnimatorController::LoadFile(path, nullptr), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "empty.controller.json"), 1);
  auto c = Controller(R"({"parameters": [{"name": "walk", "type": "int"}],
                          "defaultState": "missing", "states": [{"name": "a"}, {"name": "b"}]})");
  // An unknown default state is not fatal: the first state in the list, "a", takes its place. With
  // no states at all, as above, there is nothing to fall back on and loading gives null.
  ASSERT_TRUE(c);
  EXPECT_TRUE(log().Contains("defaultState: no state named \"missing\""));
  Animator* a = Rig("x", c);
  a->Play("nope");
  a->SetInteger("speed", 3);
  Step(2);
  EXPECT_EQ(a->currentStateName(), "a");
  // The log is not cleared in this test, so the count spans loading and both steps; a warning
  // repeated per frame would push it past 2.
  EXPECT_EQ(log().Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace rw
