// Net: HTTP(S) and file:// requests on a libcurl multi handle, polled in the frame's
// async pass and awaitable from routines; replies, status, headers and errors on the
// request object.
// Depends on: core, routines (requests are asynchronous operations), libcurl.
// Does not: block a frame, retry, cache, keep cookies, or follow a redirect to a file.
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
  /// Never fails at once: a bad URL or a header holding a line break ends the request
  /// with `error` set in a later frame's async pass. At most 5 redirects (http/https only).
  static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
  static std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                           HttpOptions options = {});
  // "file:///abs/path" with the characters a URL cannot hold percent-encoded.
  static std::string FileUrl(const std::filesystem::path& file);
};

}  // namespace rw
