/*
 * Checks how the ad configuration is requested, cached and turned into the ids the façade starts
 * with. A test writes a settings file, adds a local HTTP server where it needs replies, and reads
 * the result in up to three places: the cached texts in Prefs, the getter's maps in memory, and
 * the AdsInit line kept by the recording part. The façade is set up from the cache before the
 * replies are in, so a new reply can change Prefs and the maps but not that run's AdsInit line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AdsFixture.h"
#include "LocalServer.h"
#include "RecordingPart.h"
#include "ads/QXConfigGetter.h"
#include "analytics/OutsideRequest.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/HttpService.h"

namespace {

using nlohmann::json;
using rw::Prefs;

// Key and IV are 16 characters each, the AES-128 key length and the AES block length, so this
// password is used whole.
constexpr const char* kKey = "abcdefghijklmnop";
constexpr const char* kIv = "1234567890123456";
constexpr const char* kAppid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A JSON array nested `depth` levels deep: small, but copying it as a tree recurses that
// often.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class ConfigGetterTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Static, so it is set for each test; the sign and the "channel" entry below are built on it.
    QXConfigGetter::channel = "IOS";
    part = std::make_shared<RecordingPart>();
    // All façades made in a test share this part, so its `calls` list shows a second set-up as
    // well as the first.
    GameAdsManager::SetPartFactory([p = part] { return p; });
  }
  // Points the settings at `address` with a test account.
  void UseServer(const std::string& address) {
    json settings = {{"ads",
                      {{"serverAddress", address},
                       {"appid", kAppid},
                       {"packageName", "com.example.runway"},
                       {"password", kKey},
                       {"iv", kIv},
                       {"defauleAppid", "defaultapp0001"},
                       {"defauleAppkey", "0123456789abcdef0123456789abcdef"},
                       {"defaultIniterId", "defaultinter01"},
                       {"defaulVideoId", "defaultvideo01"},
                       {"defaultBannerId", "defaultbanne01"}}}};
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Reload reads it.
    std::ofstream(dataDir() / "settings.json") << settings.dump();
    GameSettings::Reload();
  }
  QXConfigGetter* Getter() { return world().CreateGameObject("Config")->AddComponent<QXConfigGetter>(); }
  // Runs frames until both requests have ended (the second one's callback sets the
  // façade up, which is already set, so the cache is the sign).
  void WaitForRequests(LocalServer& server, size_t count = 2) {
    ASSERT_TRUE(StepUntilReal([&] { return server.Requests().size() >= count; }));
    // The second reply is taken in a later frame than the server saw it.
    ASSERT_TRUE(StepUntilReal([&] { return world().routines().RunningCount() == 0; }));
  }
  std::shared_ptr<RecordingPart> part;
};

TEST_F(ConfigGetterTest, RequestsCarryTheEncryptedMapAndItsSign) {
  LocalServer server;
  server.server.Post("/v3/scheme/adpconfig", [](auto&, auto& res) {
    // The pacing of 30 must reach the cache and yet not the AdsInit line below, which ends in the
    // default 45.
    res.set_content(R"({"data":{"inter_showpacing":30,"groupId":"g"}})", "application/json");
  });
  server.server.Post("/v3/scheme/adplist", [](auto&, auto& res) { res.set_content(R"({"data":{}})", "application/json"); });
  UseServer("http://127.0.0.1:" + std::to_string(server.Start()));

  Getter()->OnInit("7");
  WaitForRequests(server);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/v3/scheme/adpconfig");
  EXPECT_EQ(requests[1].path, "/v3/scheme/adplist");
  for (auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/json");
    EXPECT_EQ(r.body, requests[0].body);
  }
  json body = json::parse(requests[0].body);
  EXPECT_EQ(body["appid"], kAppid);
  // The body is undone in reverse: the outer JSON, then Base64, then AES-CBC, which leaves the
  // inner JSON map.
  auto cipher = rw::Crypto::Base64Decode(body["data"].get<std::string>());
  ASSERT_TRUE(cipher);
  auto plain = rw::Crypto::AesCbcDecrypt(kKey, kIv, *cipher);
  ASSERT_TRUE(plain);
  std::string ma = rw::Device::deviceUniqueIdentifier();
  // The "7" passed to OnInit follows the channel, giving "IOS7". The screen size puts the longer
  // side first, so the fixture's 750 by 1334 becomes "1334x750". The sign is the MD5 of appid,
  // channel, ma and mc joined in that order with nothing between them.
  json expected = {{"appid", kAppid},
                   {"channel", "IOS7"},
                   {"packageName", "com.example.runway"},
                   {"system", "2"},
                   {"model", rw::Device::deviceModel()},
                   {"screen_size", "1334x750"},
                   {"ma", ma},
                   {"mc", "testmac"},
                   {"sign", rw::Crypto::Md5Hex(std::string(kAppid) + "IOS7" + ma + "testmac")}};
  EXPECT_EQ(json::parse(*plain), expected);
  EXPECT_EQ(Prefs::GetString("qx_config1data"), R"({"data":{"inter_showpacing":30,"groupId":"g"}})");
  EXPECT_EQ(Prefs::GetString("qx_config2data"), R"({"data":{}})");
  EXPECT_EQ(part->calls[0], "AdsInit defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,"
                            "defaultbanne01,45")
      << "this run's façade came from the (empty) cache";
  // rfind with position 0 tests for a prefix. One AdsInit means that the replies did not set the
  // façade up again.
  EXPECT_EQ(std::count_if(part->calls.begin(), part->calls.end(), [](auto& c) { return c.rfind("AdsInit", 0) == 0; }), 1);
}

TEST_F(ConfigGetterTest, TheCipherKeyIsThePasswordCutOrZeroFilledTo16Bytes) {
  struct Case {
    std::string password, key;
  };
  // "short" has 5 characters and gets 11 zero bytes to make 16; the second password has 20 and
  // loses its last 4. The zeros are built with a count because a plain C string would stop at the
  // first of them.
  const Case cases[] = {
      {"short", std::string("short") + std::string(11, '\0')},
      {"abcdefghijklmnopqrst", "abcdefghijklmnop"},
  };
  for (const Case& c : cases) {
    std::ofstream(dataDir() / "settings.json")
        << json{{"ads", {{"appid", kAppid}, {"password", c.password}, {"iv", kIv}}}}.dump();
    GameSettings::Reload();
    // The body is built without sending anything, so no server is needed.
    json body = json::parse(Getter()->BuildRequestBody());
    auto cipher = rw::Crypto::Base64Decode(body["data"].get<std::string>());
    ASSERT_TRUE(cipher) << c.password;
    auto plain = rw::Crypto::AesCbcDecrypt(c.key, kIv, *cipher);
    ASSERT_TRUE(plain) << c.password;
    EXPECT_EQ(json::parse(*plain)["appid"], kAppid) << c.password;
  }
}

TEST_F(ConfigGetterTest, TheFacadeTakesItsIdsFromTheCachedReplies) {
  // `init` is the text after "AdsInit ": app id, app key, interstitial, video and banner ids, then
  // the pacing interval, joined by commas. `interLabel` is the interstitial id that analytics
  // should report.
  struct Case {
    const char* name;
    const char* config1;  // null: nothing cached
    const char* config2;
    const char* init;
    const char* interLabel;
  };
  // Kept in a variable because its row stores just a pointer to the text, which has to stay valid
  // through the loop.
  const std::string deep = R"({"data":{"groupId":"g1","x":)" + Nested(200000) + "}}";
  // The wanted entry comes second, so taking the first one would yield "X". The banner id is a
  // JSON number and must come out as the text 12.
  const char* list = R"({"data":{"g1":[{"name":"other","inter":{"adid":"X"}},
      {"name":"uparpu","init":{"appid":"A1","appkey":"K1"},"inter":{"adid":"I1"},"video":{"adid":"V1"},
       "banner":{"adid":12}}]}})";
  // The interval has three outcomes here: "30" as text or 20 as a number is used as given, "soon"
  // becomes 0, and a missing or unreadable reply falls back to 45. The ids fall back on their own,
  // so the row with the missing group keeps its 20 beside the default ids.
  const Case cases[] = {
      {"nothing cached", nullptr, nullptr,
       "defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,defaultbanne01,45",
       "defaultinter01"},
      {"second entry named uparpu", R"({"data":{"inter_showpacing":"30","groupId":"g1"}})", list,
       "A1,K1,I1,V1,12,30", "I1"},
      {"group missing from the list", R"({"data":{"inter_showpacing":20,"groupId":"g2"}})", list,
       "defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,defaultbanne01,20",
       "defaultinter01"},
      {"interval that does not parse", R"({"data":{"inter_showpacing":"soon"}})", nullptr,
       "defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,defaultbanne01,0",
       "defaultinter01"},
      {"cached text that is not JSON", "{\"data\":", nullptr,
       "defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,defaultbanne01,45",
       "defaultinter01"},
      {"cached text nested too deeply", deep.c_str(), nullptr,
       "defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,defaultbanne01,45",
       "defaultinter01"},
  };
  UseServer("");
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    if (c.config1) Prefs::SetString("qx_config1data", c.config1);
    if (c.config2) Prefs::SetString("qx_config2data", c.config2);
    part->calls.clear();
    captured->entries.clear();
    QXConfigGetter* getter = Getter();
    // Both cached replies are loaded into the maps before OnInitAdsMgr picks the ids from them.
    getter->SetDefaultValue1();
    getter->SetDefaultValue2();
    getter->OnInitAdsMgr();
    ASSERT_FALSE(part->calls.empty()) << c.name;
    EXPECT_EQ(part->calls[0], std::string("AdsInit ") + c.init) << c.name;
    const auto* inter = captured->Find("adsInit_InterId");
    ASSERT_TRUE(inter) << c.name;
    EXPECT_EQ(inter->label, c.interLabel) << c.name;
    getter->OnInitAdsMgr();
    EXPECT_EQ(std::count_if(part->calls.begin(), part->calls.end(), [](auto& s) { return s.rfind("AdsInit", 0) == 0; }),
              1)
        << c.name << ": set up once per run";
    // The next row expects an AdsInit of its own, so this getter is removed and a frame is run
    // before the next one is made.
    rw::Destroy(getter->gameObject());
    Step();
  }
}

TEST_F(ConfigGetterTest, BadRepliesKeepTheCacheAndLogOneLineEach) {
  const std::string good1 = R"({"data":{"inter_showpacing":30}})";
  const std::string good2 = R"({"data":{"g":[]}})";
  struct Case {
    const char* name;
    std::string reply;
    bool never = false;  // the reply never comes: the request times out
  };
  // The rows cover text that does not parse, a reply of 5 MiB of blanks, nesting 200000 levels
  // deep, a number too large for a double, and silence.
  const Case cases[] = {
      {"not JSON", "<html>busy</html>"},
      {"truncated", R"({"data":{"inter_showpa)"},
      {"huge", std::string(5 * 1024 * 1024, ' ')},
      {"nested too deeply", R"({"data":{"inter_showpacing":)" + Nested(200000) + "}}"},
      {"number beyond a double", R"({"data":{"inter_showpacing":1e999}})"},
      {"never coming", "", true},
  };
  OutsideRequest::timeoutSeconds = 0.5f;  // the game's 10 s, shortened for the test
  for (const Case& c : cases) {
    // Declared before the server, so it is destroyed after it: a handler still sleeping while the
    // server shuts down can read the flag.
    std::atomic<bool> release{false};
    LocalServer server;
    auto reply = [&](auto&, auto& res) {
      // The wait applies to the silent row alone and is capped at 250 times 20 ms, 5 seconds, well
      // beyond the 0.5 s timeout.
      for (int i = 0; c.never && !release && i < 250; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content(c.reply, "application/json");
    };
    server.server.Post("/v3/scheme/adpconfig", reply);
    server.server.Post("/v3/scheme/adplist", reply);
    server.Start();
    UseServer(server.Url());
    Prefs::SetString("qx_config1data", good1);
    Prefs::SetString("qx_config2data", good2);
    log().Clear();
    QXConfigGetter* getter = Getter();
    getter->OnInit("");
    // For the silent row the end of the getter's routines is the sign that both requests have
    // timed out.
    if (c.never) ASSERT_TRUE(StepUntilReal([&] { return world().routines().RunningCount() == 0; })) << c.name;
    else WaitForRequests(server);
    EXPECT_EQ(Prefs::GetString("qx_config1data"), good1) << c.name;
    EXPECT_EQ(Prefs::GetString("qx_config2data"), good2) << c.name;
    EXPECT_EQ(log().Count(rw::LogLevel::Warning, "QXConfigGetter"), 2) << c.name << ": one line per reply";
    // The map in memory still holds what the cache supplied, so a bad reply leaves the running
    // game's values alone.
    EXPECT_EQ(getter->config1Dic, json::parse(good1)["data"]) << c.name;
    // Wakes the sleeping handlers so that the server need not sit out their full 5 seconds when it
    // is destroyed.
    release = true;
    rw::Destroy(getter->gameObject());
    Step();
  }
}

TEST_F(ConfigGetterTest, AReplyWithoutDataIsStoredForTheNextStartOnly) {
  LocalServer server;
  server.server.Post("/v3/scheme/adpconfig", [](auto&, auto& res) {
    res.set_content(R"({"code":500,"msg":"busy"})", "application/json");
  });
  server.server.Post("/v3/scheme/adplist", [](auto&, auto& res) {
    res.set_content(R"({"data":{"g":[{"name":"uparpu","inter":{"adid":"NEW"}}]}})", "application/json");
  });
  server.Start();
  UseServer(server.Url());
  const std::string cached1 = R"({"data":{"inter_showpacing":30,"groupId":"g"}})";
  Prefs::SetString("qx_config1data", cached1);
  QXConfigGetter* getter = Getter();
  getter->OnInit("");
  WaitForRequests(server);
  // The reply is valid JSON, so it replaces the cached text even though it has no "data"; the map
  // loaded earlier keeps its pacing of 30.
  EXPECT_EQ(Prefs::GetString("qx_config1data"), R"({"code":500,"msg":"busy"})");
  EXPECT_EQ(getter->config1Dic, json::parse(cached1)["data"]) << "the map in memory is unchanged";
  // The second reply does have "data", so its map changes in memory within the same run.
  EXPECT_EQ(getter->config2Dic["g"][0]["inter"]["adid"], "NEW");
  ASSERT_EQ(part->calls.size(), 2u) << "set up once, from the cache";
  // The last three characters are the comma and the interval, here the 30 from the cached text.
  EXPECT_EQ(part->calls[0].substr(part->calls[0].size() - 3), ",30");
  EXPECT_EQ(part->calls[0].find("NEW"), std::string::npos);
}

TEST_F(ConfigGetterTest, WithoutAUsableServerNoRequestIsMade) {
  struct Case {
    const char* address;
    int errors;  // log lines naming the setting
  };
  // An empty address means no server and logs no error; a plain http address on a remote host is
  // refused with one error. The loopback addresses in the other tests are accepted over http.
  for (Case c : {Case{"", 0}, Case{"http://ads.example.com", 1}}) {
    UseServer(c.address);
    Prefs::SetString("qx_config1data", R"({"data":{"inter_showpacing":30}})");
    log().Clear();
    part->calls.clear();
    QXConfigGetter* getter = Getter();
    getter->OnInit("");
    Step(3);
    // No HTTP service in the world shows that the getter stopped before setting up a request.
    EXPECT_EQ(world().Find<rw::HttpService>(), nullptr) << c.address;
    EXPECT_EQ(log().Count(rw::LogLevel::Error, "Settings: /ads/serverAddress is not an https address"), c.errors)
        << c.address;
    // The error names the setting but leaves out its value.
    EXPECT_FALSE(log().Contains("example.com"));
    EXPECT_EQ(Prefs::GetString("qx_config1data"), R"({"data":{"inter_showpacing":30}})") << c.address;
    ASSERT_FALSE(part->calls.empty());
    EXPECT_EQ(part->calls[0].substr(part->calls[0].size() - 3), ",30") << "set up from the cache";
    rw::Destroy(getter->gameObject());
    Step();
  }
}

TEST_F(ConfigGetterTest, NoNetworkLeavesTheDefaultsAndTheCache) {
  // Nothing listens on this port, so both requests fail to connect.
  UseServer("http://127.0.0.1:" + std::to_string(ClosedPort()));
  QXConfigGetter* getter = Getter();
  getter->OnInit("");
  // One warning per failed request, so two of them mean that both have ended.
  ASSERT_TRUE(StepUntilReal([&] { return log().Count(rw::LogLevel::Warning, "QXConfigGetter") >= 2; }));
  // A failed request writes no cache entry, not even an empty one.
  EXPECT_FALSE(Prefs::HasKey("qx_config1data"));
  EXPECT_EQ(part->calls[0], "AdsInit defaultapp0001,0123456789abcdef0123456789abcdef,defaultinter01,defaultvideo01,"
                            "defaultbanne01,45");
  for (auto& e : log().entries()) {
    EXPECT_EQ(e.text.find(kKey), std::string::npos) << "the key is never logged";
    EXPECT_EQ(e.text.find("127.0.0.1"), std::string::npos) << "nor the server: " << e.text;
  }
}

}  // namespace
