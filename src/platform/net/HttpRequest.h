#pragma once
#include <map>
#include <string>

#include "platform/routines/Routine.h"

namespace rw {

// One HTTP or file:// request; done in the async pass of the frame its reply ends.
class HttpRequest : public AsyncOperation {
 public:
  std::string url;
  std::string method;
  // The HTTP status code; 0 when no reply came (and for file:// URLs).
  long status = 0;
  std::string body;
  // Why the request failed, empty on success. Replies with status 400 and above fail
  // too ("HTTP 404 Not Found"); their body is kept.
  std::string error;
  // Header names in lower case; repeated headers are joined with ", ".
  std::map<std::string, std::string> responseHeaders;

  bool ok() const { return isDone() && error.empty(); }
};

}  // namespace rw
