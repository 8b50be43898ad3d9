#pragma once

#include "support/TempDir.h"

#include <QSettings>

#include <memory>
#include <string>
#include <string_view>

namespace brimvale {
class Prefs;
}

namespace brimvale::testsupport {

// A settings file in a temporary folder, optionally written beforehand with INI text (to plant
// damaged or wrongly typed values), removed with the object.
class TemporarySettings {
public:
    explicit TemporarySettings(std::string_view iniText = {});

    const std::string& path() const { return path_; }
    // A new QSettings object over the file.
    std::unique_ptr<QSettings> open() const;
    // Preferences over the file.
    std::unique_ptr<Prefs> prefs() const;

private:
    ferrow::testsupport::TempDir folder_;
    std::string path_;
};

} // namespace brimvale::testsupport
