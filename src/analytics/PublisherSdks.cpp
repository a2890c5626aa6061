/*
 * Holds the four installed SDK objects and hands out references to them. Install swaps the whole
 * set, and a reference fetched earlier does not keep its old object alive.
 */
#include "analytics/PublisherSdks.h"

#include "analytics/RecordingPublisherSdks.h"

namespace {
struct Installed {
  std::shared_ptr<OrvellKit> kit;
  std::shared_ptr<GameAnalyticsSdk> ga;
  std::shared_ptr<FacebookSdk> fb;
  std::shared_ptr<AdjustSdk> adjust;
};
Installed& State() {
  static Installed s;
  // An empty kit marks the whole set as missing, so installing a null kit makes the next access
  // replace all four with one shared recorder.
  if (!s.kit) {
    auto rec = std::make_shared<RecordingPublisherSdks>();
    s = {rec, rec, rec, rec};
  }
  return s;
}
}  // namespace

OrvellKit& PublisherSdks::orvellKit() { return *State().kit; }
GameAnalyticsSdk& PublisherSdks::gameAnalytics() { return *State().ga; }
FacebookSdk& PublisherSdks::facebook() { return *State().fb; }
AdjustSdk& PublisherSdks::adjust() { return *State().adjust; }

void PublisherSdks::Install(std::shared_ptr<OrvellKit> kit, std::shared_ptr<GameAnalyticsSdk> ga,
                            std::shared_ptr<FacebookSdk> fb, std::shared_ptr<AdjustSdk> adjust) {
  State() = {std::move(kit), std::move(ga), std::move(fb), std::move(adjust)};
}

void PublisherSdks::InstallDefaults() {
  State() = {};
  // Builds the new recorder at once, with Facebook uninitialised again.
  State();
}
