/*
 * Saves a picture of each panel on the way through one level and spot-checks texts, pixels and
 * coin amounts. The pictures are written to the build's screenshots folder and not compared with
 * references, so the expectations carry the test. It is one long run: coins, sound setting and
 * open panels carry over from step to step, so moving a step changes what later ones see. Seconds
 * passes time cheaply, and Shoot turns the scene cameras on for a single frame.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GameData.h"
#include "data/MusicDataMgr.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/OffscreenFixture.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "shell/BaseEvent.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UIResultPanel.h"
#include "ui/panels/UIStartPanel.h"

namespace rw::test {
namespace {

// Boots the whole game from the build's assets and walks its interface through one
// level: loading, start (level 12 with coins), settings, in play, win and loss.
class PanelScreenshot : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip in the base SetUp only leaves that function, so it is tested again here and in
    // TearDown, where nothing would have been opened.
    if (IsSkipped()) return;
    DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
    DataPaths::SetWritableDir(dataDir());
    Prefs::Open(dataDir() / "prefs.sqlite");
    MusicDataMgr::data.reset();
    // Written before the scene is loaded, so the game starts up with these values.
    Prefs::SetInt("level", 12);
    Prefs::SetString("coinCount", "1250");
  }
  void TearDown() override {
    if (IsSkipped()) return;
    TestWorld::TearDown();
    Prefs::Close();
    DataPaths::SetPackagedDir({});
    DataPaths::SetWritableDir({});
  }
  // Coarse frames keep the run short; every wait is long against 0.05 s.
  static constexpr float kDt = 0.05f;
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame: 0.95 s gives 19 frames even if the division lands
    // just below 19.
    for (int i = static_cast<int>(s / kDt + 0.5f); i > 0; --i) {
      // Repeated every frame so that cameras created in the meantime are switched off as well.
      Render(false);
      Step(1, kDt);
    }
  }
  // Drawing a level on the software renderer is slow: between shots only the interface
  // camera draws (it also places the canvas, so it stays on).
  void Render(bool on) {
    for (Camera* c : world().FindObjectsOfType<Camera>())
      if (c->gameObject()->name() != "UICamera") c->SetEnabled(on);
  }
  ImagePixels Shoot(const char* file) {
    Render(true);
    // One millisecond draws a full frame while animations hardly move, so the picture matches the
    // state checked around it.
    Step(1, 0.001f);
    // This affects the next frame only; the capture below still reads the one just drawn.
    Render(false);
    auto dir = std::filesystem::path(RW_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    ImagePixels img = Display::Capture();
    EXPECT_TRUE(ImageFile::SavePng(dir / file, img)) << file;
    return img;
  }
  Vector2 ScreenCenter(GameObject* go) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    Vector3 s = UIManager::Instance->UICamera->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    return {s.x, s.y};
  }
  void Tap(GameObject* go) {
    Vector2 p = ScreenCenter(go);
    InputSystem::Current().Inject(0, TouchPhase::Began, p.x, p.y);
    Step(1);
    InputSystem::Current().Inject(0, TouchPhase::Ended, p.x, p.y);
    Step(1);
  }
  // u and v are fractions of the rectangle from corner 0 to corner 2, so (0.25, 0.5) is a quarter
  // across at half height. This holds for rectangles that are not rotated.
  std::array<int, 4> At(const ImagePixels& img, GameObject* go, float u, float v) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    Vector3 s = UIManager::Instance->UICamera->WorldToScreenPoint(Vector3{c[0].x + (c[2].x - c[0].x) * u, c[0].y + (c[2].y - c[0].y) * v, c[0].z});
    return PixelAt(img, static_cast<int>(s.x), static_cast<int>(s.y));
  }
};

TEST_F(PanelScreenshot, ThePanelsOfOneLevel) {
  SceneLoader::LoadFile(std::filesystem::path(RW_BUILD_DIR) / "assets/Scenes/Boot.scene.json");
  // The manager does not exist in the first frames, hence the null test before the panel queries.
  // The limit is 200 frames of 0.05 s, or 10 s of game time.
  ASSERT_TRUE(StepUntil([this] { Render(false); return UIManager::Instance && UIManager::Instance->IsPanelActive(UIPanelEnum::UIStartPanel) &&
                                    !UIManager::Instance->IsPanelActive(UIPanelEnum::UILoadingPanel); }, 200, kDt));
  Render(false);
  Seconds(3.5f);  // the splash logo has faded
  UIManager* ui = UIManager::Instance.get();
  EXPECT_FALSE(ui->LogoGroup->gameObject()->activeSelf());

  // Loading: the next level's bar halfway.
  UILoadingPanel* loading = UILoadingPanel::Ins.get();
  loading->SetProgress(0.5f);
  Seconds(0.3f);
  ImagePixels img = Shoot("ui_loading.png");
  EXPECT_EQ(loading->mUIText->text(), "50.0%");
  GameObject* fill = loading->fillImg->gameObject();
  // At half progress the two samples lie a quarter of the width either side of the fill's edge,
  // clear of blending there.
  auto filled = At(img, fill, 0.25f, 0.5f), empty = At(img, fill, 0.75f, 0.5f);
  EXPECT_GT(filled[0], 200) << "pink on the filled half";
  EXPECT_LT(empty[0], 120) << "dark on the empty half";
  loading->SetProgress(1.0f);
  Seconds(1);
  // A cover still open would take the taps that follow, so the test stops here.
  ASSERT_FALSE(ui->IsPanelActive(UIPanelEnum::UILoadingPanel));

  auto* start = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->levelText->text(), "LEVEL 12");
  EXPECT_EQ(start->curCoins->coinText->text(), "1250");
  Shoot("ui_start.png");

  Tap(start->setGroup->setGo.get());
  Tap(start->setGroup->soundGo.get());
  Seconds(0.2f);
  EXPECT_FALSE(GameData::IsSound());
  Shoot("ui_settings.png");
  // Folds the group again; the sound stays off for the rest of the run.
  Tap(start->setGroup->setGo.get());

  start->OnClickStart(nullptr);
  auto* main = dynamic_cast<UIMainPanel*>(ui->GetPanelTrans(UIPanelEnum::UIMainPanel));
  ASSERT_TRUE(main && ui->IsPanelActive(UIPanelEnum::UIMainPanel));
  BaseEvent::TriggerEvent("event_update_point", 0.5f);
  Seconds(0.6f);
  EXPECT_EQ(main->slider->ShowText->text(), "5x");
  Shoot("ui_ingame.png");

  ui->ClosePanel(UIPanelEnum::UIMainPanel);
  // The result is worth 120 * 3 = 360 coins, which is where the counter ends.
  ui->OpenPanel(UIPanelEnum::UIResultPanel, {120, 3});
  // This moment matters to the checks below: the counter must still be running and the diamonds
  // still in the air. Changing the time or the animation lengths can break both.
  Seconds(0.95f);
  auto* result = dynamic_cast<UIResultPanel*>(ui->GetPanelTrans(UIPanelEnum::UIResultPanel));
  ASSERT_NE(result, nullptr);
  int counted = std::stoi(result->CoinText->text());
  EXPECT_GT(counted, 200);
  EXPECT_LT(counted, 360) << "still counting";
  int flying = 0;
  // Each match adds 1, as the bool converts to int. Inactive diamonds on this layer are left out.
  for (int i = 0; i < ui->UILayers[3]->childCount(); ++i)
    flying += ui->UILayers[3]->GetChild(i)->gameObject()->name() == "UIDiamond" &&
              ui->UILayers[3]->GetChild(i)->gameObject()->activeSelf();
  EXPECT_EQ(flying, 8);
  Shoot("ui_result.png");
  // 1250 + 360: the balance already holds the full reward while the text is still counting up.
  EXPECT_EQ(ToDecimalString(GameData::CoinCount()), "1610");

  result->OnDelete();
  // The loss panel is opened directly; no level is lost to get here.
  ui->OpenPanel(UIPanelEnum::UILosePanel, {});
  Seconds(1.2f);
  ASSERT_TRUE(ui->IsPanelActive(UIPanelEnum::UILosePanel));
  Shoot("ui_lose.png");
  // Covers the whole run, from loading the scene onwards.
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace rw::test
