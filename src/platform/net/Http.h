#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace rw {

// HTTP(S) and file:// requests on libcurl, driven by the frame loop; await them with
// `co_await Wait(request)`. TLS certificates and host names are always verified.
class Http {
 public:
  static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
  static std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                           HttpOptions options = {});
  // "file:///abs/path" with the characters a URL cannot hold percent-encoded.
  static std::string FileUrl(const std::filesystem::path& file);
};

}  // namespace rw
