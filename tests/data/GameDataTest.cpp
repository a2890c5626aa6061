/*
 * Drives the static GameData player record against a real Prefs store and a clock that stands
 * still until a test moves it. The fixture opens a new store, resets static fields and sets noon
 * on 7 March 2024. A test then calls the setters, moves the day with At and compares the getters
 * with the exact text in the store. Dated records end in a count, as in 2024-3-7-1, and what a
 * call does to them turns on whether their date is the clock's calendar day. Events are counted by
 * a listener component, log lines by the test world.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "analytics/GameClock.h"
#include "data/ConfigClass.h"
#include "data/GameData.h"
#include "platform/device/Device.h"
#include "platform/storage/Prefs.h"
#include "shell/BaseEvent.h"
#include "shell/Events.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// Attach it before the calls under test: it counts only what is raised after its Awake. Coin
// updates go to heard and completed check-ins to checks, so one test can watch either without the
// other disturbing it.
class CoinListener : public BaseEvent {
 public:
  int heard = 0;
  void Awake() override {
    AddEventListener(Events::Event_Update_Coin, [this](const std::any&) { ++heard; });
    AddEventListener(Events::Event_Check_Complete, [this](const std::any&) { ++checks; });
  }
  int checks = 0;
};

// A fresh store per test, the process in UTC and the clock at a chosen moment.
class PlayerData : public test::TestWorld {
 protected:
  // GameData's fields are static and would carry values over from the previous test, so they are
  // put back here. The base SetUp comes first because the store is opened inside the world's data
  // directory.
  void SetUp() override {
    TestWorld::SetUp();
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ, so that local calendar days match the UTC times
    // given to At.
    tzset();
    Prefs::Open(dataDir() / "prefs.sqlite");
    // Callbacks may capture a test's locals by reference; dropping them here keeps a later test
    // from calling into a finished one.
    GameData::UpdateSound.clear();
    GameData::coinCount = 0;
    GameData::level = 0;
    GameData::lastPlayTimeString = "0";
    At(2024, 3, 7, 12);
  }
  // The clock, the device language and TZ are process-wide, so they are undone here or they would
  // leak into tests of other fixtures.
  void TearDown() override {
    Prefs::Close();
    GameClock::Reset();
    Device::SetSystemLanguage(std::nullopt);
    unsetenv("TZ");
    tzset();
    TestWorld::TearDown();
  }
  static void At(int y, int m, int d, int hour = 12, int minute = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // timegm takes the fields as UTC whatever TZ says. The lambda holds the resulting instant by
    // value, so time does not advance between two At calls.
    auto t = std::chrono::system_clock::from_time_t(timegm(&tm));
    GameClock::Set([t] { return t; });
  }
  // The fallback text tells a key that was never written from one that holds an empty text.
  static std::string Stored(const char* key) { return Prefs::GetString(key, "<absent>"); }
};

// The first call only records the day, with count 0. After that the count rises once for a new
// calendar day, however many days were skipped: from the 7th to the 9th it goes from 0 to 1, and
// the second call on the 9th adds nothing.
TEST_F(PlayerData, ActiveDaysCountLaterCalendarDaysOfStarting) {
  GameData::SetActiveDay();
  EXPECT_EQ(Stored("newactivedays"), "2024-3-7-0");
  At(2024, 3, 7, 23, 59);
  GameData::SetActiveDay();
  EXPECT_EQ(Stored("newactivedays"), "2024-3-7-0");
  At(2024, 3, 9, 0, 1);
  GameData::SetActiveDay();
  GameData::SetActiveDay();
  EXPECT_EQ(Stored("newactivedays"), "2024-3-9-1");
  EXPECT_EQ(GameData::GetActiveDay(), 1);
}

TEST_F(PlayerData, FirstStartTimeIsWrittenOnceAndDaysRoundUp) {
  GameData::SetRegistTime();
  GameData::SetActiveDay();
  EXPECT_EQ(GameData::GetRegistTime(), 1709812800);
  At(2024, 3, 9, 0);  // 1.5 days later
  GameData::SetRegistTime();
  GameData::SetActiveDay();
  EXPECT_EQ(GameData::GetRegistTime(), 1709812800);
  // Noon on the 7th to midnight on the 9th is 36 hours, rounded up to 2 days; the 1 is the
  // active-day count.
  EXPECT_EQ(GameData::GetCompleteData(), "2-1");
  GameData::SetTodayCount();
  GameData::SetTodayCount();
  // The parts are days since the first start, active days, level (0 from SetUp) and today's count
  // after two calls.
  EXPECT_EQ(GameData::GetLevelData(), "2-1-0-2");
  At(2024, 3, 10);
  // A count stored under another date reads as 0, and the next call starts again at 1 under the
  // new date.
  EXPECT_EQ(GameData::GetTodayCount(), 0);
  GameData::SetTodayCount();
  EXPECT_EQ(Stored("newtodaysucesscount"), "2024-3-10-1");
}

// The stored value is inverted, 1 for off and 0 for on, and a switch that was never stored is on.
// Sound listeners receive 1 for the sound switch and 2 for the music switch; the vibration switch
// does not call them.
TEST_F(PlayerData, SwitchesStoreOffAsOneAndTellTheSoundListeners) {
  std::vector<int> told;
  GameData::UpdateSound.push_back([&](int which) { told.push_back(which); });
  EXPECT_TRUE(GameData::IsSound());
  EXPECT_TRUE(GameData::IsMusic());
  EXPECT_TRUE(GameData::IsVibrate());
  GameData::SetIsSound(false);
  GameData::SetIsMusic(false);
  GameData::SetIsVibrate(false);
  EXPECT_EQ(Prefs::GetInt("newsound"), 1);
  EXPECT_EQ(Prefs::GetInt("newmusic"), 1);
  EXPECT_EQ(Prefs::GetInt("newisVibrate"), 1);
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  EXPECT_FALSE(GameData::IsSound());
  GameData::SetIsSound(true);
  EXPECT_EQ(Prefs::GetInt("newsound"), 0);
  EXPECT_TRUE(GameData::IsSound());
}

TEST_F(PlayerData, CoinsAreArbitraryPrecisionMayGoNegativeAndRaiseTheEvent) {
  auto* listener = world().CreateGameObject("L")->AddComponent<CoinListener>();
  EXPECT_EQ(GameData::CoinCount(), 0);
  GameData::UpdateCoin(120);
  GameData::UpdateCoin(-200);
  EXPECT_EQ(Stored("coinCount"), "-80");
  EXPECT_EQ(listener->heard, 2);

  // Twenty nines exceed even an unsigned 64-bit integer, so adding 1 must carry through the whole
  // number. CoinCount is called first to take up the text written directly to the store.
  Prefs::SetString("coinCount", "99999999999999999999");
  GameData::CoinCount();
  GameData::UpdateCoin(1);
  EXPECT_EQ(Stored("coinCount"), "100000000000000000000");
}

TEST_F(PlayerData, UnreadableCoinTextIsLoggedAndKeepsTheLastBalance) {
  GameData::UpdateCoin(30);
  // The second character is the letter O, so the text is no number and the 30 already in memory is
  // returned.
  Prefs::SetString("coinCount", "3O");
  EXPECT_EQ(GameData::CoinCount(), 30);
  EXPECT_EQ(log().Count(LogLevel::Error, "coinCount"), 1);
}

TEST_F(PlayerData, LanguageFollowsTheDeviceAtEveryStart) {
  struct Case {
    SystemLanguage device;
    int expected;
  };
  for (Case c : {Case{SystemLanguage::ChineseTraditional, 0}, Case{SystemLanguage::ChineseSimplified, 0},
                 Case{SystemLanguage::Chinese, 0}, Case{SystemLanguage::French, 3},
                 Case{SystemLanguage::Japanese, 7}, Case{SystemLanguage::English, 3}}) {
    // 5 is none of the expected results, so a stored choice that survived OnInitData would show up
    // in each case.
    Prefs::SetInt("newlanguageType", 5);
    Device::SetSystemLanguage(c.device);
    GameData::OnInitData();
    EXPECT_EQ(GameData::LanguageVal(), c.expected) << SystemLanguageName(c.device);
    EXPECT_EQ(static_cast<int>(ConfigClass::CurLanguageType), c.expected);
  }
}

// A level missing from the store becomes 1, not the 0 that SetUp left. Two upgrades make it 3, and
// OnInit finds that value again after the file is closed and reopened.
TEST_F(PlayerData, LevelsDefaultToOneAndSurviveAReopenedStore) {
  GameData::OnInit();
  EXPECT_EQ(GameData::level, 1);
  EXPECT_EQ(GameData::RewardLevel(), 1);
  GameData::UpgradeLevel();
  GameData::UpgradeLevel();
  Prefs::Close();
  Prefs::Open(dataDir() / "prefs.sqlite");
  GameData::OnInit();
  EXPECT_EQ(GameData::level, 3);
}

// There is one record, level#count, not one per level. With 4#2 stored, level 5 reads 0, and its
// first failure replaces the record with 5#1.
TEST_F(PlayerData, FailuresAreCountedPerLevel) {
  GameData::level = 4;
  GameData::AddFailedCount();
  GameData::AddFailedCount();
  EXPECT_EQ(GameData::GetFailedCount(), 2);
  GameData::level = 5;
  EXPECT_EQ(GameData::GetFailedCount(), 0);
  GameData::AddFailedCount();
  EXPECT_EQ(Stored("key_failedcount"), "5#1");
  EXPECT_EQ(GameData::GetFailedCount(), 1);
}

TEST_F(PlayerData, LastPlayTimeOnlyMovesForward) {
  GameData::SetLastPlayTime("500");
  GameData::SetLastPlayTime("200");
  EXPECT_EQ(GameData::LastPlayTimeString(), "500");
  GameData::SetLastPlayTime("900");
  EXPECT_EQ(GameData::LastPlayTimeString(), "900");
}

TEST_F(PlayerData, CheckInCycleOverCalendarDays) {
  auto* listener = world().CreateGameObject("L")->AddComponent<CoinListener>();
  EXPECT_FALSE(GameData::HasChecked());
  EXPECT_EQ(GameData::CheckedToday(false), 1);
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-1");
  EXPECT_TRUE(GameData::HasChecked());
  EXPECT_EQ(GameData::CheckedToday(false), 1);  // again today: nothing changes
  EXPECT_EQ(listener->checks, 0);

  // Claiming tomorrow early, today.
  EXPECT_EQ(GameData::CheckedNextDay(), 1);
  // The date stays today's while the count moves on to 2; HasCheckedNext then reports tomorrow's
  // claim as taken.
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-2");
  EXPECT_TRUE(GameData::HasCheckedNext());
  EXPECT_EQ(listener->checks, 1);

  At(2024, 3, 8);
  EXPECT_FALSE(GameData::HasChecked());
  EXPECT_FALSE(GameData::HasCheckedNext());
  EXPECT_EQ(GameData::CheckedNextDay(), 1);  // not today's record: only vibrates
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-2");
  EXPECT_EQ(GameData::CheckedToday(false), 1);
  // The early claim already used count 2, so the check-in on the 8th continues with 3 under the
  // new date.
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-8-3");
  EXPECT_EQ(GameData::GetCheckCount(), 3);
  EXPECT_EQ(listener->checks, 2);

  // Every check-in call vibrates 100 ms, unless vibration is switched off.
  EXPECT_EQ(log().Count(LogLevel::Info, "vibrate 100 ms"), 5);
  GameData::SetIsVibrate(false);
  GameData::CheckedToday(false);
  GameData::CheckedNextDay();
  EXPECT_EQ(log().Count(LogLevel::Info, "vibrate 100 ms"), 5);
}

TEST_F(PlayerData, CheckInPastTheFifteenthDay) {
  Prefs::SetString("key_checkindata", "2024-3-6-15");
  EXPECT_TRUE(GameData::HasChecked());  // complete cycles count as checked
  EXPECT_TRUE(GameData::HasCheckedComplete());
  // The count still advances, from 15 to 16, but past 15 the call returns -1 and GetCheckCount
  // gives 0.
  EXPECT_EQ(GameData::CheckedToday(false), -1);
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-16");
  EXPECT_EQ(GameData::GetCheckCount(), 0);
  EXPECT_TRUE(GameData::HasCheckedComplete());
}

// An unreadable record counts as one from another day with count 0. For active days that gives 1
// at once, where an absent record would start at 0.
TEST_F(PlayerData, DamagedDateRecordCountsAsAnotherDay) {
  Prefs::SetString("newactivedays", "20x4-3-7");
  GameData::SetActiveDay();
  EXPECT_EQ(Stored("newactivedays"), "2024-3-7-1");
  Prefs::SetString("key_checkindata", "garbage");
  EXPECT_FALSE(GameData::HasChecked());
  EXPECT_EQ(GameData::CheckedToday(false), 1);
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-1");
}

// Counts and times in the save file may be any number: at the top of the range a count
// stays there instead of wrapping, and a first-start time from far away gives the most
// days an int holds.
TEST_F(PlayerData, StoredNumbersAtTheEndsOfTheirRangeDoNotWrap) {
  Prefs::SetString("newactivedays", "2024-3-6-2147483647");
  GameData::SetActiveDay();
  EXPECT_EQ(Stored("newactivedays"), "2024-3-7-2147483647");
  Prefs::SetString("newtodaysucesscount", "2024-3-7-2147483647");
  GameData::SetTodayCount();
  EXPECT_EQ(Stored("newtodaysucesscount"), "2024-3-7-2147483647");
  GameData::level = 4;
  Prefs::SetString("key_failedcount", "4#2147483647");
  GameData::AddFailedCount();
  EXPECT_EQ(Stored("key_failedcount"), "4#2147483647");
  Prefs::SetString("key_checkindata", "2024-3-6-2147483647");
  EXPECT_EQ(GameData::CheckedToday(false), -1);
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-2147483647");
  EXPECT_EQ(GameData::CheckedNextDay(), -1);
  EXPECT_EQ(Stored("key_checkindata"), "2024-3-7-2147483647");
  GameData::level = INT32_MAX;
  GameData::UpgradeLevel();
  EXPECT_EQ(Prefs::GetInt("level"), INT32_MAX);

  Prefs::SetString("newregistTime", "-9223372036854775808");
  // The earliest 64-bit time is more days back than an int can hold, so the day count is capped.
  // The latest one lies ahead of the clock and gives 1 below. The second number is the active-day
  // count stored above.
  EXPECT_EQ(GameData::GetCompleteData(), "2147483647-2147483647");
  Prefs::SetString("newregistTime", "9223372036854775807");
  EXPECT_EQ(GameData::GetCompleteData(), "1-2147483647");
  // Extreme values are still readable numbers, so none of these calls may log an error.
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
