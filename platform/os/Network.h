#pragma once
// Network reachability as the phone reports it, taken from the machine's network interfaces:
// a wired or wireless local network counts as a local-area network, a mobile data interface as
// the carrier's data network; loopback, virtual bridges and link-local addresses count for
// nothing. A test or tool can override the answer (Phone::OverrideReachability).

#include <string>
#include <string_view>
#include <vector>

namespace os {

// The device state's own enumeration; the values are fixed.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

std::string_view ToString(NetworkReachability reachability);

class Network {
 public:
  // The current engine's phone's reachability.
  static NetworkReachability reachability();
};

// One address of a network interface, as the machine lists it.
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;  // has a carrier / link
  bool loopback = false;
  bool routableAddress = false;  // an IPv4 or IPv6 address that is not link-local
};

// The reachability that a list of interfaces gives (a local network wins over carrier data).
NetworkReachability ClassifyInterfaces(const std::vector<NetworkInterface>& interfaces);
// The machine's interfaces now, one entry per address.
std::vector<NetworkInterface> ReadNetworkInterfaces();

}  // namespace os
