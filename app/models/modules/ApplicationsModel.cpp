#include "models/modules/ApplicationsModel.h"

#include "core/Sum.h"

namespace brimvale {

ApplicationsModel::ApplicationsModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs) {}

std::int64_t ApplicationsModel::orphansTotal() const {
    return ferrow::sum(orphans_, [](const ferrow::Leftover& leftover) { return leftover.size; });
}

} // namespace brimvale
