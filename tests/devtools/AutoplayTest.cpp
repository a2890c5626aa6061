// The whole game from the boot scene, played by the autoplay bot through the interface.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/app/RunReport.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "devtools/LevelAutoplay.h"
#include "devtools/LevelReport.h"
#include "services/AudioManager.h"
#include "services/GameSounds.h"
#include "support/FreshInstall.h"
#include "ui/UIManager.h"

using namespace rw;

namespace {

class Autoplay : public test::FreshInstall {
 protected:
  void SetUp() override {
    FreshInstall::SetUp();
    Screen::SetSize(450, 800);
  }
};

TEST_F(Autoplay, TheBotTapsThroughTheFirstLevelsToAWinAndOnToTheNext) {
  AppOptions options;
  options.autoplay = true;
  options.width = 450;
  options.height = 800;
  LevelReport report;
  ASSERT_TRUE(report.OnStart(options));
  LevelAutoplay bot;
  ASSERT_TRUE(bot.OnStart(options));
  const size_t first = RunReport::Get().levelCount();
  SceneManager::LoadScene(0);
  std::set<std::string> heard;  // every sound id that had a player at the end of a frame
  for (int f = 0; f < 8000 && RunReport::Get().levelCount() < first + 3; ++f) {
    bot.BeforeFrame(f);
    Step(1, 1.0f / 60);
    report.AfterFrame(f);
    if (AudioManager* audio = AudioManager::Instance.get())
      for (const auto& [id, source] : audio->allSources)
        if (source) heard.insert(id);
  }
  ASSERT_GE(RunReport::Get().levelCount(), first + 3);
  for (size_t i = first; i < first + 2; ++i) {
    const auto& r = RunReport::Get().Level(i);
    EXPECT_EQ(r["outcome"], "won") << r.dump();
    EXPECT_EQ(r["buildIndex"], static_cast<int>(i - first) + 1);
    EXPECT_GE(r["multiplier"].get<int>(), 1);
    EXPECT_NE(r["coins"], "0") << "the result panel paid out";
    EXPECT_GT(r["time"].get<double>(), 5) << r.dump();
    EXPECT_GT(r["pickups"]["good"].get<int>(), 0) << r.dump();
    EXPECT_EQ(r["fans"]["lost"], 0) << r.dump();
  }
  EXPECT_EQ(RunReport::Get().Level(first + 2)["scene"], "Level03");  // and on to the next
  // The bot went on through the buttons, so the result panel is gone and the start panel up.
  UIManager* ui = UIManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->IsPanelActive(UIPanelEnum::UIResultPanel));
  EXPECT_EQ(log().Count(LogLevel::Error) + log().Count(LogLevel::Exception), 0);
  for (const char* id : {GameSounds::kMusic, GameSounds::kTap, GameSounds::kPickupGood, GameSounds::kFanWin,
                         GameSounds::kCoin, GameSounds::kWin, GameSounds::kFlash})
    EXPECT_TRUE(heard.contains(id)) << "sound " << id;
}

}  // namespace
