// The interface's words in the player's language: the boot scene's panels, the settings
// group and the result and lose panels, from the shipped Language table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "UiFixture.h"
#include "analytics/GameClock.h"
#include "data/GameData.h"
#include "data/LanguageMgr.h"
#include "data/TableFixture.h"
#include "platform/storage/Prefs.h"
#include "toolkit/FileHelper.h"
#include "ui/UIText.h"
#include "ui/panels/UILosePanel.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UIResultPanel.h"
#include "ui/panels/UIStartPanel.h"

namespace rw::test {
namespace {

// One run of the suite: the language to select and the texts the panels must then show.
struct Language {
  const char* name;
  int value;  // LanguageVal
  // Rows 1 (tap to start), 4 (next), 5 (restart), 6 (victory), 7 (failed), 8 (coins
  // earned), 10 (sound), 18 (the lose message) in that language.
  std::set<std::string> words;
  // The level counters of the start and in-game panels and the day counter at level 12.
  const char* startLevel;
  // Compared with the in-game panel's curlevelText; its levelText holds the day counter instead.
  const char* mainLevel;
  const char* day;
};

// gtest finds this by argument-dependent lookup and prints the language's name for the parameter.
void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

class LanguageTextTest : public UiFixture, public ::testing::WithParamInterface<Language> {
 protected:
  // The base fixture comes first; the table must be in place before the language is chosen and the
  // test body boots the interface.
  void SetUp() override {
    UiFixture::SetUp();
    auto bytes = FileHelper::ReadAll(std::filesystem::path(RW_BUILD_DIR) / "assets/Config/Language.bytes");
    // A failed ASSERT in SetUp makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(bytes.has_value());
    LanguageMgr::InitData(TableFixture::Span(*bytes));
    GameData::SetLanguageVal(GetParam().value);
  }
  // The table and the chosen language are static and would outlive this test, so both are put back
  // before the base fixture is torn down; 3 is English.
  void TearDown() override {
    LanguageMgr::data.reset();
    GameData::SetLanguageVal(3);
    UiFixture::TearDown();
  }
  // The true argument takes in inactive children as well, so a word counts as shown even on a
  // hidden panel. Repeated texts collapse into one entry, and a null object gives an empty set.
  static std::set<std::string> TextsUnder(GameObject* go) {
    std::set<std::string> out;
    if (go)
      for (UIText* t : go->GetComponentsInChildren<UIText>(true)) out.insert(t->text());
    return out;
  }
};

TEST_P(LanguageTextTest, EveryPanelShowsItsWordsInThePlayersLanguage) {
  const Language& lang = GetParam();
  UIManager* ui = BootUi();
  ASSERT_NE(ui, nullptr);
  ui->OpenPanel(UIPanelEnum::UIResultPanel, {10, 2});
  ui->OpenPanel(UIPanelEnum::UILosePanel, {});
  // The two panels are not there as soon as OpenPanel returns, so up to 10 frames are allowed for
  // both to appear.
  ASSERT_TRUE(StepUntil([&] {
    return ui->GetPanelTrans(UIPanelEnum::UIResultPanel) && ui->GetPanelTrans(UIPanelEnum::UILosePanel);
  }, 10));
  Step(2);
  std::set<std::string> shown = TextsUnder(ui->gameObject());
  for (const std::string& w : lang.words) EXPECT_TRUE(shown.contains(w)) << lang.name << ": \"" << w << "\" is not shown";
  // A text left in English would slip past the check above if the right word also stood elsewhere,
  // so the other languages must show none of the English ones.
  if (lang.value != 3)
    for (const char* english : {"VICTORY!", "COINS EARNED", "NEXT", "FAILED", "RESTART", "TAP TO START", "SOUND",
                                "Your charm ran out!\nTry another look."})
      EXPECT_FALSE(shown.contains(english)) << lang.name << ": \"" << english << "\" is still shown";

  GameData::level = 12;
  const GameClock::Date t = GameClock::LocalToday();  // today, the third day of play
  // The entry is year-month-day-count. With today's date and a stored count of 2 the panel shows
  // day 3, so the stored count starts from zero.
  Prefs::SetString("newactivedays", std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
                                         std::to_string(t.day) + "-2");
  // The panels were filled before the level and the day entry changed, so their texts have to be
  // refreshed.
  ui->UpdateText();
  auto* start = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel));
  auto* main = dynamic_cast<UIMainPanel*>(ui->GetPanelTrans(UIPanelEnum::UIMainPanel));
  ASSERT_TRUE(start && start->levelText && main && main->curlevelText && main->levelText);
  EXPECT_EQ(start->levelText->text(), lang.startLevel);
  EXPECT_EQ(main->curlevelText->text(), lang.mainLevel);
  EXPECT_EQ(main->levelText->text(), lang.day);
}

// The closing lambda names each run after its language, so a failure reads as Chinese, English or
// Japanese instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTextTest,
    ::testing::Values(Language{"Chinese", 0,
                               {"点击开始", "下一关", "重新开始", "胜利！", "失败", "获得金币", "声音",
                                "魅力耗尽了！\n换个造型再试试。"},
                               "关卡 12", "关卡 12", "第3天"},
                      Language{"English", 3,
                               {"TAP TO START", "NEXT", "RESTART", "VICTORY!", "FAILED", "COINS EARNED", "SOUND",
                                "Your charm ran out!\nTry another look."},
                               "LEVEL 12", "LEVEL 12", "Day 3"},
                      Language{"Japanese", 7,
                               {"タップしてスタート", "次へ", "リスタート", "勝利！", "失敗", "獲得コイン", "サウンド",
                                "魅力が尽きました！\n別のスタイルで挑戦しよう。"},
                               "レベル 12", "レベル 12", "3日目"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::test
