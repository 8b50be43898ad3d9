#pragma once

#include <QIcon>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace brimvale {

// What the Settings screen asks of the desktop, replaceable so that tests never show a dialog.
struct SettingsHooks {
    // Which items a chooser offers.
    enum class Choose { folders, filesAndFolders };
    // Shows a modal chooser of several items; the chosen full paths, or none when the user
    // cancelled.
    using Chooser = std::function<std::optional<QStringList>(QWidget* parent, Choose what)>;

    Chooser choose;
    // The application's version for the About tab; empty shows "Version " and nothing more.
    QString version;
    // The application's icon for the About tab.
    QIcon icon;
    // The product web site's pages for the About tab, and its domain name (the home link's label).
    struct Links {
        QUrl privacy;
        QUrl support;
        QUrl contact;
        QUrl home;
        QString domain;
    };
    Links links;

    // The dialog of this screen, the build's version and the application's window icon; no
    // links.
    static SettingsHooks standard();
};

} // namespace brimvale
