#pragma once

#include <QCoreApplication>
#include <QThread>

namespace brimvale {

// Every model field is read and written on the GUI thread; setters check it in debug builds.
inline void assertGuiThread() {
    Q_ASSERT(QCoreApplication::instance() != nullptr &&
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace brimvale
