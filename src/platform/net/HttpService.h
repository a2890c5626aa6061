#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace rw {

struct HttpTransfer;
struct CurlLibrary;

// Runs the requests of one world on a libcurl multi handle, polled without blocking in
// every frame's async pass, where finished requests complete. The handle, and the curl
// library itself, are first needed by the first request.
class HttpService : public WorldService {
 public:
  HttpService();
  ~HttpService() override;

  void Start(std::shared_ptr<HttpRequest> request, std::string body, const HttpOptions& options);
  int activeCount() const { return static_cast<int>(transfers_.size() + waiting_.size()); }

 private:
  void Poll();
  // Starts the next hop of a redirect the request's rules allow; false when the reply is
  // final (no redirect, or one refused).
  bool FollowRedirect(HttpTransfer& t);
  void Finish(HttpTransfer& t, int result);

  const CurlLibrary* curl_ = nullptr;  // taken with the multi handle, at the first request
  void* multi_ = nullptr;
  int hook_ = 0;
  std::vector<std::unique_ptr<HttpTransfer>> transfers_;
  std::vector<std::shared_ptr<HttpRequest>> refused_;  // complete at the next poll
  struct Waiting {
    std::shared_ptr<HttpRequest> request;
    std::string body;
    HttpOptions options;
  };
  std::vector<Waiting> waiting_;  // asked for before the curl library had opened
};

}  // namespace rw
