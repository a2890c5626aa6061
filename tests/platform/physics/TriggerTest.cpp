/*
 * Moves, disables and destroys overlapping colliders and checks the Enter, Stay and Exit callbacks
 * that follow. Objects made by the fixture carry a Listener that appends entries such as
 * "star.Enter:pickup" to one shared list, so tests can check counts, absences and the order across
 * objects. Detection runs after each fixed step, while disabling a collider reports its exits
 * straight away. Tests clear the list between phases to look only at what came after.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

// Records "Enter:other" etc. on its object.
struct Listener : Behaviour {
  // Not owned, and it must be set before the first event, since Note uses it without a check.
  std::vector<std::string>* out = nullptr;
  // Optional hook that runs after the entry has been recorded, so whatever it triggers is listed
  // behind the Enter that caused it.
  std::function<void(Collider*)> onEnter;
  void Note(const char* what, Collider* other) {
    // The object that hears the event comes first; the other name is that of the collider's own
    // object, even when a parent holds the body.
    out->push_back(gameObject()->name() + "." + what + ":" + other->gameObject()->name());
  }
  void OnTriggerEnter(Collider* o) override {
    Note("Enter", o);
    if (onEnter) onEnter(o);
  }
  void OnTriggerStay(Collider* o) override { Note("Stay", o); }
  void OnTriggerExit(Collider* o) override { Note("Exit", o); }
};

class TriggerTest : public test::TestWorld {
 protected:
  std::vector<std::string> events;

  GameObject* Make(const std::string& name, Vector3 pos) {
    auto* go = world().CreateGameObject(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<Listener>()->out = &events;
    return go;
  }
  // A moving star: kinematic body with a sphere.
  GameObject* Star(Vector3 pos) {
    auto* go = Make("star", pos);
    // Kinematic, so the star stays where a test puts it and is not moved by the simulation.
    go->AddComponent<Rigidbody>()->isKinematic = true;
    go->AddComponent<SphereCollider>()->radius = 0.5f;
    return go;
  }
  // A static trigger box of size 1.
  GameObject* Pickup(Vector3 pos, const std::string& name = "pickup") {
    auto* go = Make(name, pos);
    go->AddComponent<BoxCollider>()->isTrigger = true;
    return go;
  }
  // Compares whole entries, so both the listener and the other object have to match.
  int Count(const std::string& e) { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

TEST_F(TriggerTest, EnterAndExitOncePerOverlapOnBothObjectsStayBetween) {
  auto* star = Star({-3, 0, 0});
  Pickup({0, 0, 0});
  // Walk through the box and back in again, one fixed step per frame.
  for (float x = -3; x <= 3.01f; x += 0.25f) {
    // Steps of 0.25 are exact in binary floating point, so x lands on -1 and 1 precisely and those
    // two touching positions count as overlap.
    star->transform()->SetPosition({x, 0, 0});
    Step(1);
  }
  EXPECT_EQ(Count("star.Enter:pickup"), 1);
  EXPECT_EQ(Count("pickup.Enter:star"), 1);
  EXPECT_EQ(Count("star.Exit:pickup"), 1);
  EXPECT_EQ(Count("pickup.Exit:star"), 1);
  // Overlap while |x| <= 1 (half box + radius): x = -1 .. 1 is 9 steps, the first an Enter.
  EXPECT_EQ(Count("star.Stay:pickup"), 8);
  EXPECT_EQ(events.front(), "star.Enter:pickup");
  star->transform()->SetPosition({0.5f, 0, 0});
  Step(1);
  // The exit ended the earlier pair, so coming back is a new Enter and not another Stay.
  EXPECT_EQ(Count("star.Enter:pickup"), 2);
}

TEST_F(TriggerTest, PairsNeedATriggerAndARigidbody) {
  struct Case {
    const char* what;
    bool aTrigger, aBody, bTrigger, bBody;
    bool reports;
  };
  // One side must be a trigger and one side must have a body. It may be the same side or different
  // ones, as the first two rows show.
  const Case cases[] = {
      {"trigger meets body", true, false, false, true, true},
      {"two triggers, one with a body", true, true, true, false, true},
      {"two solid bodies", false, true, false, true, false},
      {"two static triggers", true, false, true, false, false},
  };
  for (const Case& c : cases) {
    events.clear();
    auto* a = Make("a", {0, 0, 0});
    a->AddComponent<BoxCollider>()->isTrigger = c.aTrigger;
    if (c.aBody) a->AddComponent<Rigidbody>();
    auto* b = Make("b", {0.5f, 0, 0});
    b->AddComponent<SphereCollider>()->isTrigger = c.bTrigger;
    if (c.bBody) b->AddComponent<Rigidbody>();
    Step(1);
    // Both objects hear the Enter once, which makes 2.
    EXPECT_EQ(Count("a.Enter:b") + Count("b.Enter:a"), c.reports ? 2 : 0) << c.what;
    Destroy(a);
    Destroy(b);
    // Lets the destruction take effect before the next row reuses the names and places. Exits
    // logged by this are dropped by the clear at the top of the loop.
    Step(1);
  }
}

TEST_F(TriggerTest, RigidbodyOnAParentHearsItsChildsTriggers) {
  auto* root = Make("player", {0, 0, 0});
  root->AddComponent<Rigidbody>()->isKinematic = true;
  auto* model = Make("model", {0, 0, 0});
  model->transform()->SetParent(root->transform());
  model->AddComponent<CapsuleCollider>();
  model->AddComponent<SphereCollider>();  // a second part of the same body: no self pair
  Pickup({0, 0.5f, 0});
  Step(1);
  // The capsule and the sphere each form their own pair with the pickup. Each pair is told to the
  // collider's object and to the parent that holds the body, so both count 2.
  EXPECT_EQ(Count("model.Enter:pickup"), 2);
  EXPECT_EQ(Count("player.Enter:pickup"), 2);
  // The pickup is told about the collider that touched it, so it hears "model" and never the name
  // of the parent.
  EXPECT_EQ(Count("pickup.Enter:model"), 2);
  EXPECT_EQ(Count("model.Enter:model"), 0);
}

TEST_F(TriggerTest, ACollidersWorldPlaceFollowsItsMovingParent) {
  auto* root = Make("player", {-5, 0, 0});
  root->AddComponent<Rigidbody>()->isKinematic = true;
  auto* model = Make("model", {-5, 0, 0});
  // Parenting keeps the model's world position, so it sits at the root's origin and arrives at the
  // pickup when the root does.
  model->transform()->SetParent(root->transform());
  model->AddComponent<SphereCollider>();
  Pickup({0, 0, 0});
  Step(1);
  EXPECT_TRUE(events.empty());
  root->transform()->SetPosition({0, 0, 0});  // only the parent moves
  Step(1);
  EXPECT_EQ(Count("model.Enter:pickup"), 1);
  root->transform()->SetPosition({0, 0, 5});
  Step(1);
  EXPECT_EQ(Count("model.Exit:pickup"), 1);
}

TEST_F(TriggerTest, DeactivatingInsideEnterEndsThePairOnceAndNeverReEnters) {
  auto* star = Star({0, 0, 0});
  auto* pickup = Pickup({0, 0, 0});
  // Switches the pickup off in the middle of the delivery of the Enter events, while the new pair
  // is still being reported.
  pickup->GetComponent<Listener>()->onEnter = [pickup](Collider*) { pickup->SetActive(false); };
  Step(3);
  // The star hears the Enter first, then the pickup, whose hook ends the pair. Only the star hears
  // the exit, as the pickup is inactive by then, and the two further steps add nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"star.Enter:pickup", "pickup.Enter:star",
                                              "star.Exit:pickup"}));
  EXPECT_EQ(PhysicsSystem::Current().pairCount(), 0);
  (void)star;
}

TEST_F(TriggerTest, DisablingOrDestroyingEndsPairsAtOnce) {
  auto* star = Star({0, 0, 0});
  auto* a = Pickup({0, 0, 0}, "a");
  // Offsets of 0.2 keep all three boxes over the star, so the first step opens three pairs that
  // are then ended in different ways.
  auto* b = Pickup({0.2f, 0, 0}, "b");
  Pickup({-0.2f, 0, 0}, "c");
  Step(1);
  events.clear();
  // Only the collider goes: both objects stay and both hear the exit.
  a->GetComponent<BoxCollider>()->SetEnabled(false);
  // No step lies between disabling and this check: the exits are delivered inside SetEnabled.
  EXPECT_EQ(events, (std::vector<std::string>{"star.Exit:a", "a.Exit:star"}));
  events.clear();
  Destroy(b);  // the whole object: only the star hears it
  Step(1);
  EXPECT_EQ(Count("star.Exit:b"), 1);
  EXPECT_EQ(Count("b.Exit:star"), 0);
  events.clear();
  Destroy(star);
  Step(2);
  // Only "c" still had a pair with the star, and as the survivor it is the one that is told.
  EXPECT_EQ(Count("c.Exit:star"), 1);
  EXPECT_EQ(Count("star.Exit:c"), 0);
  EXPECT_EQ(PhysicsSystem::Current().pairCount(), 0);
  EXPECT_EQ(PhysicsSystem::Current().colliderCount(), 1);  // c; a is disabled
}

TEST_F(TriggerTest, DetectionRunsAfterEachFixedStepOnly) {
  Star({0, 0, 0});
  Pickup({0, 0, 0});
  Step(1, 0.01f);  // half a fixed step: nothing yet
  EXPECT_TRUE(events.empty());
  // The two halves add up to one fixed step of 0.02 seconds, so time left over from a frame is
  // carried into the next.
  Step(1, 0.01f);
  EXPECT_EQ(Count("star.Enter:pickup"), 1);
  events.clear();
  Step(1, 0.06f);  // three fixed steps in one frame
  // Clearing the list does not touch the pair, so the three steps bring three Stays and no new
  // Enter.
  EXPECT_EQ(Count("star.Stay:pickup"), 3);
}

}  // namespace
}  // namespace rw
