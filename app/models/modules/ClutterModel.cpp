#include "models/modules/ClutterModel.h"

#include "core/Sum.h"

namespace brimvale {

ClutterModel::ClutterModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs) {}

std::int64_t ClutterModel::largeTotal() const {
    return ferrow::sum(largeFiles_, [](const ferrow::ClutterFile& file) { return file.size; });
}

} // namespace brimvale
