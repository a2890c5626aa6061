/*
 * Checks how ad counts are kept in Prefs and how ad plays turn into analytics events. The tests
 * drive AdsStatistics and AdsAnalyticsPart directly, then read back either the '#'-joined strings
 * in the store or the entries of the captured analytics service. A test that looks at the today
 * record sets the local day before it counts, because the date is part of that record.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "LocalNoon.h"
#include "ads/AdsAnalyticsPart.h"
#include "ads/AnalyticsConfig.h"

namespace {

using rw::Prefs;

class StatisticsTest : public AdsTest {
 protected:
  void SetLocalDay(int y, int m, int d) { now = LocalNoon(y, m, d); }
};

TEST_F(StatisticsTest, TodayRecordFollowsTheDateAndSkipsDamagedRecords) {
  struct Case {
    const char* name;
    const char* stored;  // the today record before the click, or null
    const char* after;
  };
  // The fields are year, month, day, a number that is 2 for Inter and 1 for Banner, then requests,
  // shows and clicks. On the same day 4#5#6 becomes 4#5#7; with 2024#3#6 stored the old counts are
  // dropped and 0#0#1 is written. A year of "x" reads as 0, which is another day, so that record
  // is replaced too.
  const Case cases[] = {
      {"first ever", nullptr, "2024#3#7#2#0#0#1"},
      {"same day adds to the stored counts", "2024#3#7#2#4#5#6", "2024#3#7#2#4#5#7"},
      {"another day takes this run's counts", "2024#3#6#2#4#5#6", "2024#3#7#2#0#0#1"},
      {"damaged: six parts stay", "2024#3#7#2#4#5", "2024#3#7#2#4#5"},
      {"unparsable parts read as 0", "x#3#7#2#4#5#6", "2024#3#7#2#0#0#1"},
  };
  SetLocalDay(2024, 3, 7);
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetString("AdsStatistics_2Inter", c.stored);
    // A new part per case starts its memory counts at zero. With a shared one the second case
    // would already write 2 clicks to the lifetime record.
    AdsAnalyticsPart part;
    part.AddStatisticses(AdsType::Inter, 3);
    EXPECT_EQ(Prefs::GetString("AdsStatistics_2Inter"), c.after) << c.name;
    EXPECT_EQ(Prefs::GetString("AdsStatistics_1Inter"), "2#0#0#1") << c.name << ": lifetime always updates";
  }
}

TEST_F(StatisticsTest, CountsAndReadBack) {
  SetLocalDay(2024, 3, 7);
  AdsStatistics s(AdsType::Banner);
  EXPECT_EQ(s.GetCurData(), "");
  EXPECT_EQ(s.GetDayData(), "");
  s.AddReq();
  s.AddShow();
  s.AddShow();
  EXPECT_EQ(s.GetCurData(), "1#1#2#0");
  EXPECT_EQ(s.GetDayData(), "1#1#2#0");
  s.Clear();
  EXPECT_EQ(s.GetShow(), 0);
  EXPECT_EQ(s.GetCurData(), "1#1#2#0") << "clearing touches memory only";
  // The day data comes back exactly as stored, without being parsed or rebuilt from memory.
  Prefs::SetString("AdsStatistics_2Banner", "odd");
  EXPECT_EQ(s.GetDayData(), "odd");

  AdsAnalyticsPart part;
  // Stage 9 matches no counter, so not even a record of zeros is written.
  part.AddStatisticses(AdsType::Video, 9);
  EXPECT_FALSE(Prefs::HasKey("AdsStatistics_1Video"));
}

TEST_F(StatisticsTest, LifetimeCountersContinueFromTheStore) {
  Prefs::SetInt("totalPlayRewardCount", 7);
  AdsAnalyticsPart part;
  part.AddPlayRewardCount();
  EXPECT_EQ(Prefs::GetInt("totalPlayRewardCount"), 8);
  part.AddPlayInterCount();
  part.AddPlayInterCount();
  EXPECT_EQ(Prefs::GetInt("totalPlayInterCount"), 2);
}

TEST_F(StatisticsTest, StageEventsCarryTheDataAndTheAllPlacement) {
  AdsAnalyticsPart part;
  part.AddAnalyticsEvt(AnalyticsConfig::AnalyticsEvts);
  // Stage 2 selects the DV_C names. The play's 5 is sent under the event's own name and the
  // optional text, empty here, under that name with _1.
  part.SendAnalyticsEvent(std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext, 5), 2);
  ASSERT_EQ(captured->entries.size(), 2u);
  EXPECT_EQ(captured->entries[0].id, "DV_C_skip");
  EXPECT_EQ(captured->entries[0].dict, (AnalyticsDict{{"DV_C_skip", "5"}, {"DV_C_skip_1", ""}}));
  EXPECT_EQ(captured->entries[1].id, "DV_C_all");
  EXPECT_EQ(captured->entries[1].label, "video");

  captured->entries.clear();
  part.SendAnalyticsEvent(std::make_shared<AdsPlayEvt>(AdsPosType::VideoGoldRecruit), 1);
  part.SendAnalyticsEvent(std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext), 4);
  part.SendAnalyticsEvent(nullptr, 1);
  EXPECT_TRUE(captured->entries.empty()) << "no name list, stage out of range or no play: nothing at all";

  auto all = std::make_shared<AdsPlayEvt>(AdsPosType::All);
  // A play without data leaves out the plain key, so only the _1 entry with "m" remains. The id
  // comes twice because the play's own placement is already the "all" one.
  part.SendAnalyticsEvent(all, 0, "m");
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"DV_R_all", "DV_R_all"}));
  EXPECT_EQ(captured->entries[0].dict, (AnalyticsDict{{"DV_R_all_1", "m"}}));
  EXPECT_EQ(captured->entries[1].label, "video");
}

TEST_F(StatisticsTest, PendingPlaysAreUniqueAndReportedFirstInFirstOut) {
  AdsAnalyticsPart part;
  part.AddAnalyticsEvt(AnalyticsConfig::AnalyticsEvts);
  part.AddAnalyticsEvt(AdsPosType::VideoGoldRecruit, "G_R");
  part.AddAnalyticsEvt(AdsPosType::VideoGoldRecruit, "G_R");
  EXPECT_EQ(part.umengEvts[AdsPosType::VideoGoldRecruit], std::vector<std::string>{"G_R"});
  auto a = std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel);
  auto b = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext);
  part.AddPlayEvt(a);
  part.AddPlayEvt(a);
  part.AddPlayEvt(b);
  EXPECT_EQ(part.curPlayAdsList.size(), 2u);
  // With false the front play is reported and stays queued; with true it is reported and removed.
  // So a is returned twice before b, and the empty queue gives null and sends nothing.
  EXPECT_EQ(part.SendAnalyticsEvent(1, false), a);
  EXPECT_EQ(part.SendAnalyticsEvent(2, true), a);
  EXPECT_EQ(part.SendAnalyticsEvent(2, true), b);
  EXPECT_EQ(part.SendAnalyticsEvent(2, true), nullptr);
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"Insert_S_level", "DV_S_all", "Insert_C_level", "DV_C_all",
                                                       "DV_C_skip", "DV_C_all"}));
}

}  // namespace
