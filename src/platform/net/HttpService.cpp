/*
 * Turns a request into a libcurl easy handle on one shared multi handle and moves the running
 * transfers forward once per async pass. Start parks a request until the library is open, refuses
 * it, or configures a transfer; Poll then pumps the transfers, and curl calls back into OnHeader
 * and OnBody to fill the request. A finished reply goes through FollowRedirect, which may send the
 * same handle out again, or else through Finish, which sets the status and error. Requests
 * complete only at the end of Poll, so Start never runs a completion callback itself.
 */
#include "platform/net/HttpService.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/net/CurlLibrary.h"
#include "platform/time/Time.h"

namespace rw {

// curl holds raw pointers into this object (callback data, error buffer, post body, header list),
// so it lives behind a unique_ptr and must neither move nor die while its handle is in use.
struct HttpTransfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  size_t maxBytes = 0;
  HttpOptions options;  // kept for the redirects
  int redirects = 0;
  std::string refusedRedirect;  // the target of a redirect not followed
  bool tooBig = false;
  std::string reason;  // the status line's reason phrase
  char errorText[CURL_ERROR_SIZE] = {};

  // After Finish, easy is already null and just the header list is left to free. At shutdown the
  // handle goes first, because it still refers to that list.
  ~HttpTransfer() {
    const CurlLibrary& curl = *CurlLibrary::Get();  // a transfer exists only where it opened
    if (easy) curl.easy_cleanup(easy);
    curl.slist_free_all(headers);
  }
};

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// Counts bytes as they arrive, which covers replies that announce no length. A body of exactly
// maxBytes passes; one byte more sets tooBig, by which Finish tells this abort from other write
// errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  std::string& body = t.request->body;
  if (body.size() + n > t.maxBytes) {
    t.tooBig = true;
    return 0;  // aborts the transfer
  }
  body.append(data, n);
  return n;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new status line (after a redirect or a 100 Continue): the headers so far were
    // not the final reply's.
    t.request->responseHeaders.clear();
    // From "HTTP/1.1 404 Not Found" the spaces at 8 and 12 give the reason "Not Found"; a line
    // without a second space, such as "HTTP/2 200", gives an empty one.
    const size_t code = line.find(' ');
    const size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    t.reason = reason == std::string_view::npos ? std::string() : Trim(line.substr(reason + 1));
    return n;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string name = Trim(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string value = Trim(line.substr(colon + 1));
  auto [it, fresh] = t.request->responseHeaders.try_emplace(name, value);
  if (!fresh) it->second += ", " + value;
  return n;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

HttpService::HttpService() {
  CurlLibrary::Preload();  // the first request waits for it, not the world's start
  hook_ = World::Current().AddHook(FramePhase::Async, [this] { Poll(); });
}

HttpService::~HttpService() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
  // Requests still running, or waiting for the library, end unanswered; nobody is left
  // to await them.
  for (Waiting& w : waiting_) w.request->error = "aborted: the game is shutting down";
  // Handles leave the multi handle before they are cleaned up, and the multi handle goes last, the
  // order libcurl asks for. A transfer in the list implies that curl_ is set.
  for (auto& t : transfers_) {
    curl_->multi_remove_handle(Multi(multi_), t->easy);
    t->request->error = "aborted: the game is shutting down";
  }
  transfers_.clear();
  if (multi_) curl_->multi_cleanup(Multi(multi_));
}

void HttpService::Start(std::shared_ptr<HttpRequest> request, std::string body,
                        const HttpOptions& options) {
  for (auto& [name, value] : options.headers) {
    // A line break would smuggle further headers into the request.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
      request->error = "invalid request header \"" + Trim(name.substr(0, name.find_first_of("\r\n"))) + "\"";
      refused_.push_back(std::move(request));
      return;
    }
  }
  // In stepped time a request is not parked: it falls through to Get() below, which waits for the
  // library.
  if (!multi_ && !CurlLibrary::Ready() && !Time::stepped()) {
    // Sent once the library has opened (the constructor started it): the frame that asks
    // does not wait for it.
    waiting_.push_back({std::move(request), std::move(body), options});
    return;
  }
  if (!multi_) {
    curl_ = CurlLibrary::Get();
    if (!curl_) {
      request->error = "no HTTP client: the curl library cannot be opened";
      refused_.push_back(std::move(request));
      return;
    }
    multi_ = curl_->multi_init();
  }
  auto t = std::make_unique<HttpTransfer>();
  t->request = std::move(request);
  t->maxBytes = options.maxBytes;
  t->options = options;
  t->postBody = std::move(body);
  t->easy = curl_->easy_init();
  CURL* e = t->easy;
  HttpRequest& r = *t->request;

  curl_->easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(e, CURLOPT_USERAGENT, "runway/" RW_APP_VERSION);
  curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Redirects are followed here, one hop at a time, so each target passes the request's
  // address rules (FollowRedirect).
  curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options.timeoutSeconds > 0)
    curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
  // Stops a reply whose announced length is already too large; OnBody catches the others.
  curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_->easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_->easy_setopt(e, CURLOPT_HEADERDATA, t.get());

  if (r.method == "POST") {
    curl_->easy_setopt(e, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, unlike the URL, so the bytes must stay in the
    // transfer. The explicit size below lets the body contain zero bytes.
    curl_->easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
    // No "Expect: 100-continue" round trip for larger bodies.
    t->headers = curl_->slist_append(t->headers, "Expect:");
  }
  for (auto& [name, value] : options.headers)
    t->headers = curl_->slist_append(t->headers, (name + ": " + value).c_str());
  curl_->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  curl_->multi_add_handle(Multi(multi_), e);
  transfers_.push_back(std::move(t));
}

void HttpService::Poll() {
  // Runs before refused_ is taken, so a parked request that Start refuses still completes in this
  // pass.
  if (!waiting_.empty() && CurlLibrary::Ready())
    for (Waiting& w : std::exchange(waiting_, {})) Start(std::move(w.request), std::move(w.body), w.options);
  std::vector<std::shared_ptr<HttpRequest>> done = std::move(refused_);
  refused_.clear();
  if (!transfers_.empty()) {
    int running = 0;
    curl_->multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_->multi_info_read(Multi(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpTransfer* t = nullptr;
      curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // A followed redirect stays in transfers_ with its handle running again. msg must not be
      // read after that, since taking a handle off the multi handle invalidates it.
      if (msg->data.result == CURLE_OK && FollowRedirect(*t)) continue;
      Finish(*t, msg->data.result);
      done.push_back(t->request);
    }
    // Finish nulls easy to mark a transfer for removal; done shares the request, which therefore
    // outlives it.
    std::erase_if(transfers_, [](const std::unique_ptr<HttpTransfer>& t) { return !t->easy; });
    for (auto& t : transfers_) {
      curl_off_t got = 0, total = -1;
      curl_->easy_getinfo(t->easy, CURLINFO_SIZE_DOWNLOAD_T, &got);
      curl_->easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
      if (total > 0) t->request->SetProgress(static_cast<float>(got) / static_cast<float>(total));
    }
  }
  // Completion runs last: a callback may start the next request.
  for (auto& r : done) r->Complete();
}

bool HttpService::FollowRedirect(HttpTransfer& t) {
  long status = 0;
  char* target = nullptr;
  char* from = nullptr;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  curl_->easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
  curl_->easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &from);
  if (status < 300 || status > 399 || !target || !from) return false;
  // With maxRedirects at 5, five hops are followed and a sixth target is refused. The target is
  // remembered so that Finish can turn the otherwise successful 3xx reply into an error.
  if (t.redirects >= t.options.maxRedirects || !RedirectAllowed(from, target, t.options)) {
    t.refusedRedirect = target;
    return false;
  }
  ++t.redirects;
  const std::string next = target;  // owned by the handle until its next transfer
  // A finished handle is still attached to the multi handle and must come off before it can be
  // added for the next hop. Clearing the body also keeps the redirect's own page from counting
  // towards maxBytes.
  curl_->multi_remove_handle(Multi(multi_), t.easy);
  t.request->body.clear();
  t.request->responseHeaders.clear();
  curl_->easy_setopt(t.easy, CURLOPT_URL, next.c_str());
  // As browsers do: 303 always, and 301 or 302 after a POST, go on as a GET without the body.
  if (status == 303 || ((status == 301 || status == 302) && t.request->method == "POST"))
    curl_->easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
  curl_->multi_add_handle(Multi(multi_), t.easy);
  return true;
}

// The size check comes first because an abort from OnBody arrives here as a plain write error. A
// refused redirect is considered last, once curl reports success and the status is below 400.
void HttpService::Finish(HttpTransfer& t, int result) {
  HttpRequest& r = *t.request;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  const auto code = static_cast<CURLcode>(result);
  if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED)
    r.error = "reply larger than " + std::to_string(t.maxBytes) + " bytes";
  else if (code != CURLE_OK)
    r.error = t.errorText[0] ? t.errorText : curl_->easy_strerror(code);
  else if (r.status >= 400)
    r.error = "HTTP " + std::to_string(r.status) + (t.reason.empty() ? "" : " " + t.reason);
  else if (!t.refusedRedirect.empty())
    r.error = t.redirects >= t.options.maxRedirects
                  ? "more than " + std::to_string(t.options.maxRedirects) + " redirects"
                  : "redirect refused: the target address is not allowed for this request";
  // A 404 arrives with CURLE_OK, so its body is kept.
  if (code != CURLE_OK) r.body.clear();  // a partial reply is no reply
  curl_->multi_remove_handle(Multi(multi_), t.easy);
  curl_->easy_cleanup(t.easy);
  t.easy = nullptr;
}

}  // namespace rw
