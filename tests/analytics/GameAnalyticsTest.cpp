/*
 * Tests what GameAnalytics reports when it is created, when loading ends and while the game is
 * played. Constructing it sends the start events and updates the activedays record, so each test
 * fills Prefs first and then looks at the captured events and the store. Play time is counted by a
 * routine and needs frames to be stepped.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/GameAnalytics.h"
#include "platform/time/Time.h"

namespace {

using rw::Prefs;
using Vsdk::Analytics::GameAnalytics;

using GameAnalyticsTest = AnalyticsTest;

TEST_F(GameAnalyticsTest, FirstStartEverReportsTheTotalsAndStartsDayOne) {
  GameAnalytics analytics;
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"network", "total_time", "network2", "App_start"}));
  EXPECT_EQ(captured->entries[0].dict, (AnalyticsDict{{"network", "1"}}));
  // The label holds minutes played, active days, level, interstitials and rewarded plays. On a
  // first start the level reads as 1 and the active days are still 0, because the totals are sent
  // before the new day is counted.
  EXPECT_EQ(captured->entries[1].label, "0#0#1#0#0");
  EXPECT_EQ(captured->entries[2].dict, (AnalyticsDict{{"network", "1"}, {"network2", "1"}}));
  EXPECT_EQ(captured->entries[3].label, "1");
  EXPECT_EQ(Prefs::GetString("activedays"), "2024-3-7-1");
}

TEST_F(GameAnalyticsTest, StartsOnTheSameDayAndOnLaterDays) {
  Prefs::SetString("activedays", "2024-3-7-1");
  { GameAnalytics again; }
  // The stored date is today, so the totals are not sent again and the day count stays at 1.
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"network", "App_start"}));
  EXPECT_EQ(captured->entries[1].label, "1");

  captured->entries.clear();
  // The last start was two days ago, yet the count goes from 3 to 4 only: it counts days with a
  // start, not calendar days. The totals still carry the old 3.
  Prefs::SetString("activedays", "2024-3-5-3");
  Prefs::SetString("totalplaytime", "42");
  Prefs::SetInt("level", 6);
  Prefs::SetInt("totalPlayInterCount", 2);
  Prefs::SetInt("totalPlayRewardCount", 5);
  Step();
  { GameAnalytics later; }
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"network", "total_time", "network2", "App_start"}));
  EXPECT_EQ(captured->entries[1].label, "42#3#6#2#5");
  EXPECT_EQ(Prefs::GetString("activedays"), "2024-3-7-4");
  EXPECT_EQ(captured->entries[3].label, "4");
}

TEST_F(GameAnalyticsTest, LoadingTimeCountsFromTheAnalyticsObject) {
  Prefs::SetString("activedays", "2024-3-6-3");
  GameAnalytics analytics;
  // Ten frames of 0.25 s make 2.5 s, reported as 2500 ms. The _1 entry puts the active day in
  // front, here 4 after the stored 3.
  Step(10, 0.25f);
  captured->entries.clear();
  GameAnalytics::OnLoadSucess();
  ASSERT_EQ(captured->Ids(), (std::vector<std::string>{"Loading_success", "Loading_time"}));
  EXPECT_EQ(captured->entries[0].label, "4");
  EXPECT_EQ(captured->entries[1].dict, (AnalyticsDict{{"Loading_time", "2500"}, {"Loading_time_1", "4#2500"}}));
}

TEST_F(GameAnalyticsTest, ADamagedActiveDaysRecordIsNeverUpdated) {
  // Three parts where four are expected: the day count is missing. The record is left alone and
  // the active day reads as 0.
  Prefs::SetString("activedays", "2024-3-5");
  { GameAnalytics analytics; }
  EXPECT_EQ(Prefs::GetString("activedays"), "2024-3-5");
  EXPECT_EQ(GameAnalytics::ActiveDay(), 0);
  EXPECT_FALSE(GameAnalytics::HasSend());
  EXPECT_EQ(captured->entries.back().label, "0");
}

TEST_F(GameAnalyticsTest, NetworkTypesAndPlayMinutes) {
  struct Case {
    rw::NetworkReachability reach;
    const char* type;
  };
  for (Case c : {Case{rw::NetworkReachability::NotReachable, "3"}, Case{rw::NetworkReachability::ViaCarrierDataNetwork, "2"},
                 Case{rw::NetworkReachability::ViaLocalAreaNetwork, "1"}}) {
    rw::Device::SetInternetReachability(c.reach);
    captured->entries.clear();
    GameAnalytics::SendEvent();
    EXPECT_EQ(captured->entries[0].dict.at("network"), c.type);
  }

  Prefs::SetString("totalplaytime", "not a number");
  GameAnalytics analytics;
  Step(2);  // the runner starts the play-time routine
  // 236 frames of 0.25 s are 59 s. The 8 frames below add 2 s and pass the minute, and since the
  // unreadable total counts as 0 the result is 1.
  Step(236, 0.25f);
  EXPECT_EQ(Prefs::GetString("totalplaytime"), "not a number") << "59 s: not a minute yet";
  Step(8, 0.25f);
  EXPECT_EQ(Prefs::GetString("totalplaytime"), "1");
  rw::Time::SetTimeScale(0);
  Step(400, 0.25f);
  // The scale is global, so it goes back to 1 for whatever runs next.
  rw::Time::SetTimeScale(1);
  EXPECT_EQ(Prefs::GetString("totalplaytime"), "1") << "stopped game time is not played time";
}

}  // namespace
