// The built executable's one-level runs, as the balance run makes them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. The report and console output lie beside the data
// folder, not in it, so the data can be wiped between runs.
class OneLevelRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = rw::test::MakeTempDir("one-level-run"); }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs `runway --headless ... EXTRA` with a fresh data folder; returns the exit code.
  int Run(const std::string& extra) {
    // The frame count is only an upper bound that stops a stuck run; the tests expect a run to end
    // well before it.
    const std::string line = std::string(RW_RUNWAY_BIN) + " --headless --fixed-dt 0.02 --frames 30000 --seed 1" +
                             " --data-dir " + (dir_ / "data").string() + " --report " + (dir_ / "r.json").string() +
                             " " + extra + " >" + (dir_ / "out.txt").string() + " 2>&1";
    int status = std::system(line.c_str());
    // std::system returns a wait status; -1 means the command did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Report() {
    std::ifstream in(dir_ / "r.json");
    // With exceptions off, a missing or broken report gives a discarded value, which fails the
    // caller's is_object() check instead of throwing.
    return nlohmann::json::parse(in, nullptr, false);
  }
  fs::path dir_;
};

TEST_F(OneLevelRun, EachPlayerPlaysTheChosenLevelAndTheRunEndsWhenItIsLeft) {
  for (const char* player : {"bot", "hold", "random:3"}) {
    ASSERT_EQ(Run(std::string("--level 2 --autoplay=") + player), 0) << player;
    nlohmann::json r = Report();
    ASSERT_TRUE(r.is_object()) << player;
    // r.json is reused by each run, so this also shows that the report belongs to this player and
    // is not left from the one before.
    EXPECT_EQ(r["autoplay"]["player"], player);
    ASSERT_GE(r["levels"].size(), 1u) << player;
    const nlohmann::json& level = r["levels"][0];
    EXPECT_EQ(level["scene"], "Level02") << player;
    EXPECT_NE(level["outcome"], "playing") << player;
    EXPECT_TRUE(level["time"].is_number()) << player;
    EXPECT_EQ(r["endedBy"], "quit") << player << ": the run ends once the level is left";
    EXPECT_LT(r["frames"].get<int>(), 30000) << player;
    // The next player must start without this one's saved progress.
    fs::remove_all(dir_ / "data");
  }
}

TEST_F(OneLevelRun, AnUnknownPlayerStopsTheRunInOneLine) {
  // The run is refused with exit code 2, and its message lands in out.txt because Run sends both
  // output streams there.
  EXPECT_EQ(Run("--autoplay=sleepy"), 2);
  std::ifstream in(dir_ / "out.txt");
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(out.find("--autoplay=sleepy: unknown player"), std::string::npos) << out;
}

}  // namespace
