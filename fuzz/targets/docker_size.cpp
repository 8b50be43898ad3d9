// Docker's size texts ("2.3GB (45%)") from its disk-usage report.
#include "host/junk/DockerRule.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ferrow::JunkScanner::parseDockerSize(fuzz::text(data, size));
    return 0;
}
