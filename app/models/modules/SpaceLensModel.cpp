#include "models/modules/SpaceLensModel.h"

namespace brimvale {

SpaceLensModel::SpaceLensModel(EngineServices engines, QObject* parent)
    : QObject(parent), engines_(std::move(engines)) {}

} // namespace brimvale
