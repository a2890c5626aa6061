/*
 * Calls VibrationManager and counts the lines the device logs, the only trace a vibration leaves
 * without a motor. The preferences are closed around each test so that a saved switch does not
 * carry over.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "platform/storage/Prefs.h"
#include "services/VibrationManager.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class VibrationTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Prefs::Close();
  }
  void TearDown() override {
    TestWorld::TearDown();
    Prefs::Close();
  }
  // Without a motor (headless) the device reports each vibration in the log.
  int Vibrations() { return log().Count(LogLevel::Info, "vibrate "); }
};

TEST_F(VibrationTest, VibratesOnlyForATimeAndUnderTheSwitch) {
  VibrationManager::Vibrate(100);
  EXPECT_EQ(log().Count(LogLevel::Info, "vibrate 100 ms"), 1);
  VibrationManager::Vibrate(0);
  // The total is still 1: a duration of zero never reached the device. The same total after the
  // switch goes off shows that call was held back too.
  EXPECT_EQ(Vibrations(), 1);

  GameData::SetIsVibrate(false);
  VibrationManager::Vibrate(100);
  EXPECT_EQ(Vibrations(), 1);

  GameData::SetIsVibrate(true);
  VibrationManager::Vibrate(40);
  EXPECT_EQ(log().Count(LogLevel::Info, "vibrate 40 ms"), 1);
}

}  // namespace
