#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/BorvaneSDK.h"
#include "data/BasicConfigMgr.h"
#include "data/GameData.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/EventSystem.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSystem.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "runway/PlayerController.h"
#include "shell/GameMain.h"
#include "shell/IEnumeratorTool.h"
#include "shell/LevelManager.h"
#include "shell/TimeManager.h"
#include "support/FreshInstall.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"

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

// The saved level's scene is read and its assets loaded while the tables load, so the
// frame that builds it reads nothing.
TEST_F(Boot, TheSavedLevelIsReadAheadWhileTheTablesLoad) {
  Prefs::SetString(LevelManager::LEVEL_COMPLETE, "3");
  BorvaneSDK::OnInit();
  ASSERT_NE(LoadBootScene(), nullptr);
  ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex == 4; }, 300)) << Errors();
  EXPECT_TRUE(World::Current().Get<SceneSystem>().lastLoadTimes().prepared);
  EXPECT_EQ(World::Current().Get<SceneSystem>().lastLoadTimes().read, 0.0);
  EXPECT_EQ(log().Count(LogLevel::Error) + log().Count(LogLevel::Exception), 0) << Errors();
}

// A player who taps the middle of the screen (the star) every other frame from the first
// one: nothing starts before the level is there, the first tap after it starts the level,
// and the logo and the loading bar get out of the way of what she started.
TEST_F(Boot, TheFirstTapAfterTheLevelIsThereStartsItAndCutsTheSplashShort) {
  BorvaneSDK::OnInit();
  ASSERT_NE(LoadBootScene(), nullptr);
  const Vector2 middle{Screen::width() * 0.5f, Screen::height() * 0.5f};
  int readyAt = -1, startedAt = -1;
  bool down = false;
  for (int frame = 0; frame < 300 && startedAt < 0; ++frame) {
    down = !down;
    InputSystem::Current().Inject(0, down ? TouchPhase::Began : TouchPhase::Ended, middle.x, middle.y);
    Step(1, 0.01f);
    LevelManager* lm = LevelManager::Ins.get();
    if (readyAt < 0 && lm && lm->hasPlayer()) readyAt = frame;
    if (lm && lm->Player && lm->Player->IsRun) startedAt = frame;
  }
  ASSERT_GE(readyAt, 0) << Errors();
  ASSERT_GE(startedAt, 0) << "no tap started the level" << Errors();
  EXPECT_LE(startedAt - readyAt, 2) << "the loading panel's animation must not hold the tap";
  EXPECT_EQ(log().Count(LogLevel::Error, "cannot be started"), 0) << "taps before the level started nothing";
  UIManager* ui = UIManager::Instance.get();
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIMainPanel));
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UILoadingPanel));
  ASSERT_NE(ui->LogoGroup.get(), nullptr);
  Step(30, 0.01f);
  EXPECT_FALSE(ui->LogoGroup->gameObject()->activeSelf()) << "the logo faded in a quarter second, not after 3 s";
}

}  // namespace
