#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace ferrow::JunkScanner {

// The Docker command-line tool: the first of the environment's Docker locations that is an
// executable file, or nothing when Docker is not installed.
std::optional<std::string> dockerCLI();

// The bytes that pruning would reclaim (unused images, stopped containers, build cache; volumes
// never count), from the tool's disk-usage report. Nothing when the report cannot be obtained
// (the command fails or runs longer than 20 seconds). Blocks while the command runs.
std::optional<std::int64_t> dockerReclaimable(const std::string& tool);

// The byte count of one size text of Docker's report ("2.3GB (45%)" gives 2,300,000,000) in
// decimal units, independent of the process's locale. Text without a known unit, without a
// number or beyond the range of a byte count gives 0.
std::int64_t parseDockerSize(std::string_view text);

// Docker Desktop's log folder, when larger than 1 MiB, and one item standing for everything a
// prune would reclaim, when that is larger than 1 MiB. Never marked as refused.
JunkRuleResult docker(const JunkRule& rule, std::stop_token stop = {});

} // namespace ferrow::JunkScanner
