#include "models/modules/PhotosModel.h"

namespace brimvale {

PhotosModel::PhotosModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs),
      authorization_(engines_.photos->authorization()) {}

std::int64_t PhotosModel::reclaimable() const {
    if (phase_.isScanning() || result_.totalCount == 0) {
        return 0;
    }
    return result_.reclaimable();
}

} // namespace brimvale
