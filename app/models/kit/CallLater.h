#pragma once

#include <QObject>

#include <functional>

namespace brimvale {

// Runs `call` on the thread of `context` once control returns to its event loop, after at least
// `delayMs`; dropped if `context` is gone by then. The one way this application defers a call.
void callLater(QObject* context, std::function<void()> call, int delayMs = 0);

} // namespace brimvale
