#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rw {

struct HttpOptions {
  std::vector<std::pair<std::string, std::string>> headers;
  // The whole request, connection included; 0 waits without limit.
  float timeoutSeconds = 10;
  // A reply body larger than this aborts the request with an error.
  size_t maxBytes = 4 * 1024 * 1024;
};

}  // namespace rw
