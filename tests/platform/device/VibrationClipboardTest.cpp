/*
 * Checks the fallbacks of vibration and clipboard through the captured log.
 */
#include <gtest/gtest.h>

#include "platform/device/Clipboard.h"
#include "platform/device/Vibration.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

using DeviceOutputTest = test::TestWorld;

TEST_F(DeviceOutputTest, VibrationWithoutAMotorLogsOneLinePerCall) {
  Vibration::Vibrate(100);
  Vibration::Vibrate(100);
  Vibration::Vibrate(0);  // nothing to do
  EXPECT_EQ(log().Count(LogLevel::Info, "vibrate 100 ms"), 2);
  // Two entries in all proves that the zero-length call logs nothing.
  EXPECT_EQ(log().entries().size(), 2u);
}

TEST_F(DeviceOutputTest, ClipboardWithoutAWindowKeepsTheTextAndDoesNotLogIt) {
  // False says the system clipboard was not reached, yet GetText still returns the text. The log
  // gives its length, 16 bytes, in place of the content.
  EXPECT_FALSE(Clipboard::SetText("invite-code-1234"));
  EXPECT_EQ(Clipboard::GetText(), "invite-code-1234");
  EXPECT_EQ(log().Count(LogLevel::Info, "16 bytes kept"), 1);
  EXPECT_FALSE(log().Contains("invite-code-1234"));
}

}  // namespace
}  // namespace rw
