#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/MusicDataMgr.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "shell/GameMain.h"
#include "shell/IEnumeratorTool.h"
#include "shell/TimeManager.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class Boot : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
    DataPaths::SetWritableDir(dataDir());
    PlayerPrefs::Open(dataDir() / "prefs.sqlite");
    MusicDataMgr::data.reset();
  }
  void TearDown() override {
    TestWorld::TearDown();
    PlayerPrefs::Close();
    DataPaths::SetPackagedDir({});
    DataPaths::SetWritableDir({});
  }
};

TEST_F(Boot, GameMainBuildsTheShellAndHandsOverWhenTheTablesHaveLoaded) {
  GameObject* root = world().CreateGameObject("GameMain");
  auto* main = root->AddComponent<GameMain>();
  ASSERT_NE(main->gameLogic, nullptr);
  EXPECT_NE(root->GetComponent<IEnumeratorTool>(), nullptr);
  EXPECT_EQ(Time::targetFrameRate(), 100);
  EXPECT_NE(TimeManager::instance, nullptr);
  EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_TRUE(root->scene()->persistent);

  ASSERT_TRUE(StepUntil([] { return PlayerPrefs::HasKey("newactivedays"); }, 200));
  EXPECT_NE(MusicDataMgr::data, nullptr);
  EXPECT_EQ(GameData::level, 1);
  EXPECT_TRUE(PlayerPrefs::HasKey("newregistTime"));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);

  // The scheduler's pass is running on the routine runner.
  int ran = 0;
  TimeManager::RunAfterFrame(1, [&](const std::any&) { ++ran; });
  Step(2);
  EXPECT_EQ(ran, 1);
}

TEST_F(Boot, BootSceneCarriesGameMain) {
  SceneLoader::LoadFile(std::filesystem::path(RW_SOURCE_DIR) / "assets/Scenes/Boot.scene.json");
  GameObject* go = GameObject::Find("GameMain");
  ASSERT_NE(go, nullptr);
  EXPECT_NE(go->GetComponent<GameMain>(), nullptr);
}

}  // namespace
