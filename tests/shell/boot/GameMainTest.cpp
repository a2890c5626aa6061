#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/BorvaneSDK.h"
#include "data/BasicConfigMgr.h"
#include "data/GameData.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "shell/GameMain.h"
#include "shell/IEnumeratorTool.h"
#include "shell/LevelManager.h"
#include "shell/TimeManager.h"
#include "support/FreshInstall.h"
#include "ui/UIManager.h"

using namespace rw;

namespace {

// Boots the real boot scene (build index 0) from the build's packaged folder.
class Boot : public test::FreshInstall {
 protected:
  GameMain* LoadBootScene() {
    SceneManager::LoadScene(0);
    StepUntil([] { return GameObject::Find("GameMain") != nullptr; }, 10);
    GameObject* go = GameObject::Find("GameMain");
    return go ? go->GetComponent<GameMain>() : nullptr;
  }

  // The error and exception texts, for failure messages.
  std::string Errors() {
    std::string s;
    for (const auto& e : log().entries())
      if (e.level == LogLevel::Error || e.level == LogLevel::Exception) s += "\n  " + e.text;
    return s;
  }

  static std::vector<std::string> ChildNames(GameObject* go) {
    std::vector<std::string> names;
    for (int i = 0; i < go->transform()->childCount(); ++i)
      names.push_back(go->transform()->GetChild(i)->gameObject()->name());
    return names;
  }
};

TEST_F(Boot, GameMainBuildsTheShellAndHandsOverWhenTheTablesHaveLoaded) {
  BorvaneSDK::OnInit();  // the start-up hook the executable runs before the boot scene
  GameMain* main = LoadBootScene();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->gameLogic, nullptr);
  GameObject* root = main->gameObject();
  // The managers, in creation order, under the boot object.
  EXPECT_EQ(ChildNames(root),
            (std::vector<std::string>{"AssetManager", "AudioManager", "LevelManager", "LocalNotify", "InputManager"}));
  EXPECT_NE(root->GetComponent<IEnumeratorTool>(), nullptr);
  EXPECT_EQ(Time::targetFrameRate(), 100);
  EXPECT_NE(TimeManager::instance, nullptr);
  EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_TRUE(root->scene()->persistent);
  EXPECT_EQ(main->gameLogic->uiManager.get(), UIManager::Instance.get());
  EXPECT_EQ(main->gameLogic->levelManager.get(), LevelManager::Ins.get());

  // Load end: player data first, then the saved level scene replaces the boot scene.
  ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex == 1; }, 300)) << Errors();
  EXPECT_NE(MusicDataMgr::data, nullptr);
  EXPECT_NE(LanguageMgr::data, nullptr);
  EXPECT_NE(BasicConfigMgr::data, nullptr);
  EXPECT_EQ(GameData::level, 1);
  EXPECT_TRUE(Prefs::HasKey("newregistTime"));
  EXPECT_TRUE(Prefs::HasKey("newactivedays"));
  EXPECT_EQ(log().Count(LogLevel::Error) + log().Count(LogLevel::Exception), 0) << Errors();

  // The single-mode load kept the shell, the UI root and its camera.
  Step(5);
  EXPECT_EQ(GameObject::Find("GameMain"), root);
  for (const char* name : {"UIRoot", "UICamera", "LevelManager", "AudioManager", "InputManager", "BorvaneSDK"})
    EXPECT_NE(GameObject::Find(name), nullptr) << name;

  // The scheduler's pass is running on the routine runner.
  int ran = 0;
  TimeManager::RunAfterFrame(1, [&](const std::any&) { ++ran; });
  Step(2);
  EXPECT_EQ(ran, 1);
}

}  // namespace
