/*
 * Creates request objects and hands them to the current World's HttpService, which carries them
 * out and completes them later; also turns file paths into URLs.
 */
#include "platform/net/Http.h"

#include "platform/net/HttpService.h"

namespace rw {

namespace {

std::shared_ptr<HttpRequest> Send(const std::string& url, const char* method, std::string body,
                                  const HttpOptions& options) {
  auto r = std::make_shared<HttpRequest>();
  r->url = url;
  r->method = method;
  // Without a World no service could finish the request, so it is completed here, already failed
  // when the caller receives it.
  if (!World::HasCurrent()) {
    r->error = "no running game to carry the request";
    r->Complete();
    return r;
  }
  World::Current().Get<HttpService>().Start(r, std::move(body), options);
  return r;
}

}  // namespace

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, HttpOptions options) {
  return Send(url, "GET", {}, options);
}

std::shared_ptr<HttpRequest> Http::Post(const std::string& url, std::string body, HttpOptions options) {
  return Send(url, "POST", std::move(body), options);
}

std::string Http::FileUrl(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  // Works on unsigned bytes, so non-ASCII characters are escaped byte by byte and the shifts index
  // kHex within 0 to 15. A space (0x20) becomes %20.
  for (unsigned char c : std::filesystem::absolute(file).generic_string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace rw
