/*
 * Sends level, start-up and question events and checks what comes out at the far end. Calls on
 * OrvellStudiosSDK end up as JSON lines that Recorded() reads back in call order, while
 * GameAllAnalytics calls land in the fixture's captured entries. Order is compared as well as
 * content, so a reordered SDK call fails here even if its data is right. The installed SDKs and
 * GameData::level are static state, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/GameAllAnalytics.h"
#include "analytics/OrvellStudiosSDK.h"
#include "analytics/RecordingPublisherSdks.h"
#include "data/GameData.h"
#include "platform/time/Time.h"

namespace {

using nlohmann::json;
using LevelEventsTest = AnalyticsTest;

TEST_F(LevelEventsTest, PublisherKitThenGameAnalyticsThenFacebookForEachLevelStep) {
  OrvellStudiosSDK::SendComplete("Level5", "120");
  OrvellStudiosSDK::SendStart("Level6", "120");
  auto lines = Recorded();
  ASSERT_EQ(lines.size(), 6u);
  // Only the kit receives the score. The other two get just the level, and Facebook's missing
  // value is recorded as an explicit null.
  EXPECT_EQ(lines[0], (json{{"sdk", "OrvellKit"}, {"call", "LevelComplete"}, {"levelId", "Level5"}, {"score", "120"}}));
  EXPECT_EQ(lines[1], (json{{"sdk", "GameAnalytics"}, {"call", "NewDesignEvent"}, {"event", "LevelComplete"},
                            {"fields", {{"Level", "Level5"}}}}));
  EXPECT_EQ(lines[2], (json{{"sdk", "Facebook"}, {"call", "LogAppEvent"}, {"event", "LevelComplete"},
                            {"parameters", {{"Level", "Level5"}}}, {"valueToSum", nullptr}}));
  EXPECT_EQ(lines[3]["call"], "LevelStarted");
  EXPECT_EQ(lines[4]["event"], "LevelStarted");
  EXPECT_EQ(lines[5]["event"], "LevelStarted");

  OrvellStudiosSDK::SendFailed("Level6", "1");
  OrvellStudiosSDK::SendReStart("Level6", "1");
  // Recorded() still returns the first six lines, and each step adds three, so the failure starts
  // at index 6 and the restart at 9.
  lines = Recorded();
  EXPECT_EQ(lines[6]["call"], "LevelFailed");
  EXPECT_EQ(lines[8]["event"], "LevelFailed");
  EXPECT_EQ(lines[9]["call"], "LevelRestart");
  EXPECT_EQ(lines[11]["event"], "LevelRestart");
}

TEST_F(LevelEventsTest, GameStartInitialisesTheSdksWithoutWritingTheAdjustToken) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Reload() reads it. Reload() in turn must come before OnGameStart(), which needs the token.
  std::ofstream(dataDir() / "settings.json") << R"({"adjust":{"appToken":"tok3n5ecret9"}})";
  GameSettings::Reload();
  OrvellStudiosSDK::OnGameStart();
  std::vector<std::string> calls;
  for (auto& l : Recorded()) calls.push_back(l["sdk"].get<std::string>() + "." + l["call"].get<std::string>());
  EXPECT_EQ(calls, (std::vector<std::string>{"OrvellKit.AddInitialisedListener", "Facebook.Init", "Facebook.ActivateApp",
                                             "Adjust.Start", "GameAnalytics.Initialize"}));
  auto adjust = Recorded()[3];
  EXPECT_EQ(adjust["environment"], "sandbox");
  EXPECT_EQ(adjust["logSuppressed"], true);
  // The record says only that a token was set. The searches below check that its text reaches
  // neither the event file nor the log.
  EXPECT_EQ(adjust["appTokenSet"], true);
  std::ifstream in(AnalyticsRecorder::File());
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.find("tok3n5ecret9"), std::string::npos);
  EXPECT_FALSE(log().Contains("tok3n5ecret9"));

  // The argument works as "shown": false freezes the time scale at 0, true brings it back to 1.
  OrvellStudiosSDK::OnHideGame(false);
  EXPECT_EQ(rw::Time::timeScale(), 0.0f);
  OrvellStudiosSDK::OnHideGame(true);
  EXPECT_EQ(rw::Time::timeScale(), 1.0f);
}

// The kit's "initialised" handler with Facebook already up, or failing to come up: either
// way Adjust starts and the game goes on.
TEST_F(LevelEventsTest, FacebookAlreadyUpOrFailingStillStartsAdjust) {
  // Fake whose Init finishes at once. It never calls the second callback, and initSucceeds stays
  // false in both cases, so a failed start shows only through IsInitialized().
  struct Facebook : FacebookSdk {
    bool initialized = false, initSucceeds = false;
    std::vector<std::string> calls;
    bool IsInitialized() override { return initialized; }
    void Init(std::function<void()> done, std::function<void(bool)>) override {
      calls.push_back("Init");
      // Set before done() runs, so that a callback asking IsInitialized() sees the outcome.
      initialized = initSucceeds;
      done();
    }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    void LogAppEvent(const std::string&, std::optional<float>, const AnalyticsDict&) override {}
  };
  struct Case {
    bool initialized;
    std::vector<std::string> calls;
    int failures;  // "Failed to Initialize the Facebook SDK" lines
  };
  // Already up: the app is activated without a second Init. Failing: Init runs once, one failure
  // line is logged and ActivateApp is not called.
  for (const Case& c : {Case{true, {"ActivateApp"}, 0}, Case{false, {"Init"}, 1}}) {
    auto recording = std::make_shared<RecordingPublisherSdks>();
    auto facebook = std::make_shared<Facebook>();
    facebook->initialized = c.initialized;
    PublisherSdks::Install(recording, recording, facebook, recording);
    // The event file and the log both accumulate, so without clearing them the second case would
    // also count the first one's lines.
    std::filesystem::remove(AnalyticsRecorder::File());
    log().Clear();
    OrvellStudiosSDK::OnGameStart();
    EXPECT_EQ(facebook->calls, c.calls);
    EXPECT_EQ(log().Count(rw::LogLevel::Info, "Failed to Initialize the Facebook SDK"), c.failures);
    std::vector<std::string> sdks;
    for (auto& l : Recorded()) sdks.push_back(l["sdk"].get<std::string>() + "." + l["call"].get<std::string>());
    EXPECT_EQ(sdks, (std::vector<std::string>{"OrvellKit.AddInitialisedListener", "Adjust.Start",
                                              "GameAnalytics.Initialize"}));
  }
  PublisherSdks::InstallDefaults();
}

TEST_F(LevelEventsTest, GameLevelEventsCarryTheLevelAndTheTimeTaken) {
  GameData::level = 3;
  // The 12 s before SendStart() must not count: level_time is 47.5 - 12 = 35.5, which is the 142
  // steps of 0.25 s.
  Step(48, 0.25f);  // 12 s
  GameAllAnalytics::SendStart();
  Step(142, 0.25f);  // 47.5 s
  GameAllAnalytics::SendWin();
  GameAllAnalytics::SendLose();
  GameAllAnalytics::SendReset();
  GameAllAnalytics::SendEndAni("Level3");
  ASSERT_EQ(captured->Ids(), (std::vector<std::string>{"level_start", "level_victor", "level_fail", "level_resurgence",
                                                       "end_anima"}));
  EXPECT_EQ(captured->entries[0].dict, (AnalyticsDict{{"level_id", "3"}}));
  EXPECT_EQ(captured->entries[1].dict, (AnalyticsDict{{"level_id", "3"}, {"level_time", "35.5"}}));
  EXPECT_EQ(captured->entries[4].dict, (AnalyticsDict{{"level_id", "3"}, {"anima_name", "Level3"}}));
  GameData::level = 0;
}

TEST_F(LevelEventsTest, QuestionEvents) {
  struct Case {
    int count, result;
    const char* name;  // null: nothing is sent
  };
  // Counts 1, 3 and 5 send an event, 0 and 6 do not. Result 1 gives the suffix A, while 0 and 2
  // both give B.
  for (Case c : {Case{3, 1, "question3_A"}, Case{3, 2, "question3_B"}, Case{1, 0, "question1_B"},
                 Case{5, 1, "question5_A"}, Case{6, 1, nullptr}, Case{0, 1, nullptr}}) {
    captured->entries.clear();
    GameAllAnalytics::SendQuestion(c.count, c.result);
    if (c.name) EXPECT_EQ(captured->Ids(), std::vector<std::string>{c.name});
    else EXPECT_TRUE(captured->entries.empty()) << c.count;
  }
}

}  // namespace
