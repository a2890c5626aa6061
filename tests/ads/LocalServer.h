#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on this device (127.0.0.1 unless `host` says another loopback address)
// for one test: set handlers on `server`, Start, and every
// request is recorded.
class LocalServer {
 public:
  struct Request {
    std::string method, path, body, contentType, query;
  };
  ~LocalServer() { Stop(); }

  int Start() {
    server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex_);
      std::string query;
      for (auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
      requests_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"), query});
    });
    server.set_keep_alive_max_count(1);  // no idle connection holds Stop up
    port = server.bind_to_any_port(host);
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    return port;
  }
  void Stop() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url() const { return "http://" + host + ":" + std::to_string(port); }
  std::vector<Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  httplib::Server server;
  std::string host = "127.0.0.1";  // any loopback address, set before Start
  int port = 0;

 private:
  std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (bound, read back and closed again).
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}
