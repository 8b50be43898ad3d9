#include "platform/log/Log.h"

#include "platform/log/LogCategories.h"

#include <QString>

#include <mutex>

namespace ferrow::platform::log {
namespace {

const QLoggingCategory& categoryOf(Area area) {
    switch (area) {
    case Area::walker:
        return lcWalker();
    case Area::trash:
        return lcTrash();
    case Area::helper:
        return lcHelper();
    case Area::bus:
        return lcBus();
    }
    return lcWalker();
}

// Walks log from several threads at once; one message at a time keeps their lines whole and Qt's
// message handler, which formats lazily, from being entered twice at once.
std::mutex& writing() {
    static std::mutex mutex;
    return mutex;
}

QString text(std::string_view message) {
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

} // namespace

bool debugOn(Area area) {
    return categoryOf(area).isDebugEnabled();
}

void debug(Area area, std::string_view message) {
    const std::scoped_lock lock(writing());
    qCDebug(categoryOf(area)).noquote() << text(message);
}

void warning(Area area, std::string_view message) {
    const std::scoped_lock lock(writing());
    qCWarning(categoryOf(area)).noquote() << text(message);
}

} // namespace ferrow::platform::log
