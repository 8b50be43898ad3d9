// The login item as an autostart entry: its Exec line read back by the desktop's own parser
// (gio launch) runs the program by its exact path, whatever characters the path holds; switching
// it on and off, and a refusal shown as an error toast.
#include "models/AppModel.h"
#include "models/system/DesktopExec.h"
#include "models/system/LoginItem.h"

#include "app/support/AppFixture.h"
#include "app/support/Waiting.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <optional>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ferrow::testsupport::TempDir;

// A program that records the arguments it was started with, one per NUL-ended field.
QString makeRecorder(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "printf '%s\\0' \"$0\" \"$@\" > \"$RECORD.part\" && mv \"$RECORD.part\" "
                 "\"$RECORD\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Has the desktop's parser start the entry; the arguments the program saw.
QStringList launch(const QString& entryFile, const QString& record) {
    QProcess gio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RECORD"), record);
    gio.setProcessEnvironment(environment);
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entryFile});
    EXPECT_TRUE(gio.waitForFinished(30'000));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    // The program runs on its own after gio returns; its record appears whole (renamed).
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return QFile::exists(record); }, std::chrono::seconds(30)));
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList fields = QString::fromUtf8(file.readAll()).split(QChar(0));
    fields.removeLast(); // after the last NUL
    return fields;
}

TEST(LoginItemTest, DesktopParserRunsTheExactProgramPath) {
    const TempDir folder;
    const QString root = QString::fromStdString(folder.path());
    const QStringList folders{
        QStringLiteral("Brimvale Apps/plain"),
        QStringLiteral("it's \"quoted\" $HOME `date` 100%"),
        QStringLiteral("back\\slash; a&b | (c) #d * ? ~e <f>"),
        QStringLiteral("%f %u %%"),
    };
    for (const QString& name : folders) {
        SCOPED_TRACE(name.toStdString());
        const QString program =
            makeRecorder(root + QLatin1Char('/') + name + QStringLiteral("/run $1 %k.sh"));
        const AutostartEntry entry(root + QStringLiteral("/autostart"), QStringLiteral("test.app"),
                                   QStringLiteral("Test"), {program});
        ASSERT_TRUE(entry.setEnabled(true).ok());
        const QString record = root + QStringLiteral("/record");
        QFile::remove(record);
        const QStringList argv = launch(entry.filePath(), record);
        EXPECT_EQ(argv, QStringList{program});
    }
}

TEST(LoginItemTest, ArgumentsKeepTheirCharacters) {
    const TempDir folder;
    const QString root = QString::fromStdString(folder.path());
    const QString program = makeRecorder(root + QStringLiteral("/bin/recorder"));
    const QStringList arguments{QStringLiteral("--hidden"), QStringLiteral("two words"),
                                QStringLiteral("\"$PATH\" `x` \\n 50% %u"), QString()};
    const AutostartEntry entry(root + QStringLiteral("/autostart"), QStringLiteral("args.app"),
                               QStringLiteral("Args"), QStringList{program} + arguments);
    ASSERT_TRUE(entry.setEnabled(true).ok());
    EXPECT_EQ(launch(entry.filePath(), root + QStringLiteral("/record")),
              QStringList{program} + arguments);
}

TEST(LoginItemTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(desktopExec::value({QStringLiteral("/usr/bin/brimvale")}),
              QStringLiteral("/usr/bin/brimvale"));
    EXPECT_EQ(desktopExec::value({QStringLiteral("/opt/100%/b"), QStringLiteral("a b")}),
              QStringLiteral("/opt/100%%/b \"a b\""));
    // Quoting escapes the backslash, and the file format escapes it again.
    EXPECT_EQ(desktopExec::value({QStringLiteral("/a\\b")}), QStringLiteral("\"/a\\\\\\\\b\""));
}

TEST(LoginItemTest, SwitchesOnAndOffAndReadsHiddenEntriesAsOff) {
    const TempDir folder;
    const QString autostart = QString::fromStdString(folder / "autostart");
    const AutostartEntry entry(autostart, QStringLiteral("io.example.App"), QStringLiteral("App"),
                               {QStringLiteral("/usr/bin/app")});
    EXPECT_FALSE(entry.isEnabled());
    ASSERT_TRUE(entry.setEnabled(true).ok());
    EXPECT_TRUE(entry.isEnabled());
    EXPECT_EQ(entry.filePath(), autostart + QStringLiteral("/io.example.App.desktop"));
    // Nothing but the entry is left in the folder (the temporary file was renamed).
    EXPECT_EQ(QDir(autostart).entryList(QDir::Files), QStringList{"io.example.App.desktop"});
    ASSERT_TRUE(entry.setEnabled(false).ok());
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_TRUE(entry.setEnabled(false).ok()) << "switching off twice is no failure";

    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        ferrow::testsupport::writeFile(entry.filePath().toStdString(),
                                       std::string("[Desktop Entry]\nType=Application\n") +
                                           "Exec=/usr/bin/app\n" + line + "\n");
        EXPECT_FALSE(entry.isEnabled()) << line;
    }
}

// The entry is the user's file: a pipe in its place (or a link to one) reads as no entry at once,
// and a link to an entry is read as the entry.
TEST(LoginItemTest, EntryIsReadWithoutWaitingOnWhatStandsInItsPlace) {
    using ferrow::testsupport::NamedPipe;
    const TempDir folder;
    const AutostartEntry entry(QString::fromStdString(folder / "autostart"),
                               QStringLiteral("io.example.App"), QStringLiteral("App"),
                               {QStringLiteral("/usr/bin/app")});
    const std::string path = entry.filePath().toStdString();
    const std::string elsewhere = folder / "elsewhere";
    QDir().mkpath(QString::fromStdString(folder / "autostart"));
    ferrow::testsupport::writeFile(elsewhere + "/entry.desktop", entry.contents().toStdString());

    struct Case {
        const char* title;
        std::optional<std::string> pipe; // made first, where a case puts it
        std::optional<std::string> linkTo;
        bool enabled;
    };
    const std::vector<Case> cases{
        {"a pipe", path, std::nullopt, false},
        {"a link to a pipe", elsewhere + "/pipe", elsewhere + "/pipe", false},
        {"a link to an entry", std::nullopt, elsewhere + "/entry.desktop", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QFile::remove(entry.filePath());
        QFile::remove(QString::fromStdString(elsewhere + "/pipe"));
        std::vector<NamedPipe> pipes;
        if (c.pipe) {
            pipes.emplace_back(*c.pipe);
        }
        if (c.linkTo) {
            ASSERT_EQ(::symlink(c.linkTo->c_str(), path.c_str()), 0);
        }
        std::optional<bool> enabled;
        EXPECT_TRUE(
            ferrow::testsupport::returnsInTime([&] { enabled = entry.isEnabled(); }, pipes));
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST(LoginItemTest, RefusalShowsAnErrorToastAndKeepsTheState) {
    testsupport::AppFixture fixture;
    auto app = fixture.make();
    const AutostartEntry entry = AutostartEntry::forThisApplication();
    // The autostart folder cannot be made: a file stands in its place.
    const QString folder = QFileInfo(entry.filePath()).path();
    QDir().mkpath(QFileInfo(folder).path());
    QDir(folder).removeRecursively();
    ferrow::testsupport::writeFile(folder.toStdString(), "not a folder");

    loginItem::set(true, *app);
    ASSERT_TRUE(app->toast().has_value());
    EXPECT_TRUE(app->toast()->isError);
    EXPECT_FALSE(app->toast()->offersPutBack());
    EXPECT_TRUE(
        app->toast()->message.startsWith(QStringLiteral("Couldn't change Open at Login: ")));
    EXPECT_GT(app->toast()->message.size(),
              QStringLiteral("Couldn't change Open at Login: ").size());
    EXPECT_FALSE(loginItem::isEnabled());

    QFile::remove(folder);
    app->setToast(std::nullopt);
    loginItem::set(true, *app);
    EXPECT_FALSE(app->toast().has_value());
    EXPECT_TRUE(loginItem::isEnabled());
    loginItem::set(false, *app);
    EXPECT_FALSE(loginItem::isEnabled());
}

} // namespace
} // namespace brimvale
