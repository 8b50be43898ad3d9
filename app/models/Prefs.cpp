/*
 * Reads and writes the user's settings in a QSettings store. Each typed reader is strict: it takes
 * the raw QVariant from `stored` and passes it through one of the `as*` converters. When a
 * converter gives no value, the reader uses the key's default from the `defaults` table instead.
 * `set` must run on the GUI thread; it writes through, syncs the store at once and then emits
 * `changed`. `standard` keeps one instance over the store that `userSettings` picks, and the
 * scan-option builders read their keys into new option structs on every call.
 */
#include "models/Prefs.h"

#include "models/kit/GuiThread.h"
#include "platform/log/LogCategories.h"

#include <QFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace brimvale {
namespace {

// Whether something other than a regular file or a folder stands at `path` (also at the end of a
// link): a pipe that reading would wait on for ever, a socket or a device.
bool isNoFile(const QString& path) {
    // `stat` follows links, so a link to a pipe also counts. When `stat` fails, for example
    // because the file does not exist yet, the result is false, and the file is treated as an
    // ordinary one to create.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

QVariant registeredDefault(const QString& key) {
    const auto& table = Prefs::defaults();
    const auto found = table.find(key);
    return found == table.end() ? QVariant() : found->second;
}

// INI files give back every scalar as text; values set in this process keep their type.
std::optional<qlonglong> asWhole(const QVariant& value) {
    // Every other type gives no value, for example a Bool, or a Double stored under an int key.
    // Such a value then reads as the key's default.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        // Casting a value above the signed maximum would wrap it to a negative number, so 2^63
        // reads as the default instead.
        if (whole > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max())) {
            return std::nullopt;
        }
        return static_cast<qlonglong>(whole);
    }
    case QMetaType::QString: {
        bool ok = false;
        // The whole text must be a number: "14" gives 14, while "14 days" gives no value and so
        // reads as the default.
        const qlonglong whole = value.toString().toLongLong(&ok);
        return ok ? std::optional<qlonglong>(whole) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> asReal(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double real = value.toString().toDouble(&ok);
        // A text that parses to infinity or NaN reads as the default, just like a text that does
        // not parse at all.
        return ok && std::isfinite(real) ? std::optional<double>(real) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> asBoolean(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    // Only the exact lowercase words QSettings writes are accepted. "1", "True" or "yes" read as
    // the default.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true")) {
            return true;
        }
        if (text == QLatin1String("false")) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<QStringList> asStringList(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList();
    }
    // An INI file writes a list of one text as that text alone.
    if (value.typeId() == QMetaType::QString) {
        return QStringList{value.toString()};
    }
    return std::nullopt;
}

// The two overloads let the generic `add` lambda in `defaults` handle both kinds of key. A `Key`
// registers its fallback with its own type; a `ListKey` registers an empty list.
template <typename Value> QVariant fallbackOf(setting::Key<Value> key) {
    return QVariant::fromValue(key.fallback);
}

QVariant fallbackOf(setting::ListKey /*key*/) {
    return QStringList{};
}

// Each text is converted through toStdString (UTF-8), keeping the order; an empty list gives an
// empty vector.
std::vector<std::string> toPaths(const QStringList& texts) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        paths.push_back(text.toStdString());
    }
    return paths;
}

} // namespace

// Takes ownership of the store. Every reader dereferences `settings_`, so the pointer must not be
// null.
Prefs::Prefs(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

Prefs::~Prefs() = default;

Prefs& Prefs::standard() {
    // A function-local static: it is built on the first call, with thread-safe initialization, and
    // lives until exit.
    static Prefs prefs(userSettings());
    return prefs;
}

std::unique_ptr<QSettings> Prefs::userSettings() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // QSettings reads the organization's file beside the application's own.
    for (const QString& file : {config + QStringLiteral("/Brimvale/Brimvale.ini"),
                                config + QStringLiteral("/Brimvale.ini")}) {
        // A missing file passes this check; only a pipe, socket or device at either path switches
        // to memory-only settings.
        if (isNoFile(file)) {
            qCWarning(ferrow::platform::lcModels)
                << "The settings file" << file
                << "is no regular file; the settings last for this run only.";
            // No file at all: values set are kept in memory, and nothing is written.
            return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        }
    }
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Brimvale"), QStringLiteral("Brimvale"));
}

const std::map<QString, QVariant>& Prefs::defaults() {
    // Built once by a lambda that is invoked at once. `emplace` would keep the first entry if a
    // name were ever added twice.
    static const std::map<QString, QVariant> table = [] {
        std::map<QString, QVariant> registered;
        const auto add = [&registered](const auto& key) {
            registered.emplace(QString(key.name), fallbackOf(key));
        };
        add(setting::installerAgeDays);
        add(setting::nodeModulesAgeDays);
        add(setting::largeFileMB);
        add(setting::oldFileDays);
        add(setting::unusedAppDays);
        add(setting::includeSystemJunk);
        add(setting::similarStrictness);
        add(setting::exclusions);
        add(setting::onboarded);
        add(setting::showMenuBar);
        add(setting::shareDiagnostics);
        add(setting::keepRunning);
        return registered;
    }();
    return table;
}

QVariant Prefs::stored(const QString& key) const {
    return settings_->value(key);
}

int Prefs::integer(const QString& key) const {
    const auto whole = asWhole(stored(key));
    // Values outside int range read as the default: a stored "3000000000" parses as a whole number
    // but exceeds the int maximum.
    if (whole && *whole >= std::numeric_limits<int>::min() &&
        *whole <= std::numeric_limits<int>::max()) {
        return static_cast<int>(*whole);
    }
    return registeredDefault(key).toInt();
}

bool Prefs::boolean(const QString& key) const {
    return asBoolean(stored(key)).value_or(registeredDefault(key).toBool());
}

double Prefs::real(const QString& key) const {
    return asReal(stored(key)).value_or(registeredDefault(key).toDouble());
}

QStringList Prefs::stringList(const QString& key) const {
    return asStringList(stored(key)).value_or(registeredDefault(key).toStringList());
}

QString Prefs::value(setting::TextKey key) const {
    // This key has no default. An absent value gives an empty text; any other stored type gives
    // whatever its toString produces.
    return stored(key.name).toString();
}

void Prefs::set(const QString& key, const QVariant& value) {
    assertGuiThread();
    // The sync after every write puts each change on disk at once. With the file-less store,
    // values stay in memory only.
    settings_->setValue(key, value);
    settings_->sync();
    // `changed` is emitted only after the write, so its listeners read the new value.
    emit changed(key);
}

ferrow::JunkScanOptions Prefs::junkOptions() const {
    ferrow::JunkScanOptions options;
    options.installerAgeDays = value(setting::installerAgeDays);
    options.nodeModulesAgeDays = value(setting::nodeModulesAgeDays);
    options.includeSystem = value(setting::includeSystemJunk);
    // The same `exclusions` list feeds both the junk and the clutter scan.
    options.exclusions = toPaths(value(setting::exclusions));
    // Taken literally as paths: no "~" expansion.
    options.projectRoots = toPaths(value(setting::projectRoots));
    return options;
}

ferrow::ClutterOptions Prefs::clutterOptions() const {
    ferrow::ClutterOptions options;
    // Megabytes as sizes are shown (decimal: "100 MB" is 100,000,000 bytes); a 32-bit count of
    // them always fits a 64-bit byte count.
    options.minimumLargeSize = static_cast<std::int64_t>(value(setting::largeFileMB)) * 1'000'000;
    options.oldAfterDays = value(setting::oldFileDays);
    options.exclusions = toPaths(value(setting::exclusions));
    return options;
}

} // namespace brimvale
