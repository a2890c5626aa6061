#pragma once
#include <string>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

// Requests to outside services (ads configuration, IP location): the whole request must
// end within `timeoutSeconds`, the platform's reply cap holds, and redirects follow the
// settings' address rules.
struct OutsideRequest {
  static inline float timeoutSeconds = 10;

  static rw::HttpOptions Options();
  // Why the request failed, with the server's name taken out: service addresses are
  // settings that stay out of the log.
  static std::string FailureText(const rw::HttpRequest& request);
};
