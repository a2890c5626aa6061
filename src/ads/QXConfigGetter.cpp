/*
 * Reads two cached server replies, chooses the ad ids and interstitial interval from them, and
 * starts the ads façade with the result. It then posts one encrypted description of the device to
 * two endpoints in turn and stores the answers in Prefs for a later start. The order in InitConfig
 * matters: the cache has to fill config1Dic and config2Dic before OnInitAdsMgr reads them, because
 * that method does its work once and returns early when gameAdsManager is set. A value missing
 * from the cache falls back to the settings.
 */
#include "ads/QXConfigGetter.h"

#include "ads/GameAdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/OutsideRequest.h"
#include "platform/core/GameObject.h"
#include "platform/crypto/Crypto.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/serialize/JsonText.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/storage/Prefs.h"
#include "toolkit/GameSettings.h"
#include "toolkit/NumberParse.h"

using namespace rw;
using nlohmann::json;
using Vsdk::Analytics::AnalyticsManager;

RW_COMPONENT(QXConfigGetter, Behaviour, f) { f.Field("mc", &QXConfigGetter::mc); }

namespace {
std::string Setting(const char* name) { return GameSettings::GetString(std::string("/ads/") + name); }

// Values may be numbers or texts; both are read through their text form.
std::string TextOf(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Replies nested deeper than this are refused: copying or printing such a tree recurses
// once per level, and a reply well under the size cap could exhaust the stack.
constexpr int kMaxReplyDepth = 64;

// The parsed reply, or none with one warning. `what` names the reply; the text is only
// described by its size, since it carries the ads keys.
std::optional<json> ParseReply(const std::string& what, const std::string& text, std::string_view consequence = {}) {
  return JsonText::Parse(text, "QXConfigGetter: " + what + " (" + std::to_string(text.size()) + " bytes)",
                         {.quoteText = false, .maxDepth = kMaxReplyDepth, .level = LogLevel::Warning,
                          .consequence = consequence});
}

// The "data" object of a reply, if any, replaces `dic`.
bool TakeData(const json& reply, json& dic) {
  // The contains test has to come before the lookup: on a const json, operator[] with a missing
  // key is undefined behaviour. When this returns false, `dic` is left as it was.
  if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) return false;
  dic = reply["data"];
  return true;
}

// False means that `dic` was not changed, either because nothing is stored under `key` or because
// the stored text has no usable "data" object. `data` receives the raw text even when parsing
// fails.
bool CachedValue(const char* key, std::string& data, json& dic) {
  if (!Prefs::HasKey(key)) return false;
  data = Prefs::GetString(key, "");
  auto reply = ParseReply("the cached ads configuration", data);
  return reply && TakeData(*reply, dic);
}

// A fetched reply is stored, unless it is unreadable: that must not replace a good
// cached reply.
void TakeReply(bool ok, const std::string& text, const char* key, std::string& data, json& dic) {
  // After a failed request `text` holds an error message, not a reply, so it must not reach the
  // parser or the cache.
  if (!ok) return;
  auto reply = ParseReply(std::string("the reply for ") + key, text, "; the cached one is kept");
  if (!reply) return;
  data = text;
  Prefs::SetString(key, text);
  TakeData(*reply, dic);
}

// The server address followed by `path`; empty when no usable server is configured.
std::string Endpoint(const char* path) {
  std::string server = GameSettings::GetServiceAddress("/ads/serverAddress");
  // An empty server stays empty instead of becoming a bare path, which lets SendRequests detect a
  // missing setting with a single empty() test.
  return server.empty() ? server : server + path;
}

// AES-128 takes a key of exactly 16 bytes. A shorter text is filled up with zero bytes (6
// characters get 10 of them) and a longer one is cut after the 16th.
std::string Fit16(std::string s) {
  s.resize(16, '\0');
  return s;
}
}  // namespace

std::string QXConfigGetter::appid() { return Setting("appid"); }
std::string QXConfigGetter::packageName() { return Setting("packageName"); }
std::string QXConfigGetter::qxAdsConfig1() { return Endpoint("/v3/scheme/adpconfig"); }
std::string QXConfigGetter::qxAdsConfig2() { return Endpoint("/v3/scheme/adplist"); }
std::string QXConfigGetter::defauleAppid() { return Setting("defauleAppid"); }
std::string QXConfigGetter::defauleAppkey() { return Setting("defauleAppkey"); }
std::string QXConfigGetter::defaultIniterId() { return Setting("defaultIniterId"); }
std::string QXConfigGetter::defaulVideoId() { return Setting("defaulVideoId"); }
std::string QXConfigGetter::defaultBannerId() { return Setting("defaultBannerId"); }

void QXConfigGetter::OnInit(const std::string& channelStr) {
  // "7" gives "IOS7", while an empty argument keeps the current channel. This must happen before
  // InitConfig, since the channel goes into both the request map and its signature. The field is
  // static, so the change applies to every instance.
  if (!channelStr.empty()) channel = "IOS" + channelStr;
  InitConfig();
  StartCoroutine([]() -> Routine { co_await NextFrame(); }());
}

void QXConfigGetter::InitConfig() {
  SetDefaultValue1();
  SetDefaultValue2();
  OnInitAdsMgr();
  // The body is built in full before the coroutine starts, so both requests carry the same data
  // even if `channel` or `mc` changes while they are running.
  StartCoroutine(SendRequests(BuildRequestBody()));
}

bool QXConfigGetter::SetDefaultValue1() { return CachedValue(key_config1data, config1Data, config1Dic); }
bool QXConfigGetter::SetDefaultValue2() { return CachedValue(key_config2data, config2Data, config2Dic); }

void QXConfigGetter::OnConfig1Init(bool ok, const std::string& text) {
  TakeReply(ok, text, key_config1data, config1Data, config1Dic);
}

void QXConfigGetter::OnConfig2Init(bool ok, const std::string& text) {
  TakeReply(ok, text, key_config2data, config2Data, config2Dic);
  // When InitConfig has already set up the façade, this call returns at once, so the fresh reply
  // is only stored. It does real work only if gameAdsManager is still unset.
  OnInitAdsMgr();
}

std::string QXConfigGetter::BuildRequestBody() {
  ma = Device::deviceUniqueIdentifier();
  std::string id = appid();
  nlohmann::ordered_json map;
  map["appid"] = id;
  map["channel"] = channel;
  map["packageName"] = packageName();
  map["system"] = "2";
  map["model"] = Device::deviceModel();
  // Height comes first: a screen 1080 wide and 1920 high is sent as "1920x1080".
  map["screen_size"] = std::to_string(Device::screenHeight()) + "x" + std::to_string(Device::screenWidth());
  map["ma"] = ma;
  map["mc"] = mc;
  // The signature covers these four values joined without separators, in this order. They have to
  // be the same values that were put into the map above.
  map["sign"] = Crypto::Md5Hex(id + channel + ma + mc);
  // Device texts may hold bytes that are not valid UTF-8. The default handler would throw on them;
  // `replace` writes the Unicode replacement character instead.
  std::string plain = map.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::string cipher = Crypto::AesCbcEncrypt(Fit16(Setting("password")), Setting("iv"), plain);
  nlohmann::ordered_json body;
  body["appid"] = id;
  // The cipher text is arbitrary bytes, which the strict dump below would reject as invalid UTF-8,
  // hence Base64.
  body["data"] = Crypto::Base64Encode(cipher);
  return body.dump();
}

// `body` is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first co_await.
Routine QXConfigGetter::SendRequests(std::string body) {
  // Checking one endpoint is enough, as both are built from the same server setting.
  if (qxAdsConfig1().empty()) {
    // Both requests fail as a network error would: the cache stays as it is.
    Log::Info("QXConfigGetter: no ads configuration server is configured; "
              "the cached configuration is kept");
    OnConfig1Init(false, "no server");
    OnConfig2Init(false, "no server");
    co_return;
  }
  HttpOptions options = OutsideRequest::Options();
  options.headers = {{header, headerVal}};
  auto first = co_await Wait(Http::Post(qxAdsConfig1(), body, options));
  if (!first->ok())
    Log::Warning("QXConfigGetter: the configuration request failed: " +
                 OutsideRequest::FailureText(*first));
  OnConfig1Init(first->ok(), first->ok() ? first->body : first->error);
  // The second request is sent whether or not the first succeeded, and only after the first
  // outcome has been handled.
  auto second = co_await Wait(Http::Post(qxAdsConfig2(), body, options));
  if (!second->ok())
    Log::Warning("QXConfigGetter: the ad list request failed: " +
                 OutsideRequest::FailureText(*second));
  OnConfig2Init(second->ok(), second->ok() ? second->body : second->error);
}

void QXConfigGetter::OnInitAdsMgr() {
  if (gameAdsManager) return;
  GameAdsManager* manager = gameObject()->GetComponent<GameAdsManager>();
  if (!manager) manager = gameObject()->AddComponent<GameAdsManager>();
  gameAdsManager = manager;

  std::string aid = defauleAppid(), akey = defauleAppkey();
  std::string interId = defaultIniterId(), rewardId = defaulVideoId(), bannerId = defaultBannerId();
  int interval = defaultInterSpace;
  if (config1Dic.contains("inter_showpacing")) {
    // 30 and "30" both give 30. A value that is present but unreadable gives 0; defaultInterSpace
    // applies only when the key is absent.
    interval = NumberParse::Int32(TextOf(config1Dic["inter_showpacing"])).value_or(0);
    Log::Error("interspace=" + std::to_string(interval));
  }
  if (config1Dic.contains("groupId")) {
    // JSON object keys are texts, so a numeric groupId of 3 has to become "3" before it can be
    // looked up in config2Dic.
    std::string group = TextOf(config1Dic["groupId"]);
    if (config2Dic.contains(group)) {
      // `entry` stays an empty object when no element matches. Every contains test below then
      // fails and the default ids survive. With several matches the first one wins.
      json entry = json::object();
      const json& list = config2Dic[group];
      if (list.is_array())
        for (const json& e : list)
          if (e.is_object() && e.contains("name") && TextOf(e["name"]) == "uparpu") {
            entry = e;
            break;
          }
      auto adid = [&](const char* kind, std::string& out) {
        if (entry.contains(kind) && entry[kind].is_object() && entry[kind].contains("adid"))
          out = TextOf(entry[kind]["adid"]);
      };
      if (entry.contains("init") && entry["init"].is_object() && entry["init"].contains("appid")) {
        const json& init = entry["init"];
        aid = TextOf(init["appid"]);
        // The key is looked at only when the entry also supplies an app id. If it has no "appkey",
        // the default key stays in use.
        if (init.contains("appkey")) akey = TextOf(init["appkey"]);
      }
      adid("inter", interId);
      adid("video", rewardId);
      adid("banner", bannerId);
    }
  }
  AnalyticsManager::Event("adsInit_InterId", interId);
  AnalyticsManager::Event("adsInit_VideoId", rewardId);
  AnalyticsManager::Event("adsInit_BannerId", bannerId);
  manager->OnGameAdsInit(aid, akey, interId, rewardId, bannerId, interval);
}
