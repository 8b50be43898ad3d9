#pragma once

#include "screens/settings/SettingsHooks.h"

#include <QIcon>
#include <QWidget>

class QLabel;

namespace brimvale {

class TextView;

// The About tab: the application's icon, name and version, where its reports stay, and the links
// to the product's web site.
class AboutSettings : public QWidget {
    Q_OBJECT
public:
    // `version` empty shows "Version " and nothing more.
    AboutSettings(const QString& version, const QIcon& appIcon, const SettingsHooks::Links& links,
                  QWidget* parent = nullptr);

    TextView* versionText() const { return version_; }
    TextView* note() const { return note_; }
    // The link labels in order: Privacy, Support, Contact, then the home page.
    const QList<QLabel*>& links() const { return links_; }

private:
    TextView* version_;
    TextView* note_;
    QList<QLabel*> links_;
};

} // namespace brimvale
