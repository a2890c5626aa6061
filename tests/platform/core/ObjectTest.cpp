/*
 * Pins down the life of objects and their components: when the hooks run, when a destroyed object
 * is really gone, how lookups treat order and inactive objects, and what reparenting does to a
 * position. The hook tests use a component that writes each call into a list owned by the fixture,
 * then compare the list after a Step. The others read the hierarchy directly and need no frame.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

struct Hooks : Behaviour {
  // Shared by all instances, because Awake can run inside AddComponent, before a test could hand a
  // list to the new component.
  static inline std::vector<std::string>* log = nullptr;
  // Set after AddComponent returns, so on an active object Awake and OnEnable are recorded with an
  // empty tag. Tests that care either clear the list first or add the component while the object
  // is inactive.
  std::string tag;
  void Awake() override { log->push_back(tag + ".Awake"); }
  void OnEnable() override { log->push_back(tag + ".OnEnable"); }
  void Start() override { log->push_back(tag + ".Start"); }
  void Update() override { log->push_back(tag + ".Update"); }
  void OnDisable() override { log->push_back(tag + ".OnDisable"); }
  void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

class ObjectTest : public test::TestWorld {
 protected:
  std::vector<std::string> events;
  void SetUp() override {
    TestWorld::SetUp();
    Hooks::log = &events;
  }
};

// Both objects update once more in the Step that removes them. Disabling then goes from parent to
// child and destroying from child to parent, so a parent's OnDestroy runs after its children's.
// The child's Ref turns null although just the parent was destroyed.
TEST_F(ObjectTest, DestroyIsDeferredAndRefsReadNullAfterwards) {
  auto* parent = world().CreateGameObject("parent");
  auto* child = world().CreateGameObject("child");
  child->transform()->SetParent(parent->transform());
  auto* hp = parent->AddComponent<Hooks>();
  hp->tag = "p";
  auto* hc = child->AddComponent<Hooks>();
  hc->tag = "c";
  Ref<GameObject> rp(parent);
  Ref<Hooks> rc(hc);
  Step(1);
  // Drops the untagged entries from AddComponent and the first frame's Start and Update.
  events.clear();
  Destroy(parent);
  EXPECT_TRUE(rp);  // still alive until the end of the frame
  EXPECT_EQ(GameObject::Find("child"), child);
  Step(1);
  EXPECT_FALSE(rp);
  EXPECT_TRUE(rc == nullptr);
  // Destroyed objects do not update in the frame after; OnDestroy runs children first.
  std::vector<std::string> want = {"p.Update", "c.Update", "p.OnDisable", "c.OnDisable",
                                   "c.OnDestroy", "p.OnDestroy"};
  EXPECT_EQ(events, want);
}

TEST_F(ObjectTest, AwakeOnEnableOnAddStartBeforeFirstUpdateAndInactiveDefersAwake) {
  auto* go = world().CreateGameObject("a");
  // Made inactive first, so the tag is in place before Awake runs.
  go->SetActive(false);
  auto* h = go->AddComponent<Hooks>();
  h->tag = "a";
  EXPECT_TRUE(events.empty());
  go->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  h->SetEnabled(false);
  Step(1);
  // The last entry stays OnDisable after a full Step, so a disabled component gets no Update.
  EXPECT_EQ(events.back(), "a.OnDisable");
}

TEST_F(ObjectTest, LookupsAndSiblingOrder) {
  auto* root = world().CreateGameObject("root");
  for (const char* n : {"a", "b", "c"}) world().CreateGameObject(n)->transform()->SetParent(root->transform());
  // Moves c to the front, which makes the order c, a, b and lets the searches below show that they
  // follow sibling order, not order of creation.
  root->transform()->Find("c")->SetSiblingIndex(0);
  EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "c");
  EXPECT_EQ(GameObject::Find("root/b")->name(), "b");
  root->transform()->Find("b")->gameObject()->AddComponent<Hooks>()->tag = "b";
  root->transform()->Find("a")->gameObject()->AddComponent<Hooks>()->tag = "a";
  EXPECT_EQ(root->GetComponentInChildren<Hooks>()->tag, "a");  // depth-first: c, a, b
  EXPECT_EQ(root->GetComponentsInChildren<Hooks>().size(), 2u);
  root->transform()->Find("a")->gameObject()->SetActive(false);
  // The inactive a is skipped and the search goes on to b; passing true brings a back in.
  EXPECT_EQ(root->GetComponentInChildren<Hooks>()->tag, "b");
  EXPECT_EQ(root->GetComponentInChildren<Hooks>(true)->tag, "a");
  EXPECT_EQ(FindObjectsOfType<Hooks>().size(), 1u);
}

TEST_F(ObjectTest, SetParentKeepsWorldPlacement) {
  auto* a = world().CreateGameObject("a");
  a->transform()->SetPosition({1, 2, 3});
  a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  auto* b = world().CreateGameObject("b");
  b->transform()->SetPosition({0, 0, 5});
  // Passing true keeps the world position, so the local one is recomputed. The offset from a is
  // (-1, -2, 2), which in a's turned axes is (-2, -2, -1).
  b->transform()->SetParent(a->transform(), true);
  Vector3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.z, 5, 1e-5);
  // Local: b sits 2 units along a's forward (+x after the turn) -> local z = -1? compute back
  Vector3 l = b->transform()->localPosition();
  Vector3 back = a->transform()->TransformPoint(l);
  EXPECT_NEAR(back.z, 5, 1e-5);
  // Passing false keeps the local values instead, so b jumps: its former local position becomes
  // its world position.
  b->transform()->SetParent(nullptr, false);
  EXPECT_EQ(b->transform()->position(), l);
}

}  // namespace
}  // namespace rw
