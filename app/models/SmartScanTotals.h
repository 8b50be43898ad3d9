#pragma once

#include <cstdint>

namespace brimvale {

class AppModel;

// What Smart Scan found, each file counted once however many modules found it: a large old
// installer in Downloads is both an old installer and a large file, an application's cache is
// both a cache and part of a removed application's leftovers. The modules are counted in this
// order, each share holding only the bytes no module before it counted (a file, or a folder's
// contents, counted already adds nothing).
struct SmartScanTotals {
    std::int64_t cleanup = 0;
    std::int64_t photos = 0; // of what deleting the proposed photos gives back
    std::int64_t largeFiles = 0;
    std::int64_t leftovers = 0;

    // The modules' findings as they stand now.
    static SmartScanTotals of(const AppModel& app);

    std::int64_t found() const { return cleanup + photos + largeFiles + leftovers; }
};

} // namespace brimvale
