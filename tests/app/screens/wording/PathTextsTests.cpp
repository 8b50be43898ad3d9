// File names are any bytes: a name with a newline, a tab or bytes that are not UTF-8 shows on one
// line with the odd characters made visible by marks the interface font draws, and a folder so
// named keeps a folder's icon.
#include "common/FileIconCache.h"
#include "design/results/FileIcon.h"
#include "models/PathTexts.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace brimvale {
namespace {

using ferrow::testsupport::TempDir;

TEST(PathTexts, OddCharactersShowOnOneLineWithMarksTheFontDraws) {
    // The interface font of the gallery and the tests: it has "↵" and U+FFFD, and no font here
    // has the control pictures.
    const QFont previous = QGuiApplication::font();
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    const QFontMetrics metrics(QGuiApplication::font());
    ASSERT_TRUE(metrics.inFont(QChar(0x21B5)));
    ASSERT_TRUE(metrics.inFont(QChar(QChar::ReplacementCharacter)));
    const bool pictures = metrics.inFont(QChar(0x2409));
    const QString tab = pictures ? QStringLiteral("\u2409") : QStringLiteral("\uFFFD");
    const struct {
        std::string name;
        QString shown;
    } cases[] = {
        {"plain name.txt", QStringLiteral("plain name.txt")},
        {"two\nlines.txt", QStringLiteral("two\u21B5lines.txt")},
        {"carriage\rreturn", QStringLiteral("carriage\u21B5return")},
        {"tab\there", QStringLiteral("tab") + tab + QStringLiteral("here")},
        {"latin1 caf\xe9", QStringLiteral("latin1 caf\uFFFD")},
        {"next line\xc2\x85 and separator\xe2\x80\xa8",
         QStringLiteral("next line\u21B5 and separator\u21B5")},
        {"c1 control\xc2\x9b", QStringLiteral("c1 control\uFFFD")},
        {"caf\xc3\xa9 \xf0\x9f\x93\x81", QStringLiteral("caf\u00E9 \U0001F4C1")},
        {"bell\a escape\x1b delete\x7f", QString()},
    };
    for (const auto& c : cases) {
        const QString text = pathtexts::shown(c.name);
        if (!c.shown.isNull()) {
            EXPECT_EQ(text, c.shown) << c.name;
        }
        EXPECT_EQ(text.size(), QString::fromUtf8(c.name).size()) << c.name;
        // Nothing in it starts a new line or draws as an empty box.
        for (const QChar character : text) {
            EXPECT_FALSE(character.category() == QChar::Other_Control ||
                         character.category() == QChar::Separator_Line ||
                         character.category() == QChar::Separator_Paragraph)
                << c.name << " keeps U+" << std::hex << int(character.unicode());
            if (!character.isSurrogate()) {
                EXPECT_TRUE(metrics.inFont(character))
                    << c.name << " shows U+" << std::hex << int(character.unicode());
            }
        }
    }
    // The home folder is still written "~" in front of such a name.
    const std::string home = QDir::homePath().toStdString();
    EXPECT_EQ(pathtexts::abbreviated(home + "/a\nb"), QStringLiteral("~/a\u21B5b"));
    QGuiApplication::setFont(previous);
}

TEST(PathTexts, FolderWithAnOddNameKeepsTheFolderIcon) {
    const TempDir dir;
    const struct {
        std::string name;
        bool folder;
    } entries[] = {
        {"Plain folder", true}, {"new\nline folder", true}, {"latin1 caf\xe9", true},
        {"tab\tfolder", true},  {"odd\nfile.txt", false},   {"caf\xe9.pdf", false},
    };
    const QString folderIcon = FileIcons::iconName(QStringLiteral("/"));
    for (const auto& entry : entries) {
        const std::string path = dir.path() + "/" + entry.name;
        if (entry.folder) {
            std::filesystem::create_directory(path);
        } else {
            std::ofstream(path) << "x";
        }
        const QString iconPath = pathtexts::iconPath(path);
        EXPECT_EQ(FileIcons::iconName(iconPath) == folderIcon, entry.folder) << entry.name;
    }
    // A plain folder is looked up by its own path; a file is never taken for a folder.
    EXPECT_EQ(pathtexts::iconPath(dir.path() + "/Plain folder"),
              QString::fromStdString(dir.path() + "/Plain folder"));
    EXPECT_NE(pathtexts::iconPath(dir.path() + "/odd\nfile.txt"), QStringLiteral("/"));
}

} // namespace
} // namespace brimvale
