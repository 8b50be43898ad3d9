/*
 * Sets up local diagnostics. A function-local static gives one shared analytics switch. start
 * installs the crash recorder into the "crashes" folder under the application data folder, tagged
 * with the app version, and then applies the saved setting. setCollection flips the analytics
 * switch and the crash recorder together.
 */
#include "models/system/Telemetry.h"

#include "models/Prefs.h"
#include "models/system/AppVersion.h"
#include "models/system/CrashRecorder.h"
#include "platform/Environment.h"

namespace brimvale {

UsageAnalytics& UsageAnalytics::shared() {
    static UsageAnalytics analytics;
    return analytics;
}

namespace telemetry {

QString crashReportFolder() {
    return QString::fromStdString(ferrow::platform::Environment::current()->applicationDataFolder) +
           QStringLiteral("/crashes");
}

void start(const Prefs& prefs) {
    crashRecorder::install(crashReportFolder().toStdString(), appVersion().toStdString());
    setCollection(prefs.value(setting::shareDiagnostics));
}

void setCollection(bool on) {
    UsageAnalytics::shared().setCollectionEnabled(on);
    crashRecorder::setEnabled(on);
}

} // namespace telemetry

} // namespace brimvale
