/*
 * Logs and records between Begin and End of the RunReport, then checks the JSON, once through a
 * written file and once through ToJson. Log lines reach the report without being handed to it, so
 * only the calls between Begin and End count. Both tests use the report from RunReport::Get(), and
 * their exact totals rely on Begin starting the counts afresh.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/app/RunReport.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

TEST(RunReportTest, CountsLogLinesAndHoldsWhatTheGameRecords) {
  // Keeps these deliberate errors off the console; it is switched on again below, because the
  // other test reads the console.
  Log::SetConsoleEnabled(false);
  RunReport& r = RunReport::Get();
  r.Begin();
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  Log::Exception("thrown");
  r.AddScene(0, "Boot", 1);
  // AddLevel gives back an index, through which the entry is changed later: "playing" becomes
  // "won" in place, with no second entry.
  size_t level = r.AddLevel({{"scene", "Level01"}, {"buildIndex", 1}, {"outcome", "playing"}});
  r.Level(level)["outcome"] = "won";
  r.Section("events")["coins"] = 12;
  r.SetFrames(200);
  r.End();
  // Comes after End, so the error count must stay 1.
  Log::Error("after the end");
  Log::SetConsoleEnabled(true);

  auto dir = test::MakeTempDir("runway-report");
  // The folder "sub" does not exist yet, so Write has to create it.
  ASSERT_TRUE(r.Write(dir / "sub" / "r.json"));
  nlohmann::json j = nlohmann::json::parse(std::ifstream(dir / "sub" / "r.json"));
  EXPECT_EQ(j["frames"], 200);
  EXPECT_EQ(j["scenes"][0]["buildIndex"], 0);
  EXPECT_EQ(j["scenes"][0]["name"], "Boot");
  EXPECT_EQ(j["levels"][0]["outcome"], "won");
  EXPECT_EQ(j["events"]["coins"], 12);
  EXPECT_EQ(j["log"]["info"], 1);
  EXPECT_EQ(j["log"]["warning"], 1);
  EXPECT_EQ(j["log"]["error"], 1);
  EXPECT_EQ(j["log"]["exception"], 1);
  EXPECT_EQ(j["log"]["warnings"], nlohmann::json::array({"careful"}));
  // Exceptions are counted apart from errors but share their list of texts, in the order logged.
  EXPECT_EQ(j["log"]["errors"], nlohmann::json::array({"broken", "thrown"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "r.json.tmp"));
  std::filesystem::remove_all(dir);
}

// A warning said again and again shows once on the console and once in the report's
// list, with its count beside it; debug lines stay off the console unless turned on.
TEST(RunReportTest, RepeatedWarningIsSaidOnceWithItsCountAndDebugStaysQuiet) {
  RunReport& r = RunReport::Get();
  r.Begin();
  // Listens alongside the report, and has to exist before the first line is logged.
  LogCapture capture;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) Log::Warning("hook already there");
  Log::Warning("something else");
  Log::Debug("angle=12");
  const std::string quiet = testing::internal::GetCapturedStderr();
  Log::SetDebugConsole(true);
  testing::internal::CaptureStderr();
  Log::Debug("angle=13");
  const std::string loud = testing::internal::GetCapturedStderr();
  Log::SetDebugConsole(false);
  r.End();

  // Counts how often a text occurs, searching on from one character past each find.
  auto said = [](const std::string& out, const std::string& text) {
    int n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(said(quiet, "hook already there"), 1);
  EXPECT_EQ(said(quiet, "something else"), 1);
  EXPECT_EQ(said(quiet, "angle="), 0);
  EXPECT_EQ(said(loud, "angle=13"), 1);
  // Listeners see every one, with its count.
  std::vector<int> counts;
  for (const LogEntry& e : capture.entries())
    if (e.text == "hook already there") counts.push_back(e.count);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));

  nlohmann::json j = r.ToJson();
  EXPECT_EQ(j["log"]["warnings"], nlohmann::json::array({"hook already there", "something else"}));
  EXPECT_EQ(j["log"]["warningCounts"]["hook already there"], 3);
  EXPECT_EQ(j["log"]["warningCounts"]["something else"], 1);
  // Totals count repeats and quiet lines too: 3 + 1 warnings make 4, and both debug lines count
  // although one never reached the console.
  EXPECT_EQ(j["log"]["warning"], 4);
  EXPECT_EQ(j["log"]["debug"], 2);
  EXPECT_EQ(j["log"]["info"], 0);
}

}  // namespace
}  // namespace rw
