// Every screen of every module, in each state the gallery shows, says only what is true on a Linux
// desktop: no text, button, tool tip or accessible name uses another platform's words.
#include "WidgetProbe.h"
#include "design/text/TextView.h"
#include "gallery/Registry.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using brimvale::gallery::Registry;

struct ForeignWord {
    // Matched as a whole word, case-sensitively unless the pattern says otherwise.
    QString pattern;
    QString why;
};

// Words and names of the other platform that mean nothing, or something false, here.
const std::vector<ForeignWord>& foreignWords() {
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

struct Found {
    QString text;
    QString where;
};

void addText(std::vector<Found>& out, const QString& text, const QString& where) {
    if (!text.trimmed().isEmpty()) {
        out.push_back({text, where});
    }
}

void collectModel(std::vector<Found>& out, const QAbstractItemModel& model,
                  const QModelIndex& parent, const QString& where) {
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows && row < 200; ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)}) {
                const QVariant value = index.data(role);
                if (value.canConvert<QString>()) {
                    addText(out, value.toString(), where + QStringLiteral(" (row)"));
                }
            }
            if (column == 0 && model.hasChildren(index)) {
                collectModel(out, model, index, where);
            }
        }
    }
    for (int column = 0; column < model.columnCount(parent); ++column) {
        addText(out, model.headerData(column, Qt::Horizontal).toString(),
                where + QStringLiteral(" (header)"));
    }
}

// Every text a person or a screen reader meets in a widget tree.
std::vector<Found> textsOf(const QWidget& root, const QString& page) {
    std::vector<Found> out;
    auto widgets = root.findChildren<QWidget*>();
    widgets.push_back(const_cast<QWidget*>(&root));
    for (const QWidget* widget : widgets) {
        const QString where = page + QStringLiteral(": ") + widget->metaObject()->className();
        if (const auto* view = qobject_cast<const brimvale::TextView*>(widget)) {
            addText(out, view->text(), where);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            addText(out, button->text(), where);
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            addText(out, label->text(), where);
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            addText(out, edit->placeholderText(), where);
        }
        if (const auto* items = qobject_cast<const QAbstractItemView*>(widget);
            items != nullptr && items->model() != nullptr) {
            collectModel(out, *items->model(), {}, where);
        }
        addText(out, widget->toolTip(), where + QStringLiteral(" (tool tip)"));
        addText(out, widget->accessibleName(), where + QStringLiteral(" (accessible name)"));
        addText(out, widget->accessibleDescription(),
                where + QStringLiteral(" (accessible description)"));
        addText(out, widget->windowTitle(), where + QStringLiteral(" (title)"));
    }
    return out;
}

// The pages of every module screen, Settings (with About) and the tray panel, and the shell's own
// (the main window with its sidebar, the first-run sheet, the history sheet, the notice), as the
// gallery builds them over its fixture homes. Made for each test: the module pages hold models,
// which must go while the application runs; the shell's share one model that the gallery keeps
// to the end of the process.
Registry screenPages() {
    Registry made;
    constexpr std::array adders{
        &brimvale::gallery::addSmartScanPages,    &brimvale::gallery::addCleanupPages,
        &brimvale::gallery::addPhotosPages,       &brimvale::gallery::addClutterPages,
        &brimvale::gallery::addSpaceLensPages,    &brimvale::gallery::addApplicationsPages,
        &brimvale::gallery::addPerformancePages,  &brimvale::gallery::addSettingsPages,
        &brimvale::gallery::addMenuBarPanelPages, &brimvale::gallery::addShellPages,
    };
    for (const auto add : adders) {
        add(made);
    }
    return made;
}

QString wordPattern(const QString& pattern) {
    // A leading inline flag stays in front of the word boundaries.
    if (pattern.startsWith(QStringLiteral("(?i)"))) {
        return QStringLiteral("(?i)\\b") + pattern.mid(4) + QStringLiteral("\\b");
    }
    return QStringLiteral("\\b") + pattern + QStringLiteral("\\b");
}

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
            hit = hit || c.text.contains(QRegularExpression(wordPattern(word.pattern)));
        }
        EXPECT_EQ(hit, c.foreign) << c.text.toStdString();
    }
}

TEST(LinuxWords, noScreenUsesAnotherPlatformsWords) {
    const Registry registry = screenPages();
    ASSERT_FALSE(registry.pages().empty());
    std::vector<QRegularExpression> patterns;
    for (const ForeignWord& word : foreignWords()) {
        patterns.emplace_back(wordPattern(word.pattern));
        ASSERT_TRUE(patterns.back().isValid()) << word.pattern.toStdString();
    }
    int textsRead = 0;
    for (const auto& page : registry.pages()) {
        const std::unique_ptr<QWidget> widget = page.make();
        ASSERT_NE(widget, nullptr) << page.name.toStdString();
        brimvale::testsupport::prepare(*widget, page.size);
        for (const Found& found : textsOf(*widget, page.name)) {
            ++textsRead;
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
