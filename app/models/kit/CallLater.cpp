#include "models/kit/CallLater.h"

#include <QTimer>

namespace brimvale {

void callLater(QObject* context, std::function<void()> call, int delayMs) {
    // Qt owns the timer's slot object and frees it once it has run or its context is gone; the
    // analyzer cannot see that ownership pass into the library.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    QTimer::singleShot(delayMs, context, std::move(call));
}

} // namespace brimvale
