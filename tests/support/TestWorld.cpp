/*
 * Gives each test a fresh world with a fixed random seed, and undoes that setup in reverse
 * afterwards.
 */
#include "support/TestWorld.h"

#include <random>

#include "platform/core/LateLibrary.h"
#include "platform/math/Random.h"

namespace rw::test {

std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / (prefix + "-" + std::to_string(rd()));
    // False means the folder already exists, so another number is drawn; other failures throw.
    if (std::filesystem::create_directory(p)) return p;
  }
}

void TestWorld::SetUp() {
  Log::SetConsoleEnabled(false);
  log_ = std::make_unique<LogCapture>();
  dataDir_ = MakeTempDir("runway-test");
  Random::InitState(1);
  LateLibrary::OpenAll();
  world_ = std::make_unique<World>();
}

void TestWorld::TearDown() {
  // The world is destroyed while the log capture and data folder still exist.
  world_.reset();
  log_.reset();
  std::error_code ec;
  // With an error code, a failed removal doesn't throw.
  std::filesystem::remove_all(dataDir_, ec);
  Log::SetConsoleEnabled(true);
}

void TestWorld::Step(int n, float dt) {
  for (int i = 0; i < n; ++i) world_->Frame(dt);
}

}  // namespace rw::test
