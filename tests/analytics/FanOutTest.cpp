/*
 * Checks the path of an event from AnalyticsManager to its services and the form in which each
 * service passes it on. The first test uses capturing services to see order and delivery, the
 * second reads the lines the desktop service wrote, and the third calls the Android and iOS
 * services directly with fakes behind them. The services put a header of date, device id and
 * version in front of an event's parameters and drop an event whose keys collide with it.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "ads/FakeIosNative.h"
#include "ads/FakeRozavProxy.h"
#include "ads/android/AndroidJava.h"
#include "ads/android/QXWrapper.h"
#include "analytics/EventFileAnalytics.h"
#include "analytics/QXAnalyticsAndroid.h"
#include "analytics/QXAnalyticsIos.h"

namespace {

using nlohmann::json;
using namespace Vsdk::Analytics;
using FanOutTest = AnalyticsTest;

TEST_F(FanOutTest, EveryEventGoesToEveryServiceInOrder) {
  auto second = std::make_shared<CapturedAnalytics>();
  AnalyticsManager::SetServiceFactory([&] { return AnalyticsManager::ServiceList{captured, second}; });
  AnalyticsManager::OnInit();
  AnalyticsManager::Event("a");
  AnalyticsManager::Event("b", "label");
  AnalyticsManager::Event("c", AnalyticsDict{{"k", "v"}}, 3);
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(second->Ids(), captured->Ids());

  // Replacing the factory and calling OnInit again discards the former services; they are not
  // added to.
  AnalyticsManager::SetServiceFactory([] { return AnalyticsManager::ServiceList{}; });
  AnalyticsManager::OnInit();
  AnalyticsManager::Event("lost");
  EXPECT_EQ(captured->entries.size(), 3u) << "a fresh list holds only what the factory gives";
}

TEST_F(FanOutTest, TheDesktopServiceWritesHeaderAndParameters) {
  // Takes out the fixture's capturing factory, so OnInit builds the default list for the desktop.
  AnalyticsManager::ResetServiceFactory();
  AnalyticsManager::OnInit();
  ASSERT_EQ(AnalyticsManager::analyticses().size(), 1u);
  AnalyticsManager::Event("App_start", "1");
  AnalyticsManager::Event("Loading_time", AnalyticsDict{{"Loading_time", "2500"}});
  AnalyticsManager::Event("gold_get", AnalyticsDict{{"from", "win"}}, 40);
  AnalyticsManager::Event("clash", AnalyticsDict{{"version", "9"}});  // repeats a header key: not sent
  AnalyticsManager::Event("gold_cost", AnalyticsDict{{"gold_cost", "1"}}, 2);  // repeats the event's own key
  AnalyticsManager::StartLevel("Level1");
  auto lines = Recorded();
  // Six calls were made, but the two with colliding keys leave no line.
  ASSERT_EQ(lines.size(), 4u);
  json head = {{"time", GameClock::UtcShortDate()},
               {"deviceid", rw::Device::deviceUniqueIdentifier()},
               {"version", rw::Device::appVersion()}};
  json expect = head;
  // A label is stored under the event's own name. The same goes for a count, as with gold_get and
  // "40" below, which is why a parameter named like its event collides.
  expect["App_start"] = "1";
  EXPECT_EQ(lines[0], (json{{"event", "App_start"}, {"data", expect}}));
  expect = head;
  expect["Loading_time"] = "2500";
  EXPECT_EQ(lines[1]["data"], expect);
  expect = head;
  expect["from"] = "win";
  expect["gold_get"] = "40";
  EXPECT_EQ(lines[2]["data"], expect);
  EXPECT_EQ(lines[3], (json{{"call", "StartLevel"}, {"levelid", "Level1"}}));
  EXPECT_EQ(head["time"], "3/7/2024");
}

TEST_F(FanOutTest, ThePhoneServicesSendTheHeaderedMapAsEscapedFlatJson) {
  auto proxy = std::make_shared<FakeRozavProxy>();
  AndroidJava::RegisterClass(ROZAVProxy::kJavaName, std::shared_ptr<ROZAVProxy>(proxy));
  auto native = std::make_shared<FakeIosNative>();
  QXiOSNative::Install(native);
  QXAnalyticsAndroid android("app", "channel");
  QXAnalyticsIos ios("app", "channel");
  // Quotes, a line break and a backslash would each break the JSON text if they were not escaped,
  // and the parse below would throw.
  AnalyticsDict dict{{"name", "Star \"Lu\"\n\\"}};
  android.Event("skin_unlock", dict);
  ios.Event("skin_unlock", dict);
  ios.Event("clash", AnalyticsDict{{"deviceid", "x"}});  // repeats a header key: not sent
  ASSERT_EQ(proxy->tracked.size(), 1u);
  ASSERT_EQ(native->sent.size(), 1u);
  // Brings both platforms to the same pair of id and text, since the text on the iOS side is
  // optional.
  for (auto& [id, text] : {proxy->tracked[0], std::pair{native->sent[0].first, native->sent[0].second.value_or("")}}) {
    EXPECT_EQ(id, "skin_unlock");
    auto sent = json::parse(text);
    EXPECT_EQ(sent["name"], "Star \"Lu\"\n\\");
    EXPECT_EQ(sent["deviceid"], rw::Device::deviceUniqueIdentifier());
    EXPECT_EQ(sent.size(), 4u) << "the header and the parameter";
  }
  // The wrapper, the Java classes and the native object are process-wide and would otherwise reach
  // later tests.
  QXWrapper::Reset();
  AndroidJava::UnregisterAll();
  QXiOSNative::Install(nullptr);
}

}  // namespace
