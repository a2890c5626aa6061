/*
 * Builds the surroundings of an ads test: an isolated store and settings, a clock driven by `now`,
 * captured analytics and a clean SDK registry. Much of that state is static, so ResetSdks runs in
 * both SetUp and TearDown and keeps one test's SDK from showing up in the next. A test then
 * installs the fake SDK if it wants one, and makes the façade around its own part.
 */
#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "CapturedAnalytics.h"
#include "StepUntilReal.h"
#include "FakeRozavProxy.h"
#include "ads/GameAdsManager.h"
#include "ads/android/AndroidJava.h"
#include "ads/android/QXWrapper.h"
#include "ads/ios/IOSBridge.h"
#include "ads/ios/QXiOSNative.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/GameClock.h"
#include "analytics/OutsideRequest.h"
#include "platform/device/Device.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"
#include "toolkit/GameSettings.h"

// A fresh world with an in-memory store, a settable clock (`now`, Unix seconds), the
// fan-out captured, and no SDK installed.
class AdsTest : public rw::test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    rw::Prefs::Close();
    // The directory comes before Reload because the settings file is read from there.
    rw::DataPaths::SetWritableDir(dataDir());
    GameSettings::Reload();
    rw::Device::SetScreen(750, 1334);
    GameClock::Set([this] { return GameClock::TimePoint(std::chrono::seconds(now)); });
    captured = std::make_shared<CapturedAnalytics>();
    Vsdk::Analytics::AnalyticsManager::SetServiceFactory(
        [c = captured] { return Vsdk::Analytics::AnalyticsManager::ServiceList{c}; });
    Vsdk::Analytics::AnalyticsManager::OnInit();
    ResetSdks();
  }
  void TearDown() override {
    // The SDK thread must finish first: its callbacks could otherwise reach parts that the next
    // line destroys.
    if (proxy) proxy->Join();
    world_.reset();  // destroys the façades (and their parts) first
    ResetSdks();
    Vsdk::Analytics::AnalyticsManager::ResetServiceFactory();
    Vsdk::Analytics::AnalyticsManager::OnInit();
    GameClock::Reset();
    OutsideRequest::timeoutSeconds = 10;  // a test may shorten it
    rw::Prefs::Close();
    TestWorld::TearDown();
  }
  static void ResetSdks() {
    QXWrapper::Reset();
    AndroidJava::UnregisterAll();
    QXiOSNative::Install(nullptr);
    QXiOSSDK::IOSBridge::ResetPoints();
    QXiOSSDK::IOSBridge::BannerLastState = false;
    GameAdsManager::ResetPartFactory();
  }

  // The maker's Android SDK present on the device.
  std::shared_ptr<FakeRozavProxy> InstallAndroidSdk() {
    proxy = std::make_shared<FakeRozavProxy>();
    AndroidJava::RegisterClass(ROZAVProxy::kJavaName, std::shared_ptr<ROZAVProxy>(proxy));
    AndroidJava::RegisterInterface(QXProxyADListener::kJavaName);
    AndroidJava::RegisterInterface(QXProxyNativeListener::kJavaName);
    AndroidJava::RegisterInterface(QXRpEventListener::kJavaName);
    return proxy;
  }

  GameAdsManager* MakeFacade(std::shared_ptr<AdsAbstractBase> part) {
    // The factory hands out the same instance, so a test can keep `part` and also call it
    // directly, past the façade.
    GameAdsManager::SetPartFactory([part] { return part; });
    auto* go = world().CreateGameObject("BorvaneSDK");
    return go->AddComponent<GameAdsManager>();
  }

  template <class P>
  bool StepUntilReal(P pred, double seconds = 5) {
    // Running short frames between polls lets queued main-thread work advance while the predicate
    // waits for another thread.
    return ::StepUntilReal([this] { Step(1, 0.01f); }, pred, seconds);
  }

  int64_t now = 1'700'000'000;
  std::shared_ptr<CapturedAnalytics> captured;
  std::shared_ptr<FakeRozavProxy> proxy;
};
