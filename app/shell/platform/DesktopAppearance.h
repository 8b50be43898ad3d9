#pragma once

#include "design/style/Appearance.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QDBusVariant;

namespace brimvale {

// What the desktop says about its look, asked of the settings portal
// (org.freedesktop.portal.Settings) on `bus`: the colour scheme (org.freedesktop.appearance
// color-scheme), followed as it changes, and the interface font's family. Every call is
// asynchronous; a portal that is missing, answers with an error or says "no preference" leaves
// the scheme unknown. The scheme goes to Appearance::setDesktopScheme as it becomes known and
// changes; it is forgotten again when this object goes.
class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    explicit DesktopAppearance(QDBusConnection bus, QObject* parent = nullptr);
    ~DesktopAppearance() override;
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

    // Serves events until the first answers have come, at most `timeout`; whether they all came.
    // Meant for the start, before any window is shown, so that the first picture has the
    // desktop's colours.
    bool waitForAnswers(std::chrono::milliseconds timeout);

    // The desktop's scheme; none while unknown or when the desktop states no preference.
    std::optional<Appearance::Scheme> scheme() const { return scheme_; }
    // The family of the desktop's interface font; empty when the portal does not tell it.
    QString fontFamily() const { return fontFamily_; }

    // A value as the portal sends it, out of the variants it comes in: one (ReadOne,
    // SettingChanged) or a variant within a variant (Read).
    static QVariant unwrapped(QVariant value);
    // The scheme a color-scheme value stands for: 1 dark, 2 light, anything else none.
    static std::optional<Appearance::Scheme> schemeOf(const QVariant& value);
    // The family of a font description such as "Cantarell 11" or "Noto Sans Bold Italic 10".
    static QString familyOfFontName(const QString& description);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    // Reads one setting: ReadOne, or Read on a portal older than ReadOne.
    void read(const QString& group, const QString& key, std::function<void(const QVariant&)> use,
              bool older = false);
    void setScheme(std::optional<Appearance::Scheme> scheme);

    QDBusConnection bus_;
    std::optional<Appearance::Scheme> scheme_;
    QString fontFamily_;
    int pending_ = 0;
};

} // namespace brimvale
