#pragma once
#include <string_view>

#include "platform/device/NetworkReachability.h"

namespace rw {

// Whether this machine could reach the internet: an interface other than loopback is up
// with an address, and (where the kernel tables can be read) a default route leaves
// through one. Cheap enough to ask every time; it sends nothing.
class NetworkProbe {
 public:
  static NetworkReachability Reachability();

  // Over the text of /proc/net/route and /proc/net/ipv6_route.
  static bool HasDefaultRoute4(std::string_view routeTable);
  static bool HasDefaultRoute6(std::string_view routeTable);
};

}  // namespace rw
