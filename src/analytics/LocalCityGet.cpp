/*
 * Asks a location service where the device is and keeps the decoded reply for City and Province.
 * OnInit builds the address and starts Request, which waits for the reply, decodes it and stores
 * it in response. The getters can be called before that chain ends: they return empty text until
 * it has succeeded.
 */
#include "analytics/LocalCityGet.h"

#include "analytics/OutsideRequest.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/serialize/JsonText.h"
#include "platform/serialize/TypeRegistry.h"
#include "shell/IEnumeratorTool.h"
#include "toolkit/GameSettings.h"
#include "toolkit/NumberParse.h"

using namespace rw;
using nlohmann::json;

namespace {
// A missing key and a value of another type both give empty text, so one odd field does not
// discard the rest of the reply.
std::string Text(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Takes a JSON integer or its text, so 131 and "131" both give 131. An integer outside int, text
// that does not parse and a fraction such as 1.5 all give 0.
int Int(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) return 0;
  if (it->is_number_integer()) return detail::NumberFits<int>(*it) ? it->get<int>() : 0;
  if (it->is_string()) return NumberParse::Int32(it->get<std::string>()).value_or(0);
  return 0;
}
// The result points into o, so it must not outlive that object. Null stands for both an absent
// member and one that is not an object.
const json* Member(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_object() ? &*it : nullptr;
}

// Encodes byte by byte: a space (0x20) becomes %20. The loop variable is unsigned because isalnum
// must not get a negative value and c >> 4 has to stay within the 16 hex digits.
std::string QueryEscape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
    else out += {'%', hex[c >> 4], hex[c & 15]};
  }
  return out;
}
}  // namespace

std::string LocalCityGet::BuildUrl() {
  std::string address = GameSettings::GetServiceAddress("/ipLocation/address");
  std::string ak = GameSettings::GetString("/ipLocation/accessKey");
  if (address.empty() || ak.empty()) return "";
  // The configured address must not carry a query of its own, since "?ak=" is appended directly.
  return address + "?ak=" + QueryEscape(ak) + "&coor=bd09ll";
}

void LocalCityGet::OnInit() {
  url = BuildUrl();
  if (url.empty()) {
    Log::Info("LocalCityGet: no location service is configured; the city stays unknown");
    return;
  }
  // Request reads the static url, so it must be filled in before this call.
  IEnumeratorTool::StartRoutine(Request());
}

Routine LocalCityGet::Request() {
  auto req = co_await Wait(Http::Get(url, OutsideRequest::Options()));
  // The address carries the access key, so it is never written to the log.
  if (!req->ok()) {
    Log::Warning("LocalCityGet: the location request failed: " +
                 OutsideRequest::FailureText(*req));
    co_return;
  }
  // Assigned only after a successful decode, so a bad reply leaves the earlier value in place.
  if (auto decoded = Decode(req->body)) response = std::move(decoded);
}

std::optional<LocalCityGet::ResponseBody> LocalCityGet::Decode(const std::string& text) {
  // The reply is only described by its size: it may carry the player's address.
  const std::string what = "LocalCityGet: the location reply (" + std::to_string(text.size()) + " bytes)";
  auto parsed = JsonText::Parse(text, what, {.quoteText = false, .level = LogLevel::Warning});
  if (!parsed) return std::nullopt;
  const json j = *std::move(parsed);
  if (!j.is_object()) {
    Log::Warning(what + " is not a JSON object");
    return std::nullopt;
  }
  // From here on absent parts are simply left empty. A reply with content but no address_detail
  // still decodes, and City() then returns empty text.
  ResponseBody body;
  body.address = Text(j, "address");
  body.status = Int(j, "status");
  if (const json* c = Member(j, "content")) {
    Content content;
    content.address = Text(*c, "address");
    if (const json* d = Member(*c, "address_detail")) {
      // The values are matched by position to the fields of Address_Detail; two swapped strings
      // would still compile.
      content.address_detail = Address_Detail{Text(*d, "city"),     Int(*d, "city_code"), Text(*d, "district"),
                                              Text(*d, "province"), Text(*d, "street"),   Text(*d, "street_number")};
    }
    if (const json* p = Member(*c, "point")) content.point = Point{Text(*p, "x"), Text(*p, "y")};
    body.content = std::move(content);
  }
  return body;
}

std::string LocalCityGet::City() {
  if (!response || !response->content || !response->content->address_detail) return "";
  return response->content->address_detail->city;
}

std::string LocalCityGet::Province() {
  if (!response || !response->content || !response->content->address_detail) return "";
  return response->content->address_detail->province;
}
