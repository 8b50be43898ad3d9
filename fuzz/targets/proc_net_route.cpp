// The kernel's routing tables, /proc/net/route and /proc/net/ipv6_route, read into whether the
// machine has a way out (the update checks ask nothing beyond it without one). Parts: the IPv4
// table, the IPv6 table (missing when the input has one part). A default route counts only when
// one of the tables names a default destination.
#include "host/updates/NetworkRoute.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = fuzz::parts(fuzz::text(data, size), 2);
    const auto& tree = fuzz::ScratchTree::shared();
    tree.put("proc/net/route", files[0]);
    tree.put("proc/net/ipv6_route",
             files.size() > 1 ? std::optional<std::string_view>(files[1]) : std::nullopt);
    const bool out = ferrow::updates::hasDefaultRoute(tree.path("proc"));
    const bool named =
        files[0].find("00000000") != std::string_view::npos ||
        (files.size() > 1 && files[1].find(std::string(32, '0')) != std::string_view::npos);
    if (out && !named) {
        std::fprintf(stderr, "a default route found in tables that name none\n");
        std::abort();
    }
    return 0;
}
