// Long play: headless autoplay in fast-forward, RUNWAY_SOAK_FRAMES frames (100,000: two
// rounds of the campaign and more), with the run report sampling resident memory and
// frame cost (main-thread CPU time). The log has no errors; once every level has been
// played (the second round begins) memory grows by under 1 MB; the frame cost of a round
// of levels does not drift by more than 5 % between the first rounds after level 1 and
// the last.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "durability/GameProcess.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace durability;

namespace {

int Frames() {
  const char* n = std::getenv("RUNWAY_SOAK_FRAMES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 100000;
}

// Frame cost of the samples taken in frames (from, to]: their median, which a burst of
// other work on the machine moves less than a mean. Whole rounds are compared, so each
// side holds the same levels.
double MedianCost(const json& samples, int from, int to) {
  std::vector<double> costs;
  for (const auto& s : samples)
    if (int f = s["frame"].get<int>(); f > from && f <= to) costs.push_back(s["frameUs"].get<double>());
  if (costs.empty()) return 0;
  auto mid = costs.begin() + static_cast<std::ptrdiff_t>(costs.size() / 2);
  std::nth_element(costs.begin(), mid, costs.end());
  return *mid;
}

// One run per test process, shared by the checks.
class SoakTest : public ::testing::Test {
 protected:
  struct Run {
    json report;
    int level1End = 0;
    int secondRound = 0;  // the second load of the first level: every level has been seen
    std::vector<int> roundStarts;  // loads of the second level: a round plays every level
    int levelsPlayed = 0;          // level loads of any kind
  };
  static const Run& Played() {
    static const Run run = Play();
    return run;
  }

 private:
  static Run Play() {
    const fs::path root = rw::test::MakeTempDir("runway-soak");
    const int frames = Frames(), every = 200;
    Run run;
    {
      GameProcess game(root / "data", root / "trace.txt",
                       {"--frames", std::to_string(frames), "--soak-sample", std::to_string(every), "--report",
                        (root / "report.json").string()});
      const int status = game.Wait();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    run.report = json::parse(std::ifstream(root / "report.json"), nullptr, false);
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!run.report.is_object()) return run;
    EXPECT_EQ(run.report["soak"]["samples"].size(), static_cast<size_t>(frames / every));
    int firstLevelLoads = 0;
    for (const auto& s : run.report["scenes"]) {
      if (s["buildIndex"] == 2) run.roundStarts.push_back(s["frame"].get<int>());
      if (s["buildIndex"].get<int>() >= 1) ++run.levelsPlayed;
      if (s["buildIndex"] == 1 && ++firstLevelLoads == 2) run.secondRound = s["frame"].get<int>();
    }
    if (!run.roundStarts.empty()) run.level1End = run.roundStarts.front();
    return run;
  }
};

TEST_F(SoakTest, TheLogStaysClean) {
  const Run& run = Played();
  ASSERT_GE(run.levelsPlayed, 3) << "too few levels played";
  EXPECT_EQ(run.report["log"]["error"], 0) << run.report["log"]["errors"].dump();
  EXPECT_EQ(run.report["log"]["exception"], 0);
}

// A timing check, so not part of the suite: although the samples are main-thread CPU time
// and the figure a median, other builds running beside it move the figure of one round
// against another of the same run by up to 7 %; scripts/soak runs it.
TEST_F(SoakTest, DISABLED_FrameCostDoesNotDrift) {
  const Run& run = Played();
  ASSERT_GE(run.roundStarts.size(), 3u) << "too few levels played to compare rounds";
  const json& samples = run.report["soak"]["samples"];
  // The first and the last rounds, two of each when there are four (fewer stray samples).
  const auto& r = run.roundStarts;
  const size_t k = r.size() >= 5 ? 2 : 1;
  const double first = MedianCost(samples, r[0], r[k]);
  const double last = MedianCost(samples, r[r.size() - 1 - k], r.back());
  std::printf("soak: frame cost %.1f us in the first %zu round(s) after level 1, %.1f us in the last\n", first, k,
              last);
  EXPECT_LT(std::abs(last - first) / first, 0.05) << "frame cost drifted";
}

// Each level's meshes, textures and texts are cached the first time it is played, so the
// baseline is taken when the campaign comes round to the first level again.
TEST_F(SoakTest, MemoryStopsGrowingOnceEveryLevelHasBeenPlayed) {
  const Run& run = Played();
  ASSERT_GT(run.secondRound, 0) << "the campaign did not come round to the first level again";
  const json& samples = run.report["soak"]["samples"];
  long baseKb = 0;
  for (const auto& s : samples)
    if (s["frame"].get<int>() >= run.secondRound) {
      baseKb = s["rssKb"].get<long>();
      break;
    }
  const long endKb = samples.back()["rssKb"].get<long>();
  std::printf("soak: resident memory %ld kB when the second round begins (frame %d), %ld kB at the end (frame %d)\n",
              baseKb, run.secondRound, endKb, samples.back()["frame"].get<int>());
  EXPECT_LT(endKb - baseKb, 1024) << "resident memory grew once every level had been played";
}

}  // namespace
