#pragma once

#include "core/FailureKind.h"
#include "host/trash/CleanOutcome.h"

#include <ostream>

namespace ferrow {

// Failure lines as GoogleTest shows them when an expectation fails: every field, by name.
inline void PrintTo(const CleanOutcome::Failure& failure, std::ostream* out) {
    *out << "{path: \"" << failure.path << "\", reason: \"" << failure.reason
         << "\", kind: " << rawValue(failure.kind) << ", given: \"" << failure.given << "\"}";
}

} // namespace ferrow
