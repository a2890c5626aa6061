/*
 * Passes each level step to three services and brings the SDKs up at app start. OnGameStart
 * registers a listener with the kit and initialises GameAnalytics; the listener starts Facebook
 * and Adjust. Each level step goes to the kit first, then to SendFb, which calls SendGA before it
 * logs to Facebook. Calling SendGA as well as SendFb for one step would therefore report the
 * design event twice.
 */
#include "analytics/OrvellStudiosSDK.h"

#include "analytics/PublisherSdks.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "toolkit/GameSettings.h"

using namespace rw;

void OrvellStudiosSDK::OnGameStart() {
  PublisherSdks::orvellKit().AddInitialisedListener(&OrvellStudiosSDK::OnKitInitialised);
  PublisherSdks::gameAnalytics().Initialize();
}

void OrvellStudiosSDK::OnKitInitialised() {
  FacebookSdk& fb = PublisherSdks::facebook();
  // An initialised Facebook SDK is activated at once; otherwise InitCallback activates it after
  // Init.
  if (fb.IsInitialized()) fb.ActivateApp();
  else fb.Init(&OrvellStudiosSDK::InitCallback, &OrvellStudiosSDK::OnHideGame);
  AdjustSdk::Config config;
  config.appToken = GameSettings::GetString("/adjust/appToken");
  config.environment = AdjustSdk::Environment::Sandbox;
  config.logSuppressed = true;
  PublisherSdks::adjust().Start(config);
}

void OrvellStudiosSDK::InitCallback() {
  if (PublisherSdks::facebook().IsInitialized()) PublisherSdks::facebook().ActivateApp();
  else Log::Info("Failed to Initialize the Facebook SDK");
}

// Showing the game sets the scale to exactly 1; the scale from before it was hidden is not kept.
void OrvellStudiosSDK::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void OrvellStudiosSDK::SendStart(const std::string& levelId, const std::string& score) {
  PublisherSdks::orvellKit().LevelStarted(levelId, score);
  SendFb("LevelStarted", levelId, score);
}

void OrvellStudiosSDK::SendComplete(const std::string& levelId, const std::string& score) {
  PublisherSdks::orvellKit().LevelComplete(levelId, score);
  SendFb("LevelComplete", levelId, score);
}

void OrvellStudiosSDK::SendFailed(const std::string& levelId, const std::string& score) {
  PublisherSdks::orvellKit().LevelFailed(levelId, score);
  SendFb("LevelFailed", levelId, score);
}

void OrvellStudiosSDK::SendReStart(const std::string& levelId, const std::string& score) {
  PublisherSdks::orvellKit().LevelRestart(levelId, score);
  SendFb("LevelRestart", levelId, score);
}

// The score goes no further than the kit: SendGA ignores it and Facebook gets only "Level". The
// nullopt means there is no value to sum.
void OrvellStudiosSDK::SendFb(const std::string& evt, const std::string& levelId, const std::string& score) {
  SendGA(evt, levelId, score);
  PublisherSdks::facebook().LogAppEvent(evt, std::nullopt, {{"Level", levelId}});
}

void OrvellStudiosSDK::SendGA(const std::string& evt, const std::string& levelId, const std::string&) {
  PublisherSdks::gameAnalytics().NewDesignEvent(evt, {{"Level", levelId}});
}
