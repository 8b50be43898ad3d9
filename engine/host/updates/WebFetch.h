#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>

namespace ferrow::web {

// Whether the text is an absolute http or https address with a host.
bool isWebAddress(const std::string& text);

struct FetchLimits {
    double timeout = 15; // seconds for the whole transfer, redirects included
    std::size_t maximumBytes = 4 * 1024 * 1024; // a longer body is not taken
};

// Fetches the address with GET and returns the body, whatever the status code. Only http and
// https are spoken, for the address and for every redirect (at most 10). Nothing on a transport
// error, a time-out, a body over the limit, another scheme or a stop request. Blocks; safe to
// call from several threads at once.
[[nodiscard]] std::optional<std::string>
fetch(const std::string& address, const FetchLimits& limits, std::stop_token stop = {});

} // namespace ferrow::web
