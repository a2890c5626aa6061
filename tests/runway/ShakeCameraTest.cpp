/*
 * Fires the shake event at a camera and checks how often its viewport jumps, how far, and that it
 * comes back to the full rect. The camera, the shaker and a watcher share one object, and the
 * watcher compares the rect with that of the frame before. The tests set the frame length, step
 * the world until the shaker's flag drops, then read the watcher's tallies.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "runway/ShakeCamera.h"
#include "shell/Events.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// Counts viewport jumps as seen after each frame's updates.
struct ViewportWatch : Behaviour {
  Camera* cam = nullptr;
  Rect last{0, 0, 1, 1};
  int jumps = 0;
  // The limits start inverted, so the first change of the rect replaces both.
  float minOrigin = 1, maxOrigin = -1;
  void LateUpdate() override {
    Rect r = cam->rect();
    if (r.x != last.x || r.y != last.y) {
      // A return to (0, 0) is the restore and is not counted as a jump.
      if (r.x != 0 || r.y != 0) ++jumps;
      minOrigin = std::min({minOrigin, r.x, r.y});
      maxOrigin = std::max({maxOrigin, r.x, r.y});
    }
    last = r;
  }
};

class ShakeCameraTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    auto* go = world().CreateGameObject("Main Camera");
    cam = go->AddComponent<Camera>();
    shake = go->AddComponent<ShakeCamera>();
    watch = go->AddComponent<ViewportWatch>();
    watch->cam = cam;
    Step(1);  // Start: listens for the event
  }
  Camera* cam = nullptr;
  ShakeCamera* shake = nullptr;
  ViewportWatch* watch = nullptr;
};

}  // namespace

TEST_F(ShakeCameraTest, JitterCountFollowsShakeFpsAndEndsRestored) {
  struct Case {
    float dt;
    int minJumps, maxJumps;  // ~45 per second would be 22; frames cap the rate
  } cases[] = {
      {1.0f / 30, 14, 15},   // every frame
      {1.0f / 60, 14, 15},   // every second frame
      {1.0f / 100, 16, 17},  // every third frame
  };
  for (const auto& c : cases) {
    watch->jumps = 0;
    BaseEvent::TriggerEvent(Events::Event_ShakeCamera);
    EXPECT_TRUE(shake->isshakeCamera);
    Step(1, c.dt);
    EXPECT_EQ(watch->jumps, 1) << "the first jump comes at once, dt " << c.dt;
    int frames = 1;
    while (shake->isshakeCamera && frames < 1000) {
      Step(1, c.dt);
      ++frames;
    }
    // The shake lasts 0.5 s give or take one frame, so about 15 frames at 1/30 s and 50 at 1/100
    // s.
    EXPECT_NEAR(frames * c.dt, 0.5f, c.dt * 1.01f) << c.dt;
    EXPECT_GE(watch->jumps, c.minJumps) << c.dt;
    EXPECT_LE(watch->jumps, c.maxJumps) << c.dt;
    EXPECT_EQ(cam->rect(), Rect(0, 0, 1, 1));
  }
  EXPECT_GE(watch->minOrigin, -0.005f);
  EXPECT_LE(watch->maxOrigin, 0.01f);
}

TEST_F(ShakeCameraTest, NewEventRestartsTheTimer) {
  BaseEvent::TriggerEvent(Events::Event_ShakeCamera);
  Step(20);  // 0.4 s
  BaseEvent::TriggerEvent(Events::Event_ShakeCamera);
  Step(20);
  // By now 0.8 s have passed since the first event but 0.4 s since the second, so the 0.5 s shake
  // still runs only because its timer was restarted.
  EXPECT_TRUE(shake->isshakeCamera);
  Step(6);
  EXPECT_FALSE(shake->isshakeCamera);
  EXPECT_EQ(cam->rect(), Rect(0, 0, 1, 1));
}
