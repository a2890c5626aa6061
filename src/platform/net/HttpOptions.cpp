#include "platform/net/HttpOptions.h"

#include <cctype>

namespace rw {

namespace {
bool HasScheme(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}
}  // namespace

bool RedirectAllowed(std::string_view from, std::string_view to, const HttpOptions& options) {
  const bool toHttps = HasScheme(to, "https://");
  if (!toHttps && !HasScheme(to, "http://")) return false;
  // Leaving TLS would send what the request carries in the clear.
  if (HasScheme(from, "https://") && !toHttps) return false;
  return !options.redirectAllowed || options.redirectAllowed(to);
}

}  // namespace rw
