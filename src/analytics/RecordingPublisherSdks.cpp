/*
 * Stands in for four SDKs by appending a line to AnalyticsRecorder for each call that does
 * something; the IsInitialized query leaves no line. A line names the SDK and the call, then the
 * arguments. Callbacks run inside the call that received them, after its line is written, so the
 * file keeps the order of events. The only state held is whether Facebook was initialised.
 */
#include "analytics/RecordingPublisherSdks.h"

#include "analytics/AnalyticsRecorder.h"

namespace {
void Level(const char* call, const std::string& levelId, const std::string& score) {
  AnalyticsRecorder::Append({{"sdk", "OrvellKit"}, {"call", call}, {"levelId", levelId}, {"score", score}});
}
}  // namespace

void RecordingPublisherSdks::AddInitialisedListener(std::function<void()> listener) {
  // Written before the listener runs. With OrvellStudiosSDK::OnGameStart on a new recorder the
  // lines are AddInitialisedListener, Facebook Init, ActivateApp, Adjust Start, and last
  // GameAnalytics Initialize.
  AnalyticsRecorder::Append({{"sdk", "OrvellKit"}, {"call", "AddInitialisedListener"}});
  if (listener) listener();
}
void RecordingPublisherSdks::LevelStarted(const std::string& l, const std::string& s) { Level("LevelStarted", l, s); }
void RecordingPublisherSdks::LevelComplete(const std::string& l, const std::string& s) { Level("LevelComplete", l, s); }
void RecordingPublisherSdks::LevelFailed(const std::string& l, const std::string& s) { Level("LevelFailed", l, s); }
void RecordingPublisherSdks::LevelRestart(const std::string& l, const std::string& s) { Level("LevelRestart", l, s); }

void RecordingPublisherSdks::Initialize() {
  AnalyticsRecorder::Append({{"sdk", "GameAnalytics"}, {"call", "Initialize"}});
}

void RecordingPublisherSdks::NewDesignEvent(const std::string& eventName, const AnalyticsDict& fields) {
  AnalyticsRecorder::Append({{"sdk", "GameAnalytics"}, {"call", "NewDesignEvent"}, {"event", eventName}, {"fields", fields}});
}

// The second callback is dropped, so this recorder never reports the game as hidden or shown.
void RecordingPublisherSdks::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  AnalyticsRecorder::Append({{"sdk", "Facebook"}, {"call", "Init"}});
  // Must be set before the callback: OrvellStudiosSDK::InitCallback asks IsInitialized() and would
  // log a failure instead of activating the app.
  fbInitialized_ = true;
  if (onInitComplete) onInitComplete();
}

void RecordingPublisherSdks::ActivateApp() { AnalyticsRecorder::Append({{"sdk", "Facebook"}, {"call", "ActivateApp"}}); }

void RecordingPublisherSdks::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                         const AnalyticsDict& parameters) {
  nlohmann::json line = {{"sdk", "Facebook"}, {"call", "LogAppEvent"}, {"event", logEvent}, {"parameters", parameters}};
  // The key is written even without a value, as null, so a reader can tell "no value" from 0.
  line["valueToSum"] = valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr);
  AnalyticsRecorder::Append(std::move(line));
}

void RecordingPublisherSdks::Start(const Config& config) {
  // The token is a secret: only whether one is set is written.
  AnalyticsRecorder::Append({{"sdk", "Adjust"},
                             {"call", "Start"},
                             {"appTokenSet", !config.appToken.empty()},
                             {"environment", config.environment == Environment::Sandbox ? "sandbox" : "production"},
                             {"logSuppressed", config.logSuppressed}});
}
