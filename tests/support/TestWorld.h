#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace rw::test {

// A fresh world per test: fixed time step, captured log, temporary data folder.
class TestWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs n frames of `dt` seconds each.
  void Step(int n = 1, float dt = 0.02f);
  // Runs frames until pred holds or maxFrames pass; returns whether it held.
  template <class P>
  bool StepUntil(P pred, int maxFrames = 1000, float dt = 0.02f) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step(1, dt);
    }
    return pred();
  }

  World& world() { return *world_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  LogCapture& log() { return *log_; }

  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<World> world_;
  std::filesystem::path dataDir_;
};

// A unique empty temporary folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace rw::test
