#pragma once

#include "app/support/AppFixture.h"
#include "screens/settings/SettingsHooks.h"

#include <QUrl>

#include <vector>

namespace brimvale::testsupport {

// The Settings screen's hooks for tests: a chooser that gives its answers in turn (none, or no
// more: cancelled) and records what it was asked for, and links of a test site.
struct ScriptedChooser {
    std::vector<std::optional<QStringList>> answers;
    std::vector<SettingsHooks::Choose> asked;
    std::size_t answered = 0;

    SettingsHooks hooks(QString version = QStringLiteral("2.5.1")) {
        SettingsHooks made;
        made.choose = [this](QWidget*, SettingsHooks::Choose what) -> std::optional<QStringList> {
            asked.push_back(what);
            if (answered >= answers.size()) {
                return std::nullopt;
            }
            return answers[answered++];
        };
        made.version = std::move(version);
        made.links = {QUrl(QStringLiteral("https://example.test/privacy")),
                      QUrl(QStringLiteral("https://example.test/support")),
                      QUrl(QStringLiteral("https://example.test/contact")),
                      QUrl(QStringLiteral("https://example.test/")),
                      QStringLiteral("example.test")};
        return made;
    }
};

} // namespace brimvale::testsupport
