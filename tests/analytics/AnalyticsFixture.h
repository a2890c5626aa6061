/*
 * Gives the analytics tests a world whose date, network, settings and services they control, and
 * puts the process-wide state back afterwards. SetUp chooses the data folders first, then loads
 * settings, installs the clock and the capturing service, and last adds the object that runs
 * routines. Tests look at captured for events sent through the fan-out and at Recorded for what
 * the desktop services wrote to disk.
 */
#pragma once
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ads/CapturedAnalytics.h"
#include "ads/LocalNoon.h"
#include "ads/StepUntilReal.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsRecorder.h"
#include "analytics/GameClock.h"
#include "analytics/OutsideRequest.h"
#include "analytics/PublisherSdks.h"
#include "platform/device/Device.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "shell/IEnumeratorTool.h"
#include "support/TestWorld.h"
#include "toolkit/GameSettings.h"

// A fresh world with a routine runner, an in-memory store, a settable local date, the
// fan-out captured and the desktop SDKs recording into this test's data folder.
class AnalyticsTest : public rw::test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    rw::Prefs::Close();
    rw::DataPaths::SetWritableDir(dataDir());
    rw::DataPaths::SetPackagedDir(RW_SOURCE_DIR "/assets");
    // Settings are read from the two folders set above, so the reload has to follow them.
    GameSettings::Reload();
    rw::Device::SetInternetReachability(rw::NetworkReachability::ViaLocalAreaNetwork);
    SetLocalDay(2024, 3, 7);
    // The clock reads now on each call, so SetLocalDay also moves the date in the middle of a
    // test. The lambda holds this, which is why TearDown must reset the clock.
    GameClock::Set([this] { return GameClock::TimePoint(std::chrono::seconds(now)); });
    captured = std::make_shared<CapturedAnalytics>();
    // OnInit builds the service list from the factory, so the factory has to be in place before
    // it.
    Vsdk::Analytics::AnalyticsManager::SetServiceFactory(
        [c = captured] { return Vsdk::Analytics::AnalyticsManager::ServiceList{c}; });
    Vsdk::Analytics::AnalyticsManager::OnInit();
    PublisherSdks::InstallDefaults();
    world().CreateGameObject("Runner")->AddComponent<IEnumeratorTool>();
  }
  void TearDown() override {
    // The world goes first, while the clock and services its objects may use are still installed.
    world_.reset();
    Vsdk::Analytics::AnalyticsManager::ResetServiceFactory();
    GameClock::Reset();
    OutsideRequest::timeoutSeconds = 10;  // a test may shorten it
    rw::Device::SetInternetReachability(std::nullopt);
    rw::Prefs::Close();
    TestWorld::TearDown();
  }
  void SetLocalDay(int y, int m, int d) { now = LocalNoon(y, m, d); }
  // The lines the desktop services wrote, in order.
  std::vector<nlohmann::json> Recorded() {
    std::vector<nlohmann::json> out;
    std::ifstream in(AnalyticsRecorder::File());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  template <class P>
  bool StepUntilReal(P pred, double seconds = 5) {
    // The limit is wall time, while each turn advances game time by 0.01 s.
    return ::StepUntilReal([this] { Step(1, 0.01f); }, pred, seconds);
  }

  int64_t now = 0;
  std::shared_ptr<CapturedAnalytics> captured;
};
