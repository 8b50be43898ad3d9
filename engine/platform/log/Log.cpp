#include "platform/log/Log.h"

#include "platform/log/LogCategories.h"

#include <QString>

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

QString text(std::string_view message) {
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

} // namespace

bool debugOn(Area area) {
    return categoryOf(area).isDebugEnabled();
}

void debug(Area area, std::string_view message) {
    qCDebug(categoryOf(area)).noquote() << text(message);
}

void warning(Area area, std::string_view message) {
    qCWarning(categoryOf(area)).noquote() << text(message);
}

} // namespace ferrow::platform::log
