#pragma once
#include <functional>
#include <optional>
#include <string>

#include "analytics/AnalyticsDict.h"

// The Facebook SDK: initialisation and app events.
class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;
  virtual bool IsInitialized() = 0;
  // onHideGame(isGameShown) is told when Facebook screens cover or uncover the game.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                           const AnalyticsDict& parameters) = 0;
};
