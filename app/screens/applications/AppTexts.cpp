/*
 * Builds the translated, user-facing strings of the Applications screen from InstalledApp,
 * AppUpdate, counts and file kinds. Every function here is a free function that returns a new
 * QString or Confirmation from its arguments alone, with no state shared between calls. All
 * translated texts use the "AppTexts" context, so the screens that show these strings and the
 * translation files find them under that one name. The functions can be called in any order.
 */
#include "screens/applications/AppTexts.h"

#include "core/Sum.h"
#include "models/DisplayText.h"
#include "models/modules/ApplicationsSorting.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace brimvale::apptexts {

QString source(const ferrow::InstalledApp& app) {
    using Origin = ferrow::InstalledApp::Origin;
    // The bundle origin breaks out of the switch, so bundles end up at the isApple check below,
    // like any value this switch does not list.
    switch (app.origin) {
    case Origin::appImage:
        return QStringLiteral("AppImage");
    case Origin::flatpakUser:
    case Origin::flatpakSystem:
        return QStringLiteral("Flatpak");
    case Origin::package:
        return QCoreApplication::translate("AppTexts", "System package");
    case Origin::bundle:
        break;
    }
    return app.isApple ? QCoreApplication::translate("AppTexts", "System")
                       : QCoreApplication::translate("AppTexts", "Other");
}

QString lastOpened(const ferrow::InstalledApp& app, std::chrono::system_clock::time_point now) {
    // An empty lastUsed is reported as "Never". Otherwise relativeDateText measures the date from
    // the `now` the caller passes in.
    if (!app.lastUsed) {
        return QCoreApplication::translate("AppTexts", "Never");
    }
    return relativeDateText(*app.lastUsed, now);
}

QString subtitle(const std::vector<ferrow::InstalledApp>& apps) {
    // The total of all the apps' sizes is kept in a std::int64_t before sizeText formats it.
    const std::int64_t total =
        ferrow::sum(apps, [](const ferrow::InstalledApp& app) { return app.size; });
    // The count is narrowed to int because it is the plural number that translate uses for "%n".
    // The translation then picks its singular or plural wording from that number.
    const int count = static_cast<int>(apps.size());
    // The outer pattern receives the app-count text as %1 and the size text as %2.
    return QCoreApplication::translate("AppTexts", "%1 · %2")
        .arg(QCoreApplication::translate("AppTexts", "%n app(s)", nullptr, count), sizeText(total));
}

QString leftoversTab(std::size_t groups) {
    // The count is always shown, so an empty list of groups reads "Leftovers (0)".
    return QCoreApplication::translate("AppTexts", "Leftovers (%1)").arg(groups);
}

QString updatesTab(std::size_t updates) {
    // With no updates the tab reads plain "Updates", without "(0)".
    return updates == 0 ? QCoreApplication::translate("AppTexts", "Updates")
                        : QCoreApplication::translate("AppTexts", "Updates (%1)").arg(updates);
}

QString identity(const ferrow::InstalledApp& app) {
    return QString::fromStdString(app.version) + QStringLiteral(" \u00B7 ") +
           QString::fromStdString(app.bundleID);
}

QString updateLine(const ferrow::AppUpdate& update) {
    return QString::fromStdString(update.app.version) + QStringLiteral(" \u2192 ") +
           QString::fromStdString(update.latestVersion) + QStringLiteral(" \u00B7 ") +
           QString::fromStdString(update.source);
}

QString notChecked(const std::vector<ferrow::InstalledApp>& apps) {
    using Origin = ferrow::InstalledApp::Origin;
    QStringList packaged;
    QStringList withoutFeed;
    for (const ferrow::InstalledApp& app : apps) {
        // Flatpak apps, and apps with a feedURL, count as checked and are left out of both lists.
        const bool flatpak =
            app.origin == Origin::flatpakUser || app.origin == Origin::flatpakSystem;
        if (flatpak || app.feedURL) {
            continue;
        }
        (app.origin == Origin::package ? packaged : withoutFeed)
            .append(QString::fromStdString(app.name));
    }
    // Each non-empty list becomes one sentence, the package sentence first. When both lists are
    // empty the join gives an empty string.
    QStringList sentences;
    if (!packaged.isEmpty()) {
        sentences.append(
            QCoreApplication::translate("AppTexts",
                                        "Not checked, updated by the system's package manager: %1.")
                .arg(packaged.join(QStringLiteral(", "))));
    }
    if (!withoutFeed.isEmpty()) {
        sentences.append(QCoreApplication::translate("AppTexts", "Not checked, no update feed: %1.")
                             .arg(withoutFeed.join(QStringLiteral(", "))));
    }
    return sentences.join(QLatin1Char(' '));
}

QString kinds(const std::vector<QString>& kinds) {
    // The input is const, so it is copied first. Sorting puts equal kinds next to each other, so
    // std::unique can drop the repeats. For example, {"Cache", "Logs", "Cache"} gives "Cache,
    // Logs".
    std::vector<QString> distinct = kinds;
    std::ranges::sort(distinct,
                      [](const QString& a, const QString& b) { return plainCompare(a, b) < 0; });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QStringList list(distinct.begin(), distinct.end());
    return list.join(QStringLiteral(", "));
}

// A null name pointer selects the generic "Uninstall this app?" title.
QString uninstallTitle(const QString* name) {
    return name ? QCoreApplication::translate("AppTexts", "Uninstall %1?").arg(*name)
                : QCoreApplication::translate("AppTexts", "Uninstall this app?");
}

Confirmation uninstallQuestion(const ferrow::InstalledApp* app) {
    using Origin = ferrow::InstalledApp::Origin;
    // A null app gives an empty name and, through the null pointer, the generic title.
    const QString name = app ? QString::fromStdString(app->name) : QString();
    const QString title = uninstallTitle(app ? &name : nullptr);
    const QString files = QCoreApplication::translate(
        "AppTexts", "The selected files go to the Trash, from where you can put them back. "
                    "Running apps are quit first.");
    // A null app is routed to the bundle case, so it gets the Trash wording below and no branch
    // dereferences it.
    switch (app ? app->origin : Origin::bundle) {
    case Origin::flatpakUser:
    case Origin::flatpakSystem: {
        // Only a system-wide Flatpak adds the administrator-password clause. For a per-user
        // Flatpak, %3 is empty, so the sentence ends right after the id in brackets.
        const QString who =
            app->origin == Origin::flatpakSystem
                ? QCoreApplication::translate(
                      "AppTexts", " for all users, after asking for the administrator password")
                : QString();
        // The Trash sentence about the selected files is appended after a space, because those
        // files still go to the Trash when Flatpak uninstalls the app.
        return {title,
                QCoreApplication::translate("AppTexts",
                                            "Flatpak uninstalls %1 (%2)%3. This can't be put "
                                            "back; install it again to have it back.")
                        .arg(name, QString::fromStdString(app->bundleID), who) +
                    QLatin1Char(' ') + files,
                QCoreApplication::translate("AppTexts", "Uninstall")};
    }
    // The question names the package field of the app, not its display name.
    case Origin::package:
        return {title,
                QCoreApplication::translate(
                    "AppTexts",
                    "The package manager removes the package %1 and nothing else: when other "
                    "packages would go with it, nothing is removed. This can't be put back; "
                    "install the package again to have it back.")
                        .arg(QString::fromStdString(app->package)) +
                    QLatin1Char(' ') + files,
                QCoreApplication::translate("AppTexts", "Remove Package")};
    // AppImages and bundles both fall through to the single Trash question below.
    case Origin::appImage:
    case Origin::bundle:
        break;
    }
    return {title,
            QCoreApplication::translate(
                "AppTexts",
                "The app and the selected files go to the Trash. Running apps are quit first."),
            QCoreApplication::translate("AppTexts", "Move to Trash")};
}

} // namespace brimvale::apptexts
