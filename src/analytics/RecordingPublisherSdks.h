#pragma once
#include <functional>
#include <vector>

#include "analytics/AdjustSdk.h"
#include "analytics/FacebookSdk.h"
#include "analytics/GameAnalyticsSdk.h"
#include "analytics/OrvellKit.h"

// The desktop build's outside SDKs: each call is appended to the event file with its
// parameters, so anyone can see what a phone build would send. The publisher kit is
// initialised from the start and Facebook initialises when asked.
class RecordingPublisherSdks : public OrvellKit, public GameAnalyticsSdk, public FacebookSdk, public AdjustSdk {
 public:
  void AddInitialisedListener(std::function<void()> listener) override;
  void LevelStarted(const std::string& levelId, const std::string& score) override;
  void LevelComplete(const std::string& levelId, const std::string& score) override;
  void LevelFailed(const std::string& levelId, const std::string& score) override;
  void LevelRestart(const std::string& levelId, const std::string& score) override;

  void Initialize() override;
  void NewDesignEvent(const std::string& eventName, const AnalyticsDict& fields) override;

  bool IsInitialized() override { return fbInitialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                   const AnalyticsDict& parameters) override;

  void Start(const Config& config) override;

 private:
  bool fbInitialized_ = false;
};
