#pragma once
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A real HTTP(S) server on 127.0.0.1 for the client tests, on its own thread.
// "/hold" answers only once Release() is called, "/never" only when the server stops,
// "/redirect?to=URL&status=N" redirects to URL with status N (302 when absent).
class LocalServer {
 public:
  // With cert and key files it speaks HTTPS. `host` is a loopback address to listen on.
  explicit LocalServer(const std::string& certFile = "", const std::string& keyFile = "",
                       const std::string& host = "127.0.0.1");
  ~LocalServer();

  std::string url(const std::string& path) const;
  void Release();
  int requestCount();
  // Of the last request the server saw.
  std::string lastMethod();
  std::string lastContentType();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string host_;
  int port_ = 0;
  bool tls_ = false;
  std::mutex mutex_;
  int requests_ = 0;
  std::string lastMethod_, lastContentType_;
  std::condition_variable released_;
  bool release_ = false, stopping_ = false;
};
