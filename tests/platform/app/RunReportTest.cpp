#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/RunReport.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

TEST(RunReportTest, CountsLogLinesAndHoldsWhatTheGameRecords) {
  Log::SetConsoleEnabled(false);
  RunReport& r = RunReport::Get();
  r.Begin();
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  Log::Exception("thrown");
  r.AddScene(0, "Boot", 1);
  size_t level = r.AddLevel({{"scene", "Level01"}, {"buildIndex", 1}, {"outcome", "playing"}});
  r.Level(level)["outcome"] = "won";
  r.Section("events")["coins"] = 12;
  r.SetFrames(200);
  r.End();
  Log::Error("after the end");
  Log::SetConsoleEnabled(true);

  auto dir = test::MakeTempDir("runway-report");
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
  EXPECT_EQ(j["log"]["errors"], nlohmann::json::array({"broken", "thrown"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "r.json.tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rw
