/*
 * Decides reachability from local kernel data in two steps: some interface must be up with a
 * usable address, and then a default route must exist in the IPv4 or IPv6 table. The two route
 * parsers work on text alone, so they can be called without the real tables. Nothing is cached,
 * and a change shows on the next call.
 */
#include "platform/device/NetworkProbe.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace rw {

namespace {

// Bits of a route's flags field. Flags "0003" pass both tests, while "0201" is up but rejects
// traffic and does not count.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// Keeps a file that cannot be opened apart from an empty one: the first says nothing about routes,
// the second says there are none.
std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Interfaces may be listed without an address or with one of another family, such as a packet
// socket's. An IPv6 link-local address is given without any router, so it is no sign of a way out.
bool UsableAddress(const sockaddr* a) {
  if (!a) return false;
  if (a->sa_family == AF_INET) return true;
  if (a->sa_family != AF_INET6) return false;
  const auto* a6 = reinterpret_cast<const sockaddr_in6*>(a);
  return !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
}

bool InterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  // An interface appears once for each of its addresses. The loop stops at the first match, and
  // the list is freed on either outcome.
  for (ifaddrs* i = list; i && !up; i = i->ifa_next)
    up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK) &&
         UsableAddress(i->ifa_addr);
  freeifaddrs(list);
  return up;
}

}  // namespace

// Iface Destination Gateway Flags RefCnt Use Metric Mask ... (hexadecimal fields)
bool NetworkProbe::HasDefaultRoute4(std::string_view routeTable) {
  std::istringstream in{std::string(routeTable)};
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string iface, dest, gateway, flags;
    if (!(f >> iface >> dest >> gateway >> flags)) continue;
    const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
    if (iface != "lo" && dest == "00000000" && (bits & kRouteUp) && !(bits & kRouteReject)) return true;
  }
  return false;
}

// dest prefixlen src srcprefixlen nexthop metric refcnt use flags iface (no header)
bool NetworkProbe::HasDefaultRoute6(std::string_view routeTable) {
  std::istringstream in{std::string(routeTable)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string dest, prefix, src, srcPrefix, next, metric, refs, use, flags, iface;
    if (!(f >> dest >> prefix >> src >> srcPrefix >> next >> metric >> refs >> use >> flags >> iface))
      continue;
    const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
    // Both tests are needed for a default route: zeros with a longer prefix name a narrower
    // network.
    if (iface != "lo" && prefix == "00" && dest == std::string(32, '0') && (bits & kRouteUp) &&
        !(bits & kRouteReject))
      return true;
  }
  return false;
}

// If only one table can be read, the answer rests on that one alone.
NetworkReachability NetworkProbe::Reachability() {
  if (!InterfaceUp()) return NetworkReachability::NotReachable;
  auto v4 = ReadFile("/proc/net/route");
  auto v6 = ReadFile("/proc/net/ipv6_route");
  // Without the kernel's tables an interface that is up is the best we know.
  if (v4 || v6) {
    const bool route = (v4 && HasDefaultRoute4(*v4)) || (v6 && HasDefaultRoute6(*v6));
    if (!route) return NetworkReachability::NotReachable;
  }
  // A desktop has no carrier network: every way out is a local network.
  return NetworkReachability::ViaLocalAreaNetwork;
}

}  // namespace rw
