#include "models/modules/PerformanceModel.h"

namespace brimvale {

PerformanceModel::PerformanceModel(EngineServices engines, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), tasks_(engines_.maintenance->tasks()) {}

} // namespace brimvale
