/*
 * Gives requests to outside services their common limits and turns a failed one into text for the
 * log.
 */
#include "analytics/OutsideRequest.h"

#include "toolkit/GameSettings.h"

rw::HttpOptions OutsideRequest::Options() {
  rw::HttpOptions options;
  options.timeoutSeconds = timeoutSeconds;
  // A redirect goes only where the settings would let the service itself be.
  options.redirectAllowed = GameSettings::IsServiceAddress;
  return options;
}

std::string OutsideRequest::FailureText(const rw::HttpRequest& request) {
  std::string text = request.error;
  const std::string& url = request.url;
  size_t start = url.find("://");
  if (start == std::string::npos) return text;
  start += 3;
  // From "u@name:8080/x" the authority is "u@name:8080" and the host "name". A bracketed IPv6 host
  // keeps its brackets and loses the port.
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  std::string host = authority.substr(authority.rfind('@') + 1);  // npos + 1 is 0
  host = host.starts_with('[') ? host.substr(0, host.find(']') + 1) : host.substr(0, host.find(':'));
  if (host.empty()) return text;
  // The search resumes 10 characters on, the length of "the server"; otherwise a host named
  // "server" would match its own replacement for ever.
  for (size_t at = text.find(host); at != std::string::npos; at = text.find(host, at + 10))
    text.replace(at, host.size(), "the server");
  return text;
}
