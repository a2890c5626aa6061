/*
 * Copies live objects and checks what the copy shares with its original and what it gets of its
 * own. References to objects inside the copied tree must point at their counterparts in the copy,
 * while references to outside objects and assets stay as they are. The probes record their wake-up
 * events in a shared list, which shows that Awake comes after the fields are filled. Placement and
 * the original's destruction in the same frame are covered separately.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "TestComponents.h"
#include "platform/scene/Instantiate.h"

namespace rw::test {
namespace {

using InstantiateTest = ProbeFixture;

TEST_F(InstantiateTest, CopyRemapsReferencesInsideAndKeepsReferencesOutside) {
  GameObject* outside = world().CreateGameObject("Outside");
  auto* outsideProbe = outside->AddComponent<Probe>();
  outsideProbe->charm = 99;

  GameObject* root = world().CreateGameObject("Fan");
  GameObject* body = world().CreateGameObject("Body");
  body->transform()->SetParent(root->transform(), false);
  body->transform()->SetLocalPosition({0, 1, 0});
  // The inactive child shows that the active flag is copied, and its probe must add no wake-up
  // event of its own.
  body->SetActive(false);
  auto* bodyProbe = body->AddComponent<Probe>();
  bodyProbe->charm = 3;
  auto* p = root->AddComponent<Probe>();
  p->tag = "fan";
  p->charm = 42;
  p->target = body;
  p->buddy = outsideProbe;
  // One entry of each kind: a child inside the tree, an object outside it, and the copied root
  // itself.
  p->points = {body->transform(), outside->transform(), root->transform()};
  p->note = std::make_shared<TextAsset>();
  auto* holder = root->AddComponent<Holder>();
  holder->probe = bodyProbe;
  root->AddComponent<Unregistered>();
  // Drops what the setup recorded, so the events and the error counted below come from the copy
  // alone.
  log().Clear();
  events.clear();

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Fan(Clone)");
  GameObject* copyBody = copy->transform()->Find("Body")->gameObject();
  ASSERT_NE(copyBody, body);
  EXPECT_FALSE(copyBody->activeSelf());
  EXPECT_EQ(copyBody->transform()->localPosition(), Vector3(0, 1, 0));

  auto* cp = copy->GetComponent<Probe>();
  ASSERT_NE(cp, p);
  EXPECT_EQ(cp->tag, "fan");
  EXPECT_EQ(cp->charm, 42);
  EXPECT_EQ(cp->target.get(), copyBody);                  // inside: remapped
  EXPECT_EQ(cp->buddy.get(), outsideProbe);               // outside: kept
  EXPECT_EQ(cp->points[0].get(), copyBody->transform());
  EXPECT_EQ(cp->points[1].get(), outside->transform());
  EXPECT_EQ(cp->points[2].get(), copy->transform());
  EXPECT_EQ(cp->note, p->note);                           // assets are shared
  EXPECT_EQ(copy->GetComponent<Holder>()->probe.get(), copyBody->GetComponent<Probe>());
  EXPECT_EQ(copyBody->GetComponent<Probe>()->charm, 3);
  // The original is untouched.
  EXPECT_EQ(p->target.get(), body);
  // Remapping must write to the copy's fields; writing through to the source would show here.
  EXPECT_EQ(holder->probe.get(), bodyProbe);
  // Awake ran once the copy was complete: it saw its buddy's field.
  EXPECT_EQ(events, (std::vector<std::string>{"fan.Awake", "fan.OnEnable"}));
  EXPECT_EQ(cp->buddyCharmAtAwake, 99);
  // The unregistered component is left out, in one line that names it.
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("Fan: the component"));
}

TEST_F(InstantiateTest, PlacementFollowsParentAndWorldPositionStays) {
  GameObject* original = world().CreateGameObject("O");
  GameObject* holder = world().CreateGameObject("H");
  original->transform()->SetParent(holder->transform(), false);
  holder->transform()->SetPosition({100, 0, 0});
  original->transform()->SetLocalPosition({1, 2, 3});
  original->transform()->SetLocalEulerAngles({0, 30, 0});
  GameObject* parent = world().CreateGameObject("P");
  parent->transform()->SetPosition({0, 10, 0});
  parent->transform()->SetLocalScale({2, 2, 2});

  struct Case {
    const char* label;
    Transform* parent;
    bool stays;
    Vector3 worldPos;
  };
  // The original sits at local (1, 2, 3) under a holder at x 100, so its world position is (101,
  // 2, 3). Under the new parent the same local position is doubled to (2, 4, 6) and moved up by
  // 10, giving (2, 14, 6).
  const Case cases[] = {
      {"no parent: the original's world placement", nullptr, false, {101, 2, 3}},
      {"parent: the original's local placement", parent->transform(), false, {2, 14, 6}},
      {"parent, world stays", parent->transform(), true, {101, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject* copy = Instantiate(original, c.parent, c.stays);
    EXPECT_EQ(copy->transform()->parent(), c.parent);
    Vector3 wp = copy->transform()->position();
    EXPECT_NEAR(wp.x, c.worldPos.x, 1e-4);
    EXPECT_NEAR(wp.y, c.worldPos.y, 1e-4);
    EXPECT_NEAR(wp.z, c.worldPos.z, 1e-4);
    // Neither the holder nor the parent is rotated, so local and world angles agree and 30 degrees
    // holds in each case.
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 30, 1e-3);
  }
}

TEST_F(InstantiateTest, CopyOfAnObjectDestroyedInTheSameFrameIsIndependent) {
  GameObject* original = world().CreateGameObject("Item");
  auto* p = original->AddComponent<Probe>();
  // A reference to itself: copied without remapping, it would point at the object destroyed below.
  p->target = original;
  GameObject* copy = Instantiate(original);
  Ref<GameObject> copyRef(copy);
  Destroy(original);
  // The copy is checked after a frame has passed, once the destruction of the original has had its
  // chance to take effect.
  Step(1);
  ASSERT_TRUE(copyRef);
  EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), copy);
}

}  // namespace
}  // namespace rw::test
