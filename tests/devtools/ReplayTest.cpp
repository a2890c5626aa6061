// --record writes what a run's fingers did; replaying it with the same seed and step
// plays the same game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Ids are reused, so the
    // folder is emptied before use.
    dir_ = fs::temp_directory_path() / ("runway-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game headless from a fresh data folder; returns its report.
  nlohmann::json Run(const std::string& name, const std::string& extra) {
    // Data, report and log are named after the run, so the replay starts without the saves of the
    // recorded game.
    fs::path data = dir_ / (name + "-data"), report = dir_ / (name + ".json");
    // Seed, step and frame limit are the same for both runs; only `extra` differs. The replay
    // depends on that.
    std::string cmd = std::string(RW_RUNWAY_BIN) + " --headless --fixed-dt 0.02 --seed 7 --frames 3000" +
                      " --data-dir " + data.string() + " --report " + report.string() + " " + extra +
                      " > " + (dir_ / (name + ".log")).string() + " 2>&1";
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    // A missing report gives a null value, which the test's contains("levels") check turns into a
    // failure.
    return in ? nlohmann::json::parse(in) : nlohmann::json();
  }

  fs::path dir_;
};

TEST_F(Replay, AReplayedRecordingPlaysTheSameLevelsToTheSameEnd) {
  const fs::path rec = dir_ / "touches.json";
  nlohmann::json played = Run("played", "--autoplay --record " + rec.string());
  ASSERT_TRUE(played.contains("levels")) << played.dump();
  ASSERT_GE(played["levels"].size(), 1u);
  EXPECT_EQ(played["levels"][0]["outcome"], "won") << "the recording holds a whole level";
  nlohmann::json touches = nlohmann::json::parse(std::ifstream(rec));
  ASSERT_GT(touches["touches"].size(), 10u);

  // Without --autoplay, the recorded touches are what plays the game here.
  nlohmann::json replayed = Run("replayed", "--input " + rec.string());
  // The levels are compared whole, with no tolerance: any drift in the replay shows up as a
  // difference.
  EXPECT_EQ(replayed["levels"], played["levels"]);
  EXPECT_EQ(replayed["scenes"], played["scenes"]);
  EXPECT_EQ(replayed["frames"], played["frames"]);
}

}  // namespace
