// Every screen of every module, in each state the gallery shows, says only what is true on a Linux
// desktop: no text, button, tool tip or accessible name uses another platform's words.
#include "ScreenTexts.h"
#include "WidgetProbe.h"
#include "gallery/Registry.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using brimvale::gallery::Registry;
using brimvale::testsupport::Found;
using brimvale::testsupport::screenPages;
using brimvale::testsupport::textsOf;

// Pairs each regex with the reason printed when it matches. Both tests walk foreignWords() in the
// same order, so the screen test can find a pattern's reason by its index alone.
struct ForeignWord {
    // Matched as a whole word, case-sensitively unless the pattern says otherwise.
    QString pattern;
    QString why;
};

// Words and names of the other platform that mean nothing, or something false, here.
const std::vector<ForeignWord>& foreignWords() {
    // Built once on the first call. Entries without "(?i)" match case-sensitively, so "Library"
    // flags "No files found in your Library." but not "Photo library". Keep the order stable,
    // because noScreenUsesAnotherPlatformsWords pairs patterns[i] with foreignWords()[i].
    static const std::vector<ForeignWord> words{
        {QStringLiteral("Full Disk Access"), QStringLiteral("no such permission here")},
        {QStringLiteral("System Settings"), QStringLiteral("the desktop's own Settings")},
        {QStringLiteral("System Preferences"), QStringLiteral("the desktop's own Settings")},
        {QStringLiteral("Finder"), QStringLiteral("the file manager")},
        {QStringLiteral("Library"), QStringLiteral("app data / settings / cache folders")},
        {QStringLiteral("Application Support"), QStringLiteral("app data")},
        {QStringLiteral("Preferences"), QStringLiteral("settings")},
        {QStringLiteral("Saved state"), QStringLiteral("state")},
        {QStringLiteral("Container"), QStringLiteral("Flatpak data")},
        {QStringLiteral("(?i)bundle identifier"), QStringLiteral("application id")},
        {QStringLiteral("App Store"), QStringLiteral("Flatpak remotes and update feeds")},
        {QStringLiteral("Sparkle"), QStringLiteral("update feeds")},
        {QStringLiteral("Login Items"), QStringLiteral("Startup items")},
        {QStringLiteral("(?i)launch agents?"), QStringLiteral("Startup items")},
        {QStringLiteral("(?i)launch daemons?"), QStringLiteral("System services")},
        {QStringLiteral("(?i)menu bar"), QStringLiteral("tray or panel")},
        {QStringLiteral("(?i)purgeable"), QStringLiteral("memory the system can free")},
        {QStringLiteral("Dock"), QStringLiteral("no dock on this desktop")},
        {QStringLiteral("macOS"), QStringLiteral("the system")},
        {QStringLiteral("Mac"), QStringLiteral("this computer")},
        {QStringLiteral("Apple"), QStringLiteral("no such vendor of apps here")},
        {QStringLiteral("Spotlight"), QStringLiteral("the search index")},
        {QStringLiteral("Mail attachments"), QStringLiteral("no such mail store here")},
        {QStringLiteral("Xcode"), QStringLiteral("no such developer tool here")},
        {QStringLiteral("iCloud"), QStringLiteral("no cloud drive keeps copies here")},
    };
    return words;
}

// Wraps a pattern in \b word boundaries. "Dock" becomes "\bDock\b", which misses "Docker images"
// because a word character follows. "(?i)menu bar" becomes "(?i)\bmenu bar\b", so the flag still
// covers the whole expression.
QString wordPattern(const QString& pattern) {
    // A leading inline flag stays in front of the word boundaries.
    if (pattern.startsWith(QStringLiteral("(?i)"))) {
        // mid(4) drops exactly the four characters of "(?i)" before the boundaries are added.
        return QStringLiteral("(?i)\\b") + pattern.mid(4) + QStringLiteral("\\b");
    }
    return QStringLiteral("\\b") + pattern + QStringLiteral("\\b");
}

// Checks both directions: real hits, and near misses such as "Machine learning caches". In that
// case "Mac" is followed by "h", so \bMac\b finds no boundary and does not match.
TEST(LinuxWords, foreignWordsAreFoundAsWholeWords) {
    const struct {
        QString text;
        bool foreign;
    } cases[] = {
        {QStringLiteral("Open Login Items Settings"), true},
        {QStringLiteral("Show Brimvale in the menu bar"), true},
        {QStringLiteral("Leftovers are found by bundle identifier"), true},
        {QStringLiteral("Purgeable memory"), true},
        {QStringLiteral("Show in Finder"), true},
        {QStringLiteral("No files found in your Library."), true},
        {QStringLiteral("Docker images"), false},
        {QStringLiteral("Machine learning caches"), false},
        {QStringLiteral("Photo library"), false},
        {QStringLiteral("Startup items"), false},
    };
    for (const auto& c : cases) {
        bool hit = false;
        for (const ForeignWord& word : foreignWords()) {
            // Because of short-circuit evaluation, once one word hits, the remaining regexes for
            // this text are never built or run.
            hit = hit || c.text.contains(QRegularExpression(wordPattern(word.pattern)));
        }
        EXPECT_EQ(hit, c.foreign) << c.text.toStdString();
    }
}

// Builds every gallery page and reads all its texts. Each text is tested against every foreign
// word, and each hit is reported with where it was found and why the word is wrong here.
TEST(LinuxWords, noScreenUsesAnotherPlatformsWords) {
    const Registry registry = screenPages();
    ASSERT_FALSE(registry.pages().empty());
    std::vector<QRegularExpression> patterns;
    for (const ForeignWord& word : foreignWords()) {
        // Compiled once, outside the page loop. Each compiled pattern is asserted valid, so a
        // malformed pattern stops the test instead of quietly matching nothing.
        patterns.emplace_back(wordPattern(word.pattern));
        ASSERT_TRUE(patterns.back().isValid()) << word.pattern.toStdString();
    }
    int textsRead = 0;
    for (const auto& page : registry.pages()) {
        // The page widget is owned here and destroyed at the end of each iteration, before the
        // next page is made.
        const std::unique_ptr<QWidget> widget = page.make();
        ASSERT_NE(widget, nullptr) << page.name.toStdString();
        brimvale::testsupport::prepare(*widget, page.size);
        for (const Found& found : textsOf(*widget, page.name)) {
            ++textsRead;
            // Indexing by i keeps each compiled pattern aligned with its entry in foreignWords(),
            // so the failure message names the right reason.
            for (std::size_t i = 0; i < patterns.size(); ++i) {
                EXPECT_FALSE(found.text.contains(patterns[i]))
                    << found.where.toStdString() << " says \"" << found.text.toStdString() << "\" ("
                    << foreignWords()[i].why.toStdString() << ")";
            }
        }
    }
    // Every page was read, not only built.
    EXPECT_GT(textsRead, int(registry.pages().size()));
}

} // namespace
