// Reachability from the machine's network interfaces.

#include "platform/os/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>

#include "platform/os/Phone.h"

namespace os {
namespace {

bool StartsWithAny(const std::string& name, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// Mobile data interfaces of phone modems.
bool IsCarrierInterface(const std::string& name) {
  // Names are matched by prefix, so "rmnet" covers rmnet0 and rmnet_data1 but not v4-rmnet0, which
  // is why that form has its own entry.
  return StartsWithAny(name, {"rmnet", "ccmni", "pdp", "wwan", "ppp", "seth", "v4-rmnet"});
}

// Bridges and tunnels of virtual machines and containers, up even when the machine is offline.
bool IsVirtualInterface(const std::string& name) {
  // The hyphen in "br-" matters: br-1a2b is skipped as virtual, while a bridge named br0 is not
  // matched and can count as a local network.
  return StartsWithAny(name, {"docker", "veth", "br-", "virbr", "lxc", "lxd", "vmnet", "vboxnet", "tun", "tap",
                              "dummy"});
}

// Tells whether an address could reach beyond its own link. Null and families other than IPv4 and
// IPv6 give false, since getifaddrs also lists entries without an IP address. Loopback addresses
// pass here; the interface's loopback flag rules them out later.
bool IsRoutable(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const auto* ip4 = reinterpret_cast<const sockaddr_in*>(address);
    const std::uint32_t host = ntohl(ip4->sin_addr.s_addr);
    return host != 0 && (host >> 16) != 0xA9FE;  // 169.254/16: link-local
  }
  if (address->sa_family == AF_INET6) {
    const auto* ip6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&ip6->sin6_addr) && !IN6_IS_ADDR_UNSPECIFIED(&ip6->sin6_addr);
  }
  return false;
}

}  // namespace

std::string_view ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

NetworkReachability Network::reachability() { return Phone::Current().reachability(); }

NetworkReachability ClassifyInterfaces(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const NetworkInterface& entry : interfaces) {
    if (!entry.up || !entry.running || entry.loopback || !entry.routableAddress) continue;
    if (IsVirtualInterface(entry.name)) continue;
    if (IsCarrierInterface(entry.name)) {
      // A carrier match is only remembered, because a later entry may still be a local network,
      // which wins. So rmnet0 followed by wlan0 gives the local network, and rmnet0 followed by
      // docker0 gives carrier data.
      carrier = true;
      continue;
    }
    // A usable interface with a name on neither list is taken for a local network, so an
    // unfamiliar name ends up here.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> ReadNetworkInterfaces() {
  std::vector<NetworkInterface> interfaces;
  ifaddrs* list = nullptr;
  // A failed query gives an empty list, which ClassifyInterfaces reports as NotReachable.
  if (getifaddrs(&list) != 0) return interfaces;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    NetworkInterface item;
    item.name = entry->ifa_name ? entry->ifa_name : "";
    item.up = entry->ifa_flags & IFF_UP;
    item.running = entry->ifa_flags & IFF_RUNNING;
    item.loopback = entry->ifa_flags & IFF_LOOPBACK;
    item.routableAddress = IsRoutable(entry->ifa_addr);
    interfaces.push_back(std::move(item));
  }
  // The names were copied into strings above, so nothing returned points into the freed list.
  freeifaddrs(list);
  return interfaces;
}

}  // namespace os
