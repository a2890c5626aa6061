#pragma once

// The SDK bootstrap: at app start it makes the analytics counters object and the
// persistent "BorvaneSDK" object with the ads façade.
class BorvaneSDK {
 public:
  // Runs once when the app starts (a start-up hook).
  static void OnInit();
};
