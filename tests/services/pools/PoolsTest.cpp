/*
 * Spawns and returns copies of a template through the static Pools calls and checks where each
 * copy ends up. Pools finds the Pool by object name, for spawning as well as for handing back, and
 * the Pool keeps the idle copies as inactive children of the registry. Copies in use have no
 * parent, so the registry's child count shows the idle ones. Surplus copies are culled by time,
 * and a destroyed object is gone only after a frame, so several tests step before they count.
 */
#include <gtest/gtest.h>

#include "services/Pools.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class PoolsTest : public test::TestWorld {
 protected:
  // A registry with one pool of the template "Effects_Flash", configured before it starts.
  Pools* MakeRegistry(const std::function<void(Pool&)>& configure = {}) {
    tpl = world().CreateGameObject("Effects_Flash");
    tpl->SetActive(false);
    auto* go = world().CreateGameObject("Pools");
    // The registry is kept inactive while it is put together and starts only at SetActive(true).
    // Started earlier, it would find an empty collection and would preallocate nothing.
    go->SetActive(false);
    auto* reg = go->AddComponent<Pools>();
    auto pool = std::make_unique<Pool>();
    pool->Template = tpl;
    if (configure) configure(*pool);
    reg->recycleBinCollection.push_back(std::move(pool));
    go->SetActive(true);
    return reg;
  }
  // Needs MakeRegistry first: GetPool gives null for an unknown name, and the result is
  // dereferenced unchecked.
  Pool& pool() { return *Pools::GetPool("Effects_Flash"); }
  GameObject* tpl = nullptr;
};

}  // namespace

TEST_F(PoolsTest, PreallocatesAndGrowsOnDemand) {
  Pools* reg = MakeRegistry();
  ASSERT_EQ(Pools::Instance.get(), reg);
  EXPECT_EQ(pool().idleCount(), 5);
  for (Transform* c : reg->transform()->children()) {
    EXPECT_EQ(c->gameObject()->name(), "Effects_Flash");
    EXPECT_FALSE(c->gameObject()->activeSelf());
  }
  std::vector<GameObject*> out;
  // One more than the five preallocated, so the sixth copy has to be made on demand.
  for (int i = 0; i < 6; ++i) out.push_back(Pools::Spawn("Effects_Flash", {1, 2, 3}));
  for (auto* g : out) ASSERT_NE(g, nullptr);
  EXPECT_EQ(pool().outCount(), 6);
  EXPECT_EQ(pool().idleCount(), 0);
  EXPECT_TRUE(out[5]->activeSelf());
  EXPECT_EQ(out[5]->transform()->parent(), nullptr);
  EXPECT_EQ(out[5]->transform()->position(), Vector3(1, 2, 3));

  for (auto* g : out) Pools::Despawn(g);
  EXPECT_EQ(pool().idleCount(), 6);
  EXPECT_EQ(pool().outCount(), 0);
  EXPECT_FALSE(out[0]->activeSelf());
  EXPECT_EQ(out[0]->transform()->parent(), reg->transform());
  // Last handed back comes out first.
  EXPECT_EQ(Pools::Spawn("Effects_Flash"), out[5]);
}

TEST_F(PoolsTest, HardLimitRefusesTheSixthItem) {
  // By default the limit equals the five preallocated copies, so the pool cannot grow at all and
  // the next request gets null.
  MakeRegistry([](Pool& p) { p.ImposeHardLimit = true; });
  for (int i = 0; i < 5; ++i) EXPECT_NE(Pools::Spawn("Effects_Flash"), nullptr);
  EXPECT_EQ(Pools::Spawn("Effects_Flash"), nullptr);
  EXPECT_EQ(pool().outCount(), 5);
}

TEST_F(PoolsTest, CullKeepsTheMaintainedCountAndWaitsItsInterval) {
  Pools* reg = MakeRegistry([](Pool& p) { p.CullExcessItems = true; });
  Step(1);
  EXPECT_EQ(pool().idleCount(), 5);  // the first pass at start found nothing to cull
  auto fillTo9 = [&] {
    std::vector<GameObject*> out;
    // All nine are taken before any is returned. Spawning and returning them one by one would
    // reuse a single copy and never grow the pool.
    for (int i = 0; i < 9; ++i) out.push_back(Pools::Spawn("Effects_Flash"));
    for (auto* g : out) Pools::Despawn(g);
  };
  fillTo9();
  ASSERT_EQ(pool().idleCount(), 9);
  pool().CullExcessObjects();
  // Nine idle copies less the five maintained leave four to destroy. The idle count drops at once,
  // the objects themselves go in the next frame.
  EXPECT_EQ(pool().idleCount(), 5);
  Step(1);
  EXPECT_EQ(reg->transform()->childCount(), 5);  // the four surplus copies are gone

  fillTo9();
  ASSERT_EQ(pool().idleCount(), 9);
  pool().CullExcessObjects();  // within CullInterval of the last cull
  EXPECT_EQ(pool().idleCount(), 9);
  // A frame is 0.02 s, so 1100 of them make 22 s, enough to include the routine's second pass at
  // about 20 s.
  Step(1100);  // 22 s: the registry's own routine culls again (its 10 s pass comes just
               // too early for the pool's own 10 s interval)
  EXPECT_EQ(pool().idleCount(), 5);
}

TEST_F(PoolsTest, UnknownNamesTemplatesAndRenamedItems) {
  MakeRegistry();
  EXPECT_EQ(Pools::Spawn("Effects_Missing"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "Effects_Missing"), 1);

  auto* other = world().CreateGameObject("Loose");
  // A template without a pool is still copied, with a warning, whereas an unknown name gives null
  // and an error.
  GameObject* copy = Pools::Spawn(other, {0, 1, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, other);
  EXPECT_EQ(copy->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(log().Count(LogLevel::Warning, "Loose"), 1);

  // Spawning by the template itself uses its pool.
  GameObject* item = Pools::Spawn(tpl);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(pool().outCount(), 1);
  // Handing back goes by the object's name. Under a new name the item matches no pool and is
  // destroyed, so code that renames a pooled item loses it.
  item->SetName("Renamed");
  // A Ref tests false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> held = item;
  Pools::Despawn(item);
  Step(1);
  EXPECT_FALSE(held);  // destroyed rather than pooled
  // Four of the five: the item that was spawned and renamed did not come back.
  EXPECT_EQ(pool().idleCount(), 4);
}

TEST_F(PoolsTest, DespawnAfterDelayUsesGameTime) {
  MakeRegistry();
  GameObject* item = Pools::Spawn("Effects_Flash");
  Pools::DespawnAfterDelay(item, 1.0f);
  // 45 frames of 0.02 s stay short of the 1 s delay, and the ten that follow bring it to 1.1 s.
  Step(45);  // 0.9 s
  EXPECT_TRUE(item->activeSelf());
  Step(10);
  EXPECT_FALSE(item->activeSelf());
  EXPECT_EQ(pool().outCount(), 0);
}

TEST_F(PoolsTest, ManagingAndRemovingBinsAtRunTime) {
  Pools* reg = MakeRegistry();
  auto dup = std::make_unique<Pool>();
  dup->Template = tpl;
  // A second pool for a name already managed is refused with null and an error. The pool was moved
  // into the call, so the caller no longer has it either.
  EXPECT_EQ(Pools::ManageRecycleBin(std::move(dup)), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "Effects_Flash"), 1);

  auto* sparkle = world().CreateGameObject("Effects_LvUp");
  sparkle->SetActive(false);
  auto bin = std::make_unique<Pool>();
  bin->Template = sparkle;
  bin->InstancesToPreallocate = 2;
  Pool* added = Pools::ManageRecycleBin(std::move(bin));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Pools::GetPool("Effects_LvUp"), added);
  // A pool added while the registry is running preallocates at once, with no frame in between.
  EXPECT_EQ(added->idleCount(), 2);
  EXPECT_EQ(reg->recycleBinCollection.size(), 2u);

  GameObject* out = Pools::Spawn("Effects_LvUp");
  Ref<GameObject> held = out;
  Pools::RemoveRecycleBin(Pools::GetPool("Effects_LvUp"));
  EXPECT_EQ(Pools::GetPool("Effects_LvUp"), nullptr);
  Step(1);
  // Only the first pool's five copies are left under the registry.
  EXPECT_EQ(reg->transform()->childCount(), 5);  // the idle sparkle copies were destroyed
  EXPECT_TRUE(held);                             // the one out in use is untouched
  // A copy that outlives its pool can still be handed back, but it is then destroyed like any
  // object with an unknown name.
  Pools::Despawn(out);                           // its name is no longer managed
  Step(1);
  EXPECT_FALSE(held);
}
