#include "host/trash/CleanOutcome.h"

namespace ferrow {

void CleanOutcome::merge(const CleanOutcome& other) {
    freed += other.freed;
    removedCount += other.removedCount;
    failures.insert(failures.end(), other.failures.begin(), other.failures.end());
    if (!recordID) {
        recordID = other.recordID;
    }
}

} // namespace ferrow
