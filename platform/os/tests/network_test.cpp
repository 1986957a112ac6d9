/*
 * Checks how a list of network interfaces becomes a reachability, and how the phone's override
 * takes precedence over it. The first test feeds hand-made lists to the classifier and needs no
 * engine. The second reads the machine's real interfaces, so its expected value is worked out at
 * run time.
 */
#include "platform/os/Network.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"

namespace os {
namespace {

// Gives an interface that counts unless its name rules it out; a case then switches one flag, so
// it has a single reason to be refused.
NetworkInterface Up(std::string name, bool routable = true) { return {std::move(name), true, true, false, routable}; }

TEST(Network, InterfacesGiveTheReachability) {
  NetworkInterface loopback = Up("lo");
  loopback.loopback = true;
  NetworkInterface down = Up("wlan0");
  down.up = false;
  NetworkInterface noLink = Up("eth0");
  noLink.running = false;
  struct Case {
    const char* name;
    std::vector<NetworkInterface> interfaces;
    NetworkReachability expected;
  };
  // Mobile data is listed before wireless in the fifth case, so an answer taken from the first
  // usable interface would fail.
  const std::vector<Case> cases = {
      {"nothing", {}, NetworkReachability::NotReachable},
      {"loopback only", {loopback}, NetworkReachability::NotReachable},
      {"wired", {loopback, Up("eth0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"mobile data", {Up("rmnet_data0")}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {"wireless wins over mobile data", {Up("rmnet0"), Up("wlan0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"a link-local address only", {Up("wlan0", false)}, NetworkReachability::NotReachable},
      {"down or without link", {down, noLink}, NetworkReachability::NotReachable},
      {"container bridges are not a network", {Up("docker0"), Up("veth12ab"), Up("br-5f1")},
       NetworkReachability::NotReachable},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ClassifyInterfaces(test.interfaces), test.expected);
  }
}

TEST(Network, AnOverrideWinsUntilCleared) {
  engine::LogCapture log;
  engine::Engine engine;
  const NetworkReachability machine = ClassifyInterfaces(ReadNetworkInterfaces());
  EXPECT_EQ(Network::reachability(), machine);
  Phone::Current().OverrideReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
  Phone::Current().OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Network::reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  // An empty optional lifts the override, and the machine's own answer is back.
  Phone::Current().OverrideReachability(std::nullopt);
  EXPECT_EQ(Network::reachability(), machine);
  EXPECT_TRUE(log.Contains("Network reachability set to NotReachable"));
}

}  // namespace
}  // namespace os
