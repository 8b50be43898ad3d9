#pragma once

#include "host/clutter/ClutterOptions.h"
#include "host/junk/JunkScanOptions.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>

namespace brimvale {

// The user's settings, over QSettings. Every key of the registered table has a compiled-in
// default that applies whenever the key is absent; defaults are never written, so a value the user
// stored always wins. Readers are strict: a stored value that cannot be read as the key's type
// (a word where a number belongs, a damaged line) reads as the default, never as a guess.
// Options for the scans are built anew at every read, so a changed setting applies to the next
// scan only.
class Prefs final : public QObject {
    Q_OBJECT
public:
    // The settings in `settings` (production: the application's INI file; tests: a temporary one).
    explicit Prefs(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~Prefs() override;

    // The application's settings file under the user's config folder. Made on first use.
    static Prefs& standard();
    // The settings `standard` keeps: the application's INI file in the user's config folder.
    // When that file, or the organization's beside it, is there but is no regular file (a pipe
    // that reading would wait on for ever, a device), it is left alone and the settings last for
    // this run only.
    static std::unique_ptr<QSettings> userSettings();

    // The twelve registered keys with their defaults.
    static const std::map<QString, QVariant>& defaults();
    // Marks the defaults as registered (they apply from the start in any case).
    void registerDefaults() { registered_ = true; }
    bool isRegistered() const { return registered_; }

    // Typed readers. A key without a registered default falls back to 0, false or empty.
    int integer(const QString& key) const;
    bool boolean(const QString& key) const;
    double real(const QString& key) const;
    QStringList stringList(const QString& key) const;

    // Stores a value, writes the file and emits `changed`.
    void set(const QString& key, const QVariant& value);

    // The junk scan's options from the settings.
    ferrow::JunkScanOptions junkOptions() const;
    // The large-and-old scan's options from the settings.
    ferrow::ClutterOptions clutterOptions() const;

    QSettings& settings() { return *settings_; }

signals:
    void changed(const QString& key);

private:
    QVariant stored(const QString& key) const;

    std::unique_ptr<QSettings> settings_;
    bool registered_ = false;
};

} // namespace brimvale
