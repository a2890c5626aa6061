#pragma once

namespace rw {

// The phone's vibration motor: SDL haptics where the device has one (window runs),
// otherwise one info log line per call.
class Vibration {
 public:
  /// Zero or fewer milliseconds does nothing.
  static void Vibrate(int milliseconds);
};

}  // namespace rw
