/*
 * Runs HTTP requests end to end against a LocalServer on the loopback interface. Http::Get and
 * Http::Post return a request that is not done yet; it completes only while the world's frames
 * run, so a test steps the world, usually through RunUntilDone, and then reads status, body and
 * error. The fixture gives each test its own server and world. The redirect rule is also checked
 * directly as a plain function, and the last test builds its own world to cover a request made
 * before the first frame.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "LocalServer.h"
#include "SelfSignedCert.h"
#include "platform/net/Http.h"
#include "platform/net/HttpService.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace rw;

namespace {

// A port that was just free: nothing listens there, so connecting is refused.
int FreePort() {
  // The zeroed address asks for port 0, which lets the system choose a free one; getsockname then
  // reads the choice back in network byte order. The socket never listens.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

class HttpTest : public test::TestWorld {
 protected:
  // Runs frames (with a little real time between them, as a device would) until the
  // request is done; returns the number of frames it took, or -1.
  int RunUntilDone(const std::shared_ptr<HttpRequest>& r, double wallSeconds = 10) {
    // The limit is real time, not frames, because replies arrive over real sockets at a pace the
    // world's clock does not control.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    for (int frames = 0; std::chrono::steady_clock::now() < until; ++frames) {
      // Tested before stepping, so 0 means the request was already done on entry. Callers that
      // assert more than 0 therefore also check that completion took at least one frame.
      if (r->isDone()) return frames;
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r->isDone() ? 0 : -1;
  }
  // A new fixture is made for each test, so the request count and the last method seen belong to
  // that test alone.
  LocalServer server_;
};

TEST_F(HttpTest, GetAndPostCarryHeadersAndBodies) {
  auto get = Http::Get(server_.url("/hello"), {.headers = {{"X-Token", "abc 123"}}});
  EXPECT_FALSE(get->isDone());
  ASSERT_GT(RunUntilDone(get), 0);
  EXPECT_TRUE(get->ok()) << get->error;
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, "hello");
  EXPECT_EQ(get->method, "GET");
  // Reply headers are looked up by lower-case name. Should one be absent, the lookup yields an
  // empty string and the comparison fails.
  EXPECT_EQ(get->responseHeaders["x-echo-token"], "abc 123");
  EXPECT_EQ(get->responseHeaders["content-type"], "text/plain");
  EXPECT_EQ(get->responseHeaders["set-cookie"], "a=1, b=2");
  EXPECT_EQ(get->progress(), 1.0f);

  std::string body = R"({"appid":"x","data":"U99XP0VH+yQKYtZR1GP+tg=="})";
  // The zero bytes would cut the body short wherever it was handled as a C string, and the tail
  // shows that the last bytes arrived too. At a little over 2 MiB the echo stays below the default
  // reply cap of 4194304 bytes.
  body.append(2 * 1024 * 1024, '\0').append("end");  // large and binary
  auto post = Http::Post(server_.url("/echo"), body, {.headers = {{"Content-Type", "application/json"}}});
  ASSERT_GT(RunUntilDone(post), 0);
  EXPECT_TRUE(post->ok()) << post->error;
  EXPECT_EQ(post->body, body);
  EXPECT_EQ(server_.lastMethod(), "POST");
  EXPECT_EQ(server_.lastContentType(), "application/json");
}

TEST_F(HttpTest, FailuresCarryAClearError) {
  const std::string closedUrl = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
  // The error is matched as a part of the message, the status and body exactly. Status 0 stands
  // for no HTTP reply at all. The text "onnect" fits a message with either a capital or a small
  // first letter.
  struct Case {
    std::string url;
    long status;
    std::string error, body;
  } cases[] = {
      {server_.url("/missing"), 404, "HTTP 404 Not Found", "nope"},
      {server_.url("/boom"), 500, "HTTP 500 Internal Server Error", ""},
      {closedUrl, 0, "onnect", ""},
      {"gopher://127.0.0.1/", 0, "not supported", ""},
      {"not a url", 0, "", ""},
      // A server may not send the client to read local files.
      {server_.url("/to-file"), 302, "", ""},
  };
  for (auto& c : cases) {
    auto r = Http::Get(c.url);
    // Zero frames are accepted here, unlike in most tests, so a URL turned down at once may
    // already be done.
    ASSERT_GE(RunUntilDone(r), 0) << c.url;
    EXPECT_FALSE(r->ok()) << c.url;
    EXPECT_EQ(r->status, c.status) << c.url;
    EXPECT_NE(r->error.find(c.error), std::string::npos) << c.url << ": " << r->error;
    EXPECT_FALSE(r->error.empty()) << c.url;
    EXPECT_EQ(r->body, c.body) << c.url;
  }
}

TEST_F(HttpTest, RedirectsWithinHttpAreFollowed) {
  auto r = Http::Get(server_.url("/to-hello"));
  ASSERT_GT(RunUntilDone(r), 0);
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "hello");
  EXPECT_EQ(r->responseHeaders.count("location"), 0u) << "only the final reply's headers";
}

// A redirect goes on only where the request's own rules would let it start: nothing it
// carries (here an access key in the query) reaches an address they refuse.
TEST_F(HttpTest, RedirectsAreFollowedOnlyToAddressesTheRequestAllows) {
  // It listens on another loopback address, so its URLs fail the rule below, and its own request
  // count shows whether anything reached it.
  LocalServer outsider("", "", "127.0.0.2");
  // The target is encoded so that its own "?" and "&" stay inside the "to" parameter instead of
  // being read as parameters of /redirect.
  auto redirectTo = [&](const std::string& target, int status = 302) {
    return server_.url("/redirect?status=" + std::to_string(status) +
                       "&to=" + httplib::detail::encode_query_param(target));
  };
  const std::string home = server_.url("/");
  // The prefix ends in a slash after the port, so a port that merely begins with the same digits
  // does not match: ":80/" is no prefix of ":8080/". The lambda holds home by reference, so home
  // must outlive the requests that use the rule.
  HttpOptions onlyHome{.redirectAllowed = [&](std::string_view url) { return url.starts_with(home); }};

  auto refused = Http::Get(redirectTo(outsider.url("/hello?ak=secret")), onlyHome);
  ASSERT_GT(RunUntilDone(refused), 0);
  EXPECT_FALSE(refused->ok());
  // The refused redirect's own status is kept, so the caller can see what the server answered.
  EXPECT_EQ(refused->status, 302);
  EXPECT_NE(refused->error.find("redirect refused"), std::string::npos) << refused->error;
  EXPECT_EQ(refused->error.find("secret"), std::string::npos) << "the target may carry a key";
  EXPECT_EQ(outsider.requestCount(), 0);

  auto followed = Http::Get(redirectTo(server_.url("/hello")), onlyHome);
  ASSERT_GT(RunUntilDone(followed), 0);
  EXPECT_TRUE(followed->ok()) << followed->error;
  EXPECT_EQ(followed->body, "hello");

  // 307 keeps the method and the body; 303 goes on as a GET.
  auto kept = Http::Post(redirectTo(server_.url("/echo"), 307), "payload", onlyHome);
  ASSERT_GT(RunUntilDone(kept), 0);
  EXPECT_EQ(kept->body, "payload") << kept->error;
  auto asGet = Http::Post(redirectTo(server_.url("/hello"), 303), "payload", onlyHome);
  ASSERT_GT(RunUntilDone(asGet), 0);
  EXPECT_EQ(asGet->body, "hello") << asGet->error;

  // This takes two hops, /redirect to /to-hello and /to-hello to /hello. Both stay on the home
  // server, so the limit of 1 is what stops the second, not the rule.
  auto loop = Http::Get(redirectTo(server_.url("/to-hello")), {.redirectAllowed = onlyHome.redirectAllowed,
                                                                .maxRedirects = 1});
  ASSERT_GT(RunUntilDone(loop), 0);
  EXPECT_NE(loop->error.find("more than 1 redirects"), std::string::npos) << loop->error;
}

TEST(HttpRedirectRuleTest, NeverLeavesTlsOrTheWebAndAsksTheRequestsRule) {
  const HttpOptions any;
  const HttpOptions tlsOnly{.redirectAllowed = [](std::string_view url) { return url.starts_with("https://"); }};
  // With no rule set, going from https to http is refused, whatever the case of the scheme, as is
  // any target here outside http and https. The request's own rule can only narrow this further:
  // http to http passes without one and fails under tlsOnly.
  struct Case {
    const char *from, *to;
    const HttpOptions& options;
    bool allowed;
  } cases[] = {
      {"https://a.example/x", "http://a.example/x", any, false},
      {"HTTPS://a.example/x", "HTTP://127.0.0.1/x", any, false},
      {"https://a.example/x", "https://b.example/x", any, true},
      {"http://127.0.0.1/x", "https://a.example/x", any, true},
      {"http://127.0.0.1/x", "http://a.example/x", any, true},
      {"http://127.0.0.1/x", "http://a.example/x", tlsOnly, false},
      {"http://127.0.0.1/x", "file:///etc/passwd", any, false},
      {"http://127.0.0.1/x", "ftp://a.example/", any, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RedirectAllowed(c.from, c.to, c.options), c.allowed) << c.from << " -> " << c.to;
}

TEST_F(HttpTest, AReplyThatNeverComesTimesOutWhileFramesGoOn) {
  // Each waiting frame sleeps at least 1 ms, so 0.3 s leaves room for up to about 300 frames; the
  // bound of 10 below is loose enough for a slow machine.
  auto r = Http::Get(server_.url("/hold"), {.timeoutSeconds = 0.3f});
  const int before = Time::frameCount();
  const int frames = RunUntilDone(r);
  ASSERT_GT(frames, 10) << "the frame loop kept running while the request waited";
  EXPECT_EQ(Time::frameCount() - before, frames);
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->status, 0);
  EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

TEST_F(HttpTest, AnOutstandingRequestDoesNotHoldTheFrameLoop) {
  auto r = Http::Get(server_.url("/hold"));
  // The server holds this reply until Release is called, so the request is sure to be outstanding
  // after the 50 frames.
  Step(50);
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(world().Get<HttpService>().activeCount(), 1);
  server_.Release();
  ASSERT_GT(RunUntilDone(r), 0);
  EXPECT_EQ(r->body, "late");
  EXPECT_EQ(world().Get<HttpService>().activeCount(), 0);

  // A request still running when the game ends is dropped, not waited for.
  auto last = Http::Get(server_.url("/never"));
  Step(2);
  // Ending the world drops the request, but the shared pointer keeps the object readable. It never
  // becomes done, so the error text is what tells that it was abandoned.
  world_.reset();
  EXPECT_FALSE(last->isDone());
  EXPECT_FALSE(last->ok());
  EXPECT_FALSE(last->error.empty());
}

TEST_F(HttpTest, RepliesPastTheCapAreAborted) {
  // Both replies are 5 MiB, or 5242880 bytes: over the default cap of 4194304 and under the
  // 6291456 set for the second request. A chunked reply announces no total length, so the cap has
  // to count bytes as they arrive.
  for (const char* path : {"/huge", "/huge-chunked"}) {
    auto r = Http::Get(server_.url(path));
    ASSERT_GT(RunUntilDone(r), 0) << path;
    EXPECT_FALSE(r->ok()) << path;
    EXPECT_EQ(r->error, "reply larger than 4194304 bytes") << path;
    // What had arrived before the abort is not handed over as if it were a reply.
    EXPECT_TRUE(r->body.empty()) << path;

    auto big = Http::Get(server_.url(path), {.maxBytes = 6 * 1024 * 1024});
    ASSERT_GT(RunUntilDone(big), 0) << path;
    EXPECT_TRUE(big->ok()) << path << ": " << big->error;
    EXPECT_EQ(big->body.size(), 5u * 1024 * 1024) << path;
  }
}

TEST_F(HttpTest, HeadersWithLineBreaksAreRefusedUnsent) {
  // The line break would end this header and start a second one of the value's choosing.
  auto r = Http::Get(server_.url("/hello"), {.headers = {{"X-Token", "a\r\nX-Admin: 1"}}});
  EXPECT_FALSE(r->isDone());
  // The refusal is reported by the first frame, not inside Get, so a caller still has time to
  // attach its completion handler.
  ASSERT_EQ(RunUntilDone(r), 1);
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error.find("X-Token"), std::string::npos) << r->error;
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(HttpTest, FileUrlsReadPackagedFiles) {
  // The space and the non-ASCII name make FileUrl escape the path and the reader undo it.
  const fs::path dir = dataDir() / "Config dir" / "表";
  fs::create_directories(dir);
  // The length is given because the literal contains zero bytes: 1 + 5 + 1 + 3 = 10. Without it
  // the string would end after 7. The characters added behind it have a meaning in URLs but must
  // come through unchanged as content.
  const std::string bytes = std::string("\x05label\x02\0\0\0", 10) + "#%?";
  std::ofstream(dir / "Basic Config.bytes", std::ios::binary) << bytes;

  const std::string url = Http::FileUrl(dir / "Basic Config.bytes");
  EXPECT_EQ(url.rfind("file:///", 0), 0u);
  EXPECT_EQ(url.find(' '), std::string::npos);
  auto hit = Http::Get(url);
  ASSERT_GT(RunUntilDone(hit), 0);
  EXPECT_TRUE(hit->ok()) << hit->error;
  EXPECT_EQ(hit->body, bytes);

  // A file that does not exist still completes the request, with an error and no body.
  auto miss = Http::Get(Http::FileUrl(dir / "Language.bytes"));
  ASSERT_GT(RunUntilDone(miss), 0);
  EXPECT_FALSE(miss->ok());
  EXPECT_FALSE(miss->error.empty());
  EXPECT_TRUE(miss->body.empty());
}

TEST_F(HttpTest, TlsCertificatesAreVerified) {
  // No authority vouches for a self-signed certificate, so the connection fails before any HTTP
  // reply, which leaves status 0 and an empty body.
  WriteSelfSignedCert(dataDir() / "cert.pem", dataDir() / "key.pem");
  LocalServer tls((dataDir() / "cert.pem").string(), (dataDir() / "key.pem").string());
  auto r = Http::Get(tls.url("/hello"));
  ASSERT_GT(RunUntilDone(r), 0);
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->status, 0);
  EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
  EXPECT_TRUE(r->body.empty());
}

// Notes the frame in which the completion callback ran and the one in which the coroutine went on,
// so that the two can be compared; -1 means not yet.
class Fetcher : public Behaviour {
 public:
  std::string body;
  int completedFrame = -1, resumedFrame = -1;
  // The URL is taken by value so that the coroutine keeps its own copy, which stays valid across
  // the suspension.
  Routine Fetch(std::string url) {
    auto req = Http::Get(url);
    // Set after Get has returned, which is early enough because completion waits for a frame. It
    // captures this, so the component has to live until the request is done.
    req->completed = [this](AsyncOperation&) { completedFrame = Time::frameCount(); };
    auto done = co_await Wait(req);
    resumedFrame = Time::frameCount();
    body = done->body;
  }
};

TEST_F(HttpTest, ARoutineResumesInTheFrameItsRequestCompletes) {
  auto* f = world().CreateGameObject("fetcher")->AddComponent<Fetcher>();
  f->StartCoroutine(f->Fetch(server_.url("/hello")));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (f->resumedFrame < 0 && std::chrono::steady_clock::now() < until) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(f->body, "hello");
  EXPECT_GT(f->completedFrame, 0);
  // Equal numbers mean that waiting costs no extra frame: the routine sees the reply in the same
  // frame as the callback.
  EXPECT_EQ(f->resumedFrame, f->completedFrame);
}

// A game's first request comes in its first frame, while the HTTP client's library may
// still be opening (run alone, this test is the process's first use of it): it is
// counted as active, and sent and answered once the library is there.
TEST(HttpAtStart, ARequestAskedInTheFirstFrameIsAnswered) {
  // Declared before the world so that it is destroyed after it, and the world never outlives the
  // server its request talks to.
  LocalServer server;
  World world;
  auto r = Http::Get(server.url("/hello"));
  EXPECT_EQ(world.Get<HttpService>().activeCount(), 1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->isDone() && std::chrono::steady_clock::now() < until) {
    // Each frame advances game time by 0.02 s, while the 10 s limit and the sleep run in real
    // time, which is what the library and the socket need.
    world.Frame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->body, "hello");
  EXPECT_EQ(world.Get<HttpService>().activeCount(), 0);
}

}  // namespace
