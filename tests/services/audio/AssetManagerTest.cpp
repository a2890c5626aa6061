/*
 * Writes a small text resource to disk and drives AssetManager's static load calls against it,
 * checking results, callbacks and log lines. Two stores stand behind a load: the manager's
 * pathAssetsTab, filled by asynchronous loads, and the Resources store below it. The tests empty
 * one of them at a time to tell which one answered. Both outlive a single call, so SetUp and
 * TearDown unload the Resources store around each test. Asynchronous results need frames to pass,
 * so the tests step the world before they look.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/storage/DataPaths.h"
#include "services/AssetManager.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// A packaged folder of the test's own with one text resource, "Data/note".
class AssetManagerTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    std::filesystem::create_directories(dataDir() / "Resources/Data");
    // The folder has to exist before the stream opens, since ofstream makes no directories. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(dataDir() / "Resources/Data/note.txt") << "hello";
    DataPaths::SetPackagedDir(dataDir());
    Resources::UnloadAll();
    manager = world().CreateGameObject("AssetManager")->AddComponent<AssetManager>();
  }
  // The world goes first, so the manager is torn down while the packaged folder is still set. Only
  // then are the store and the folder reset for the next test.
  void TearDown() override {
    TestWorld::TearDown();
    Resources::UnloadAll();
    DataPaths::SetPackagedDir({});
  }
  using Callback = std::function<void(std::shared_ptr<TextAsset>)>;
  AssetManager* manager = nullptr;
};

TEST_F(AssetManagerTest, AsyncLoadCachesSoLaterRequestsAreAnsweredAtOnce) {
  ASSERT_EQ(AssetManager::instance.get(), manager);
  std::shared_ptr<TextAsset> got;
  AssetManager::LoadAssetAsync<TextAsset>("Data/note", Callback([&](auto a) { got = a; }));
  EXPECT_EQ(got, nullptr);  // the first load completes in a later frame
  ASSERT_TRUE(StepUntil([&] { return got != nullptr; }, 10));
  EXPECT_EQ(got->text, "hello");

  // The store forgets it; the manager's cache still answers, before returning.
  Resources::UnloadAll();
  std::shared_ptr<TextAsset> again;
  AssetManager::LoadAssetAsync<TextAsset>("Data/note", Callback([&](auto a) { again = a; }));
  // Same pointer as the first load although the store was emptied, and no frame was stepped in
  // between: the callback ran inside the call.
  EXPECT_EQ(again, got);
  EXPECT_EQ(AssetManager::LoadAsset<TextAsset>("Data/note"), got);

  // Emptying the cache sends the next load back to the store, which reads it anew.
  AssetManager::ClearAssetCache();
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());
  auto fresh = AssetManager::LoadAsset<TextAsset>("Data/note");
  ASSERT_NE(fresh, nullptr);
  // The test still holds the old asset in got, so the new one cannot reuse its address and the
  // pointers must differ.
  EXPECT_NE(fresh, got);
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());  // a synchronous load is not cached
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(AssetManagerTest, BadRequestsAreLoggedWithoutACallback) {
  int calls = 0;
  Callback count = [&](auto) { ++calls; };
  AssetManager::LoadAssetAsync<TextAsset>("", count);
  EXPECT_EQ(log().Count(LogLevel::Error, "AssetManager GetAssets  assetPath is null!"), 1);
  AssetManager::LoadAssetAsync<TextAsset>("Data/note", nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "AssetManager GetAssets onGetAsset is null!"), 1);
  EXPECT_EQ(AssetManager::LoadAsset<TextAsset>(""), nullptr);
  // The log is not cleared between requests, so the counts add up: the empty path was reported
  // once by the asynchronous load and now once more by the synchronous one.
  EXPECT_EQ(log().Count(LogLevel::Error, "AssetManager GetAssets  assetPath is null!"), 2);
  EXPECT_TRUE(AssetManager::LoadAllAssetsSync<TextAsset>("").empty());
  EXPECT_EQ(log().Count(LogLevel::Error, "AssetManager GetAllAssets  assetDir is null!"), 1);

  AssetManager::LoadAssetAsync<TextAsset>("Data/missing", count);
  Step(3);
  // A failed load reports to the log alone. The callback is not called with null, so a caller gets
  // no signal of the failure.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log().Count(LogLevel::Error,
                        "AssetManager  DoGetAsset can not get asset for path = Data/missing"),
            1);
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());

  // The synchronous load of a missing path: none, and only the store's own line.
  log().Clear();
  EXPECT_EQ(AssetManager::LoadAsset<TextAsset>("Data/missing"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "AssetManager"), 0);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
}

TEST_F(AssetManagerTest, AFailingCallbackIsLoggedAndDoesNotReachTheCaller) {
  Callback boom = [](auto) { throw std::runtime_error("panel broke"); };
  AssetManager::LoadAssetAsync<TextAsset>("Data/note", boom);
  Step(2);
  EXPECT_EQ(log().Count(LogLevel::Exception, "panel broke"), 1);
  ASSERT_EQ(AssetManager::pathAssetsTab.count("Data/note"),
            1u);  // the asset was cached all the same
  // The path is cached now, so the callback throws within this call rather than in a later frame.
  // Both routes have to catch it, which brings the count to 2.
  EXPECT_NO_THROW(AssetManager::LoadAssetAsync<TextAsset>("Data/note", boom));
  EXPECT_EQ(log().Count(LogLevel::Exception, "panel broke"), 2);
}

TEST_F(AssetManagerTest, LoadAllFindsEveryAssetOfTheFolder) {
  std::ofstream(dataDir() / "Resources/Data/other.txt") << "x";
  auto all = AssetManager::LoadAllAssetsSync<TextAsset>("Data");
  ASSERT_EQ(all.size(), 2u);
  // Order matters here: the note comes before the file added by this test.
  EXPECT_EQ(all[0]->text, "hello");
}

TEST_F(AssetManagerTest, DestroyingTheManagerClearsTheCache) {
  bool done = false;
  AssetManager::LoadAssetAsync<TextAsset>("Data/note", Callback([&](auto) { done = true; }));
  ASSERT_TRUE(StepUntil([&] { return done; }, 10));
  ASSERT_FALSE(AssetManager::pathAssetsTab.empty());
  Destroy(manager->gameObject());
  // Destruction takes effect during a frame, so one has to pass before the cache and the instance
  // are looked at.
  Step(1);
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());
  EXPECT_EQ(AssetManager::instance.get(), nullptr);
}

}  // namespace
