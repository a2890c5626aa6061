// Level scenes with pieces missing or wrong: one clear log line, the start panel, no crash.
#include <fstream>

#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "ui/UIManager.h"
#include "ui/panels/UIStartPanel.h"

using namespace rw;

namespace {

class BadLevel : public LevelFixture {
 protected:
  // The small runway scene with `edit` applied, written as <name>.scene.json.
  template <class Edit>
  std::filesystem::path Variant(const std::string& name, Edit edit) {
    std::ifstream in(std::filesystem::path(RW_SOURCE_DIR) / "tests/levels/scenes/Runway.scene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    edit(scene["objects"]);
    auto file = dataDir() / (name + ".scene.json");
    std::ofstream(file) << scene.dump();
    return file;
  }
  static void Remove(nlohmann::json& objects, const std::string& name) {
    for (auto it = objects.begin(); it != objects.end(); ++it)
      if ((*it)["name"] == name) {
        objects.erase(it);
        return;
      }
    FAIL() << name;
  }
  static nlohmann::json& Points(nlohmann::json& objects) {
    for (auto& o : objects)
      if (o["name"] == "PathPoints") return o["components"][0]["points"];
    throw std::runtime_error("no PathPoints");
  }
};

TEST_F(BadLevel, MissingPiecesAreNamedInOneLineAndTheStartPanelComesBack) {
  struct Case {
    const char* scene;
    std::function<void(nlohmann::json&)> edit;
    const char* missing;
  };
  const Case cases[] = {
      {"NoPlayer", [](nlohmann::json& o) { Remove(o, "Player"); }, "\"Player\""},
      {"NoPathPoints", [](nlohmann::json& o) { Remove(o, "PathPoints"); }, "\"PathPoints\""},
      {"NoCameras", [](nlohmann::json& o) { Remove(o, "Cameras"); }, "\"Cameras\""},
      {"NoStagePoint", [](nlohmann::json& o) { Remove(o, "Stage"); }, "\"StagePoint\""},
      {"OnePointPath", [](nlohmann::json& o) { Points(o) = nlohmann::json::array({{0, 0, 0}}); },
       "at least two points"},
      {"NoPlayerNoCameras",
       [](nlohmann::json& o) {
         Remove(o, "Player");
         Remove(o, "Cameras");
       },
       "\"Cameras\""},
  };
  // The interface root, as start-up builds it; its panel templates come with the UI.
  GameObject* root = world().CreateGameObject("UIRoot");
  root->AddComponent<UIManager>()->OnInit();
  for (const Case& c : cases) {
    log().Clear();
    LoadSceneFile(Variant(c.scene, c.edit));
    EXPECT_EQ(log().Count(LogLevel::Error, "cannot be played"), 1) << c.scene;
    EXPECT_EQ(log().Count(LogLevel::Error, std::string("Level scene \"") + c.scene + "\""), 1) << c.scene;
    EXPECT_EQ(log().Count(LogLevel::Error, c.missing), 1) << c.scene;
    EXPECT_FALSE(manager_->levelPlayable());
    EXPECT_GE(log().Count(LogLevel::Error, "UIStartPanel"), 1) << c.scene;  // asked for the start panel
    // The start button does nothing harmful; the game goes on.
    manager_->StartLevel();
    Step(60);
    EXPECT_FALSE(manager_->IsComplete());
  }
}

TEST_F(BadLevel, InTheWholeGameABadLevelLeavesThePlayerOnTheStartPanel) {
  Screen::SetSize(450, 800);
  SceneManager::LoadScene(0);
  ASSERT_TRUE(StepUntil([&] { return LevelManager::Ins && LevelManager::Ins->Player; }, 600));
  manager_ = LevelManager::Ins.get();
  UIManager* ui = UIManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  Step(60);
  // The start tap: in play, the start panel gives way to the in-game panel.
  auto* start = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel));
  ASSERT_NE(start, nullptr);
  start->OnClickStart(nullptr);
  Step(30);
  ASSERT_FALSE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  log().Clear();
  LoadSceneFile(Variant("NoStagePoint", [](nlohmann::json& o) { Remove(o, "Stage"); }));
  Step(30);
  EXPECT_EQ(log().Count(LogLevel::Error, "cannot be played"), 1);
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIMainPanel));
  // Tapping start there is refused in one line, nothing moves, and the start panel stays.
  start->OnClickStart(nullptr);
  Step(60);
  EXPECT_EQ(log().Count(LogLevel::Error, "cannot be started"), 1);
  EXPECT_TRUE(ui->IsPanelActive(UIPanelEnum::UIStartPanel));
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIMainPanel));
  EXPECT_FALSE(manager_->IsComplete());
  EXPECT_EQ(log().Count(LogLevel::Exception), 0);
}

TEST_F(BadLevel, CornerThatIsNotARightAngleIsReportedAndCutStraight) {
  LoadSceneFile(Variant("SlantedCorner", [](nlohmann::json& o) {
    Points(o) = nlohmann::json::array({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}});
  }));
  EXPECT_EQ(log().Count(LogLevel::Error, "路径中包含非平行/垂直的点: 1 ==> 45"), 1);
  EXPECT_TRUE(manager_->levelPlayable());
  EXPECT_EQ(Star()->PathMove->path->size(), 2u);  // the bad corner is dropped
}

}  // namespace
