#pragma once

#include "core/photos/PhotoScanResult.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "platform/photolib/PhotoAuthorization.h"

#include <QObject>

#include <cstdint>
#include <set>
#include <string>

namespace brimvale {

class Prefs;

// The Photos module: the library access, the analysis of the library and the photos marked for
// deletion.
class PhotosModel final : public QObject {
    Q_OBJECT
public:
    PhotosModel(EngineServices engines, const Prefs& prefs, QObject* parent = nullptr);

    const Phase& phase() const { return phase_; }
    const ferrow::PhotoScanResult& result() const { return result_; }
    // The marked items by local identifier.
    const std::set<std::string>& selected() const { return selected_; }
    ferrow::platform::PhotoAuthorizationStatus authorization() const { return authorization_; }

    // What deleting the proposed items would give back; 0 while scanning or for an empty library.
    std::int64_t reclaimable() const;

signals:
    void phaseChanged();
    void resultChanged();
    void selectedChanged();
    void authorizationChanged();

private:
    EngineServices engines_;
    const Prefs& prefs_;
    Phase phase_ = Phase::idle();
    ferrow::PhotoScanResult result_;
    std::set<std::string> selected_;
    ferrow::platform::PhotoAuthorizationStatus authorization_;
};

} // namespace brimvale
