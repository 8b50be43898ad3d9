#pragma once

#include <string>

namespace ferrow::updates {

// Whether the machine has a way out to other networks: a default route (IPv4 or IPv6) that is up,
// on an interface other than the loopback one, in the kernel's routing tables under `procRoot`
// ("net/route", "net/ipv6_route"). Without one, nothing beyond this machine can be asked.
bool hasDefaultRoute(const std::string& procRoot);

} // namespace ferrow::updates
