// The whole game from the boot scene, played by the autoplay bot through the interface.
#include <gtest/gtest.h>

#include "data/BasicConfigMgr.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"
#include "platform/app/AppOptions.h"
#include "platform/app/RunReport.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PlayerPrefs.h"
#include "runway/LevelAutoplay.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

using namespace rw;

namespace {

class Autoplay : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
    DataPaths::SetWritableDir(dataDir());
    PlayerPrefs::Open(dataDir() / "prefs.sqlite");
    // These are static and outlive a single test, so whatever an earlier test in the same process
    // loaded is dropped before the boot scene runs.
    BasicConfigMgr::data.reset();
    LanguageMgr::data.reset();
    MusicDataMgr::data.reset();
    Screen::SetSize(450, 800);
  }
  void TearDown() override {
    // The base teardown goes first, while the preferences are still open and both folders still
    // set, in case anything reads or saves on the way down.
    TestWorld::TearDown();
    PlayerPrefs::Close();
    DataPaths::SetPackagedDir({});
    DataPaths::SetWritableDir({});
  }
};

TEST_F(Autoplay, TheBotTapsThroughBothLevelsToAWinAndRoundAgain) {
  AppOptions options;
  options.autoplay = true;
  options.width = 450;
  options.height = 800;
  LevelAutoplay bot;
  ASSERT_TRUE(bot.OnStart(options));
  // The report is reached through a global accessor and may already hold levels, so everything
  // below counts from this index instead of from 0.
  const size_t first = RunReport::Get().levelCount();
  SceneManager::LoadScene(0);
  // The frame limit, about 133 seconds of game time at 60 frames a second, ends the loop if the
  // bot gets stuck. The bot acts before each step so that its input is there for that frame.
  for (int f = 0; f < 8000 && RunReport::Get().levelCount() < first + 3; ++f) {
    bot.BeforeFrame(f);
    Step(1, 1.0f / 60);
  }
  // The loop ends in the same way on success and on running out of frames; this tells the two
  // apart and keeps the indexes below in range.
  ASSERT_GE(RunReport::Get().levelCount(), first + 3);
  for (size_t i = first; i < first + 2; ++i) {
    const auto& r = RunReport::Get().Level(i);
    EXPECT_EQ(r["outcome"], "won") << r.dump();
    // Scene 0 is the boot scene, so the first level played has build index 1 and the second has 2.
    EXPECT_EQ(r["buildIndex"], static_cast<int>(i - first) + 1);
    EXPECT_GE(r["multiplier"].get<int>(), 1);
    EXPECT_NE(r["coins"], "0") << "the result panel paid out";
  }
  EXPECT_EQ(RunReport::Get().Level(first + 2)["scene"], "Level01");  // and round again
  // The bot went on through the buttons, so the result panel is gone and the start panel up.
  UIManager* ui = UIManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIResultPanel));
  EXPECT_EQ(log().Count(LogLevel::Error) + log().Count(LogLevel::Exception), 0);
}

}  // namespace
