/*
 * Serves a fixed set of routes from a background thread, each putting the HTTP client in one
 * situation: echoed data, error statuses, withheld replies, oversized bodies or redirects. The
 * constructor registers the routes, binds a port, starts the thread and returns once the server
 * runs, so URLs are usable at once. Handlers run on other threads than the test, so one mutex
 * guards the counters and flags they share. Withheld replies wait on a condition variable that
 * Release and the destructor signal.
 */
#include "LocalServer.h"

#include <chrono>

LocalServer::LocalServer(const std::string& certFile, const std::string& keyFile, const std::string& host)
    : host_(host) {
  // The certificate path alone decides between HTTPS and HTTP; the key path is used only with
  // HTTPS.
  tls_ = !certFile.empty();
  if (tls_)
    server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
  else
    server_ = std::make_unique<httplib::Server>();
  httplib::Server& s = *server_;
  // Runs before the handler, so it is recorded before the client sees a reply.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(mutex_);
    ++requests_;
    lastMethod_ = req.method;
    lastContentType_ = req.get_header_value("Content-Type");
    // Lets normal routing go on. Requests for paths without a route have been counted by then too.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Echo-Token", req.get_header_value("X-Token"));
    // set_header adds a line and does not replace one, so the client receives two Set-Cookie
    // lines.
    res.set_header("Set-Cookie", "a=1");
    res.set_header("Set-Cookie", "b=2");
    res.set_content("hello", "text/plain");
  });
  s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body, "application/octet-stream");
  });
  s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("nope", "text/plain");
  });
  s.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("", "text/plain");
  });
  s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex, so other requests can still be recorded meanwhile. The
    // predicate covers spurious wake-ups and lets a request that comes after Release answer at
    // once.
    released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
    res.set_content("late", "text/plain");
  });
  s.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // Release wakes this handler too, but it tests `stopping_` and goes back to waiting.
    released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
    res.set_content("too late", "text/plain");
  });
  s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5 * 1024 * 1024, 'h'), "application/octet-stream");
  });
  // The same size without a Content-Length: only counting the bytes can stop it.
  s.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                                       // `sent` belongs to this one response and persists between
                                       // calls. 80 chunks of 64 KiB make 5 MiB exactly, and the
                                       // 81st call ends the reply.
                                       if (sent >= 5 * 1024 * 1024) {
                                         sink.done();
                                         return true;
                                       }
                                       std::string chunk(64 * 1024, 'c');
                                       sent += chunk.size();
                                       return sink.write(chunk.data(), chunk.size());
                                     });
  });
  s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
  auto redirect = [](const httplib::Request& req, httplib::Response& res) {
    const std::string status = req.get_param_value("status");
    // The status must be a number when given, since std::stoi throws on other text.
    res.set_redirect(req.get_param_value("to"), status.empty() ? 302 : std::stoi(status));
  };
  s.Get("/redirect", redirect);
  s.Post("/redirect", redirect);

  // Binding first makes the port known before the thread starts; the loop below then holds the
  // constructor until the server runs.
  port_ = s.bind_to_any_port(host_);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  {
    std::lock_guard lock(mutex_);
    // Held handlers must be let go before the join, which would otherwise wait for them to run
    // into their 20 second limit.
    release_ = stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  thread_.join();
}

std::string LocalServer::url(const std::string& path) const {
  return (tls_ ? "https://" : "http://") + host_ + ":" + std::to_string(port_) + path;
}

void LocalServer::Release() {
  {
    std::lock_guard lock(mutex_);
    // Never set back, so later "/hold" requests are answered without waiting.
    release_ = true;
  }
  released_.notify_all();
}

std::string LocalServer::lastMethod() {
  std::lock_guard lock(mutex_);
  return lastMethod_;
}

std::string LocalServer::lastContentType() {
  std::lock_guard lock(mutex_);
  return lastContentType_;
}

int LocalServer::requestCount() {
  std::lock_guard lock(mutex_);
  return requests_;
}
