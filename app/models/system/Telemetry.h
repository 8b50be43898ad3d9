#pragma once

#include <QString>

namespace brimvale {

class Prefs;

// Usage analytics that stay on this computer: the collection switch and nothing else. The
// application sends it no events, and it records and sends nothing.
class UsageAnalytics {
public:
    static UsageAnalytics& shared();

    bool isCollectionEnabled() const { return collectionEnabled_; }
    void setCollectionEnabled(bool on) { collectionEnabled_ = on; }

private:
    bool collectionEnabled_ = false;
};

namespace telemetry {

// Starts diagnostics once, when launching has finished: installs the local crash recorder (crash
// reports go to the "crashes" folder of the application's data folder) and switches the analytics
// and the crash recorder by the "shareDiagnostics" setting.
void start(const Prefs& prefs);

// Switches both collections at once, analytics first; no restart needed.
void setCollection(bool on);

// The folder crash reports are written to.
QString crashReportFolder();

} // namespace telemetry

} // namespace brimvale
