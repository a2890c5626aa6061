#pragma once
#include <memory>

#include "analytics/AdjustSdk.h"
#include "analytics/FacebookSdk.h"
#include "analytics/GameAnalyticsSdk.h"
#include "analytics/OrvellKit.h"

// The outside analytics SDKs of the level events. A phone build installs its bindings;
// on desktop they are the recording ones, which write every call to the event file.
class PublisherSdks {
 public:
  static OrvellKit& orvellKit();
  static GameAnalyticsSdk& gameAnalytics();
  static FacebookSdk& facebook();
  static AdjustSdk& adjust();

  static void Install(std::shared_ptr<OrvellKit> kit, std::shared_ptr<GameAnalyticsSdk> ga,
                      std::shared_ptr<FacebookSdk> fb, std::shared_ptr<AdjustSdk> adjust);
  // Back to this platform's own (the recording ones on desktop).
  static void InstallDefaults();
};
