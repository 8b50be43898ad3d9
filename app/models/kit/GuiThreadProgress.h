#pragma once

#include "core/ScanProgress.h"

#include <QObject>

#include <functional>

namespace brimvale {

// Wraps a handler that must run on the GUI thread into a progress callback that any thread may
// call: each report is posted as an event of its own (nothing coalesced, nothing dropped) and
// handled in the order posted. Reports reaching the GUI thread after `context` is gone are
// dropped, so the callback never keeps a model alive.
ferrow::ProgressHandler guiThreadProgress(QObject* context,
                                          std::function<void(const ferrow::ScanProgress&)> handler);

} // namespace brimvale
