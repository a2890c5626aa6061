#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

struct HttpOptions {
  std::vector<std::pair<std::string, std::string>> headers;
  // The whole request, connection included; 0 waits without limit.
  float timeoutSeconds = 10;
  // A reply body larger than this aborts the request with an error.
  size_t maxBytes = 4 * 1024 * 1024;
  // Which addresses a redirect may lead to (the absolute target URL); empty allows any
  // http or https address. A redirect from https to plain http is never followed.
  std::function<bool(std::string_view url)> redirectAllowed;
  // Redirects followed before the request fails.
  int maxRedirects = 5;
};

// Whether a reply from `from` redirecting to `to` is followed under `options`.
bool RedirectAllowed(std::string_view from, std::string_view to, const HttpOptions& options);

}  // namespace rw
