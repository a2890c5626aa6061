/*
 * Tests the location lookup against local HTTP servers, then the start-up wiring, clipboard
 * copying and notification actions. For a lookup, UseLocation writes the service's address and key
 * to the settings, Lookup starts the request and steps frames until no routine is left, and the
 * outcome is read from LocalCityGet. The log is checked as well, because the key and the address
 * must not appear in it.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "ads/BorvaneSDK.h"
#include "ads/GameAdsManager.h"
#include "ads/LocalServer.h"
#include "platform/app/AppPlugin.h"
#include "shell/GameStartup.h"
#include "ads/android/AndroidJava.h"
#include "analytics/AndroidClipboardHelper.h"
#include "analytics/ClipboardHelper.h"
#include "analytics/LocalCityGet.h"
#include "analytics/LocalNotify.h"
#include "analytics/OutsideRequest.h"
#include "analytics/OrvellStudiosSDK.h"
#include "platform/device/Clipboard.h"
#include "platform/net/HttpService.h"

namespace {

class DeviceServicesTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The response is static and outlives a test. One left over from an earlier test would break
    // the checks that a failed lookup leaves none.
    LocalCityGet::response.reset();
  }
  void UseLocation(const std::string& address, const std::string& key = "0123456789abcdef0123456789abcdef") {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Reload reads it.
    std::ofstream(dataDir() / "settings.json")
        << nlohmann::json{{"ipLocation", {{"address", address}, {"accessKey", key}}}}.dump();
    GameSettings::Reload();
  }
  // Runs the lookup to its end.
  void Lookup() {
    LocalCityGet::OnInit();
    Step();  // the runner starts the request
    // The condition is tested before the first step, so without the frame above a count still at 0
    // would end the wait at once. The 15 s leave room for the request's own 10 s limit. A failed
    // ASSERT returns from Lookup only; the calling test goes on.
    ASSERT_TRUE(StepUntilReal([&] { return world().routines().RunningCount() == 0; }, 15));
  }
};

TEST_F(DeviceServicesTest, CityAndProvinceFromTheReply) {
  LocalServer server;
  server.server.Get("/location/ip", [](auto&, auto& res) {
    res.set_content(R"({"address":"CN|Zhejiang|Hangzhou","status":0,"content":{"address":"Hangzhou",
      "address_detail":{"city":"Hangzhou","city_code":179,"district":"","province":"Zhejiang","street":"",
      "street_number":""},"point":{"x":"120.2","y":"30.3"}}})",
                    "application/json");
  });
  server.Start();
  UseLocation(server.Url() + "/location/ip");
  Lookup();
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "ak=0123456789abcdef0123456789abcdef&coor=bd09ll");
  EXPECT_EQ(LocalCityGet::City(), "Hangzhou");
  EXPECT_EQ(LocalCityGet::Province(), "Zhejiang");
  // The reply mixes types: city_code is a number, while the coordinates of the point are texts and
  // stay so.
  EXPECT_EQ(LocalCityGet::response->content->address_detail->city_code, 179);
  EXPECT_EQ(LocalCityGet::response->content->point->y, "30.3");
  EXPECT_FALSE(log().Contains("0123456789abcdef0123456789abcdef")) << "the access key is never logged";
}

// 127.0.0.2 is on this device but not an address the settings accept for a service.
TEST_F(DeviceServicesTest, ARedirectToAnAddressTheSettingsRefuseIsNotFollowed) {
  LocalServer elsewhere;
  elsewhere.host = "127.0.0.2";
  // This server would give a valid reply, so a redirect that was followed would show up both in
  // its request list and as a response.
  elsewhere.server.Get("/location/ip", [](auto&, auto& res) { res.set_content(R"({"status":0})", "application/json"); });
  elsewhere.Start();
  LocalServer server;
  const std::string target = elsewhere.Url() + "/location/ip";
  server.server.Get("/location/ip", [&](const httplib::Request& req, httplib::Response& res) {
    // The target repeats the key in its query, so following the redirect would hand the key to the
    // other address.
    res.set_redirect(target + "?ak=" + req.get_param_value("ak"));
  });
  server.Start();
  UseLocation(server.Url() + "/location/ip");
  Lookup();
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(elsewhere.Requests().empty()) << "the access key went to a refused address";
  EXPECT_FALSE(LocalCityGet::response);
  EXPECT_FALSE(log().Contains("0123456789abcdef0123456789abcdef"));
}

TEST_F(DeviceServicesTest, AReplyWithoutAddressDetailDecodesWithoutIt) {
  auto body = LocalCityGet::Decode(R"({"address":"CN","status":0,"content":{"address":"China","point":{"x":"1","y":"2"}}})");
  ASSERT_TRUE(body && body->content);
  EXPECT_FALSE(body->content->address_detail);
  EXPECT_EQ(body->content->address, "China");
  EXPECT_EQ(body->content->point->x, "1");
  // City and Province read this static response. With address_detail absent they return an empty
  // text instead of reaching through a null pointer.
  LocalCityGet::response = body;
  EXPECT_EQ(LocalCityGet::City(), "");
  EXPECT_EQ(LocalCityGet::Province(), "");
  // The status arrives as the text "2" and is still read as the number 2, but the number 7 for the
  // city is not turned into text.
  auto odd = LocalCityGet::Decode(R"({"status":"2","content":{"address_detail":{"city":7}}})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->status, 2);
  EXPECT_EQ(odd->content->address_detail->city, "") << "a field of another type is left empty";
  // A member nested very deeply is only looked at, never copied as a tree.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The member is 200000 arrays deep, enough to exhaust the stack if it were walked or freed
  // recursively. It is not an object, so address_detail stays empty while the address beside it is
  // still decoded.
  auto nested = LocalCityGet::Decode(R"({"content":{"address":"CN","address_detail":)" + deep + "}}");
  ASSERT_TRUE(nested && nested->content);
  EXPECT_FALSE(nested->content->address_detail);
  EXPECT_EQ(nested->content->address, "CN");
}

TEST_F(DeviceServicesTest, BadRepliesAndNoNetworkLeaveNoResponseAndOneLineEach) {
  struct Case {
    const char* name;
    std::string reply;
  };
  const Case cases[] = {
      {"not JSON", "<html>oops</html>"},
      {"truncated", R"({"address":"CN","content":{"addr)"},
      {"huge", std::string(5 * 1024 * 1024, 'x')},
  };
  for (const Case& c : cases) {
    LocalServer server;
    server.server.Get("/location/ip", [&](auto&, auto& res) { res.set_content(c.reply, "application/json"); });
    server.Start();
    UseLocation(server.Url() + "/location/ip");
    // Cleared in each pass, so the single warning counted below belongs to this reply and not to
    // an earlier one.
    log().Clear();
    Lookup();
    EXPECT_FALSE(LocalCityGet::response) << c.name;
    EXPECT_EQ(log().Count(rw::LogLevel::Warning, "LocalCityGet"), 1) << c.name;
  }
  // Nothing listens on this port, so the connection itself fails and no reply has to be judged.
  UseLocation("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/location/ip");
  log().Clear();
  Lookup();
  EXPECT_FALSE(LocalCityGet::response);
  EXPECT_EQ(log().Count(rw::LogLevel::Warning, "LocalCityGet: the location request failed"), 1);
  EXPECT_FALSE(log().Contains("127.0.0.1")) << "the service's address stays out of the log";
}

TEST_F(DeviceServicesTest, AReplyThatNeverComesEndsWithTheTimeout) {
  LocalServer server;
  // Atomic because the handler reads it on a server thread while the test sets it.
  std::atomic<bool> release{false};
  server.server.Get("/location/ip", [&](auto&, auto&) {
    // Holds the reply for at most 250 times 20 ms, about 5 s, so the server can still shut down if
    // the test never sets release.
    for (int i = 0; !release && i < 250; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  server.Start();
  UseLocation(server.Url() + "/location/ip");
  EXPECT_EQ(OutsideRequest::Options().timeoutSeconds, 10.0f) << "the game's limit";
  OutsideRequest::timeoutSeconds = 1;  // the same path, sooner
  auto start = std::chrono::steady_clock::now();
  Lookup();
  // Lets the handler return now; otherwise stopping the server could wait for the rest of its 5 s.
  release = true;
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound shows the request waited for the 1 s limit rather than failing at once. The
  // upper one lies below the 5 s the handler can hold, so it was the limit that ended the wait.
  EXPECT_GT(took, 0.9);
  EXPECT_LT(took, 4.0);
  EXPECT_FALSE(LocalCityGet::response);
  EXPECT_EQ(log().Count(rw::LogLevel::Warning, "LocalCityGet: the location request failed"), 1);
}

TEST_F(DeviceServicesTest, APlainHttpAddressOffThisDeviceIsNeverRequested) {
  UseLocation("http://api.map.baidu.com/location/ip");
  LocalCityGet::OnInit();
  // Gives the routine runner frames in which it would start a request if there were one to make.
  Step(3);
  EXPECT_EQ(world().Find<rw::HttpService>(), nullptr) << "no request was started";
  EXPECT_EQ(log().Count(rw::LogLevel::Error, "Settings: /ipLocation/address is not an https address"), 1);
  EXPECT_FALSE(log().Contains("api.map.baidu.com")) << "the address is not logged";
}

TEST_F(DeviceServicesTest, StartUpMakesNoNetworkRequestWithThePackagedSettings) {
  // The start-up wiring of the executable, then the lookup step of the bootstrap.
  rw::AppPlugin::ClearRegistered();
  // The registered plugins are process-wide. They are cleared before this call so that only the
  // start-up's own ones are made, and again afterwards so that later tests do not inherit them.
  GameStartup::Register();
  for (auto& plugin : rw::AppPlugin::MakeAll()) ASSERT_TRUE(plugin->OnStart(rw::AppOptions{}));
  rw::AppPlugin::ClearRegistered();
  LocalCityGet::OnInit();
  Step(5);
  EXPECT_EQ(world().Find<rw::HttpService>(), nullptr) << "no request was started";
  EXPECT_TRUE(log().Contains("LocalCityGet: no location service is configured"));
  rw::GameObject* sdk = rw::GameObject::Find("BorvaneSDK");
  ASSERT_TRUE(sdk);
  auto* ads = sdk->GetComponent<GameAdsManager>();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->adsPart, nullptr) << "no platform part on desktop";
  EXPECT_EQ(GameAdsManager::Instance(), ads);
  // "network" is the first event a new GameAnalytics sends, so finding it in front shows that
  // start-up created one.
  EXPECT_EQ(captured->Ids().front(), "network");
  EXPECT_EQ(Recorded().front()["call"], "AddInitialisedListener");
}

TEST_F(DeviceServicesTest, ClipboardCopyNeedsTheActivityAndLocalNotifyLogsActions) {
  // Stands in for the Java class. NewInstance copies the helper, but the copies share one list
  // through the shared_ptr, so the test sees what any instance copied. A "?" after the text would
  // mark a call made without an activity.
  struct Helper : AndroidClipboardHelper {
    std::shared_ptr<AndroidClipboardHelper> NewInstance() override { return std::make_shared<Helper>(*this); }
    void copyTextToClipboard(std::shared_ptr<void> activity, const std::string& text) override {
      (*copied).push_back(text + (activity ? "" : "?"));
    }
    std::shared_ptr<std::vector<std::string>> copied = std::make_shared<std::vector<std::string>>();
  };
  auto helper = std::make_shared<Helper>();
  AndroidJava::RegisterClass(AndroidClipboardHelper::kJavaName, std::shared_ptr<AndroidClipboardHelper>(helper));
  // The class is registered but no activity is set yet, so nothing is copied. This call has to
  // come before SetCurrentActivity for that case to be covered.
  ClipboardHelper::CopyOnAndroid("no activity");
  AndroidJava::SetCurrentActivity(std::make_shared<int>(1));
  ClipboardHelper::CopyOnAndroid("code 42");
  EXPECT_EQ(*helper->copied, std::vector<std::string>{"code 42"});
  AndroidJava::UnregisterAll();
  // With the class gone the failure becomes one error line and no exception reaches the caller.
  ClipboardHelper::CopyOnAndroid("no class");
  EXPECT_EQ(log().Count(rw::LogLevel::Error, "ClipboardHelper: java.lang.ClassNotFoundException"), 1);

  // The desktop build copies through the platform clipboard, not the Java class.
  AndroidJava::RegisterClass(AndroidClipboardHelper::kJavaName, std::shared_ptr<AndroidClipboardHelper>(helper));
  AndroidJava::SetCurrentActivity(std::make_shared<int>(1));
  ClipboardHelper::Copy("invite 7Q2");
  EXPECT_EQ(rw::Clipboard::GetText(), "invite 7Q2");
  // Still the one text from before, although both class and activity were available again.
  EXPECT_EQ(helper->copied->size(), 1u);
  AndroidJava::UnregisterAll();

  world().CreateGameObject("LocalNotify")->AddComponent<LocalNotify>()->OnAction("daily");
  EXPECT_EQ(log().Count(rw::LogLevel::Error, "Got action daily"), 1);
}

}  // namespace
