#pragma once

#include "host/clutter/ClutterOptions.h"
#include "host/junk/JunkScanOptions.h"

#include <QLatin1String>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>

namespace brimvale {

// The settings, each as a key carrying the name it is stored under, the type it is read as and
// the value that applies while none is stored. Code reads and writes settings through these keys
// only; the names are those of the settings file and never change.
namespace setting {

// A scalar setting with its compiled-in default.
template <typename Value> struct Key {
    using Type = Value;
    QLatin1String name;
    Value fallback;
};

// A list of texts (paths); empty while none is stored.
struct ListKey {
    using Type = QStringList;
    QLatin1String name;
};

// A text read as the file holds it, left for its reader to make sense of; empty while none is
// stored.
struct TextKey {
    using Type = QString;
    QLatin1String name;
};

inline constexpr Key<int> installerAgeDays{QLatin1String("installerAgeDays"), 14};
inline constexpr Key<int> nodeModulesAgeDays{QLatin1String("nodeModulesAgeDays"), 90};
inline constexpr Key<int> largeFileMB{QLatin1String("largeFileMB"), 100};
inline constexpr Key<int> oldFileDays{QLatin1String("oldFileDays"), 365};
inline constexpr Key<int> unusedAppDays{QLatin1String("unusedAppDays"), 180};
inline constexpr Key<bool> includeSystemJunk{QLatin1String("includeSystemJunk"), true};
inline constexpr Key<double> similarStrictness{QLatin1String("similarStrictness"), 0.45};
inline constexpr ListKey exclusions{QLatin1String("exclusions")};
inline constexpr Key<bool> onboarded{QLatin1String("onboarded"), false};
inline constexpr Key<bool> showMenuBar{QLatin1String("showMenuBar"), true};
inline constexpr Key<bool> shareDiagnostics{QLatin1String("shareDiagnostics"), true};
inline constexpr Key<bool> keepRunning{QLatin1String("keepRunning"), true};
// Outside the registered table: an absent list and an absent text need no default.
inline constexpr ListKey projectRoots{QLatin1String("projectRoots")};
// "system", "light" or "dark".
inline constexpr TextKey appearance{QLatin1String("appearance")};

} // namespace setting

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

    // The twelve registered keys with their defaults, as the keys above carry them.
    static const std::map<QString, QVariant>& defaults();
    // Marks the defaults as registered (they apply from the start in any case).
    void registerDefaults() { registered_ = true; }
    bool isRegistered() const { return registered_; }

    // The value of a setting, or its default while none is stored or the stored one does not
    // read as the key's type.
    int value(setting::Key<int> key) const { return integer(key.name); }
    bool value(setting::Key<bool> key) const { return boolean(key.name); }
    double value(setting::Key<double> key) const { return real(key.name); }
    QStringList value(setting::ListKey key) const { return stringList(key.name); }
    QString value(setting::TextKey key) const;

    // Stores a setting's value, writes the file and emits `changed`.
    template <typename Key> void set(const Key& key, const typename Key::Type& value) {
        set(QString(key.name), QVariant::fromValue(value));
    }

    // Readers by stored name, for code that handles settings by their names (a form's rows keyed
    // by setting). A name without a registered default falls back to 0, false or empty.
    int integer(const QString& key) const;
    bool boolean(const QString& key) const;
    double real(const QString& key) const;
    QStringList stringList(const QString& key) const;

    // Stores a value under its stored name, writes the file and emits `changed`.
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
