// File names are any bytes: a name with a newline, a tab or bytes that are not UTF-8 shows on one
// line with the odd characters made visible, and a folder so named keeps a folder's icon.
#include "common/FileIconCache.h"
#include "common/PathTexts.h"
#include "design/results/FileIcon.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace brimvale {
namespace {

using ferrow::testsupport::TempDir;

TEST(PathTexts, OddCharactersShowOnOneLineAndVisibly) {
    const struct {
        std::string name;
        QString shown;
    } cases[] = {
        {"plain name.txt", QStringLiteral("plain name.txt")},
        {"two\nlines.txt", QStringLiteral("two\u240Alines.txt")},
        {"tab\there", QStringLiteral("tab\u2409here")},
        {"carriage\rreturn", QStringLiteral("carriage\u240Dreturn")},
        {"bell\a and escape\x1b", QStringLiteral("bell\u2407 and escape\u241B")},
        {"delete\x7f", QStringLiteral("delete\u2421")},
        {"latin1 caf\xe9", QStringLiteral("latin1 caf\uFFFD")},
        {"next line\xc2\x85 and separator\xe2\x80\xa8",
         QStringLiteral("next line\u2424 and separator\u2424")},
        {"c1 control\xc2\x9b", QStringLiteral("c1 control\uFFFD")},
        {"caf\xc3\xa9 \xf0\x9f\x93\x81", QStringLiteral("caf\u00E9 \U0001F4C1")},
    };
    for (const auto& c : cases) {
        const QString text = pathtexts::shown(c.name);
        EXPECT_EQ(text, c.shown) << c.name;
        // Nothing in it starts a new line where it is drawn.
        for (const QChar character : text) {
            EXPECT_FALSE(character.category() == QChar::Other_Control ||
                         character.category() == QChar::Separator_Line ||
                         character.category() == QChar::Separator_Paragraph)
                << c.name << " keeps U+" << std::hex << int(character.unicode());
        }
    }
    // The home folder is still written "~" in front of such a name.
    const std::string home = QDir::homePath().toStdString();
    EXPECT_EQ(pathtexts::abbreviated(home + "/a\nb"), QStringLiteral("~/a\u240Ab"));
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
