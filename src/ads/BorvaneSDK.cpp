#include "ads/BorvaneSDK.h"

#include <memory>

#include "ads/GameAdsManager.h"
#include "analytics/GameAnalytics.h"
#include "platform/core/World.h"

using namespace rw;

void BorvaneSDK::OnInit() {
  // One per process; a later start (tests) makes a fresh one.
  static std::unique_ptr<Vsdk::Analytics::GameAnalytics> analytics;
  analytics = std::make_unique<Vsdk::Analytics::GameAnalytics>();
  GameObject* go = World::Current().CreateGameObject("BorvaneSDK");
  DontDestroyOnLoad(go);
  go->AddComponent<GameAdsManager>()->OnGameAdsInit("", "", "", "", "", 15);
}
