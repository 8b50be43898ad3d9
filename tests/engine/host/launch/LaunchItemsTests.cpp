/*
 * Checks LaunchItem and LaunchItems: the three domains' names, titles and folders; how an owner
 * and a missing-program flag are derived; parsing of launchctl's print-disabled and list output;
 * loading property lists from domain folders into sorted items; and enabling, disabling and
 * removing jobs. Fixture tests run against FakeLaunchctl, which replays canned answers and records
 * arguments, and a FakeAdminBackend installed through useAdminBackend, which records the script
 * and prompt of each privileged run. User agents go straight to launchctl in the gui/<uid> domain.
 * Global daemons are switched in the system domain through one admin script per call.
 */
#include "host/launch/LaunchItems.h"

#include "core/Paths.h"
#include "host/shell/AdminRunner.h"
#include "host/trash/Trasher.h"
#include "platform/fs/PathChecks.h"
#include "platform/plist/PropertyList.h"
#include "support/FakeAdminBackend.h"
#include "support/FakeLaunchctl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include <sys/stat.h>

namespace ferrow {
namespace {

using Domain = LaunchItem::Domain;
using platform::PlistValue;
using testsupport::FakeAdminBackend;
using testsupport::FakeLaunchctl;
using testsupport::TempDir;
using Args = std::vector<std::string>;

// Builds a property-list dictionary from a map, so members come out sorted by key.
PlistValue dict(std::map<std::string, PlistValue> members) {
    return PlistValue(PlistValue::Dictionary(members.begin(), members.end()));
}
PlistValue text(std::string value) {
    return PlistValue(std::move(value));
}
// An array whose members are all texts, the form a ProgramArguments entry takes.
PlistValue texts(std::vector<std::string> values) {
    PlistValue::Array array;
    for (auto& value : values) {
        array.push_back(text(std::move(value)));
    }
    return PlistValue(std::move(array));
}

// Creates the parent folder first. ASSERT only returns from this helper, so callers keep going
// after a failed write.
void writePlist(const std::string& path, const PlistValue& value) {
    testsupport::makeDirs(paths::parent(path));
    ASSERT_TRUE(platform::writeXmlPropertyList(path, value)) << path;
}

// The per-user launchd domain, using the uid from the environment.
std::string gui() {
    return "gui/" + std::to_string(platform::Environment::current()->uid);
}

// An item as if it were loaded from the test home's LaunchAgents folder, with the file named after
// the label. No file is written.
LaunchItem agent(std::string label, std::optional<std::string> program = std::nullopt) {
    LaunchItem item;
    item.url =
        paths::appending(testsupport::testHome(), "Library/LaunchAgents/" + label + ".plist");
    item.label = std::move(label);
    item.program = std::move(program);
    return item;
}

// Reuses agent() and then moves the url to /Library/LaunchDaemons and sets the domain, so no
// daemon file exists on disk.
LaunchItem daemon(std::string label) {
    LaunchItem item = agent(std::move(label));
    item.url = "/Library/LaunchDaemons/" + item.label + ".plist";
    item.domain = Domain::globalDaemon;
    return item;
}

// The pointer points into `items` and is only valid while that vector lives.
const LaunchItem* find(const std::vector<LaunchItem>& items, const std::string& label) {
    for (const auto& item : items) {
        if (item.label == label) {
            return &item;
        }
    }
    return nullptr;
}

class LaunchItemsTest : public ::testing::Test {
protected:
    // Going through resolvedFolder puts the files where load() reads user agents.
    std::string userFolder() const { return LaunchItems::resolvedFolder(Domain::userAgent); }

    FakeLaunchctl launchctl;
    // Members are built in order, so the admin backend is installed after FakeLaunchctl's
    // environment and its scope ends first.
    std::shared_ptr<FakeAdminBackend> admin = std::make_shared<FakeAdminBackend>();
    platform::ScopedEnvironment adminScope = testsupport::useAdminBackend(admin);
};

TEST(LaunchItemDomainTest, TableOfDomains) {
    struct Row {
        Domain domain;
        std::string raw, title, folder;
        bool needsAdmin;
    };
    const std::vector<Row> rows{
        {Domain::userAgent, "userAgent", "Your startup items", "~/Library/LaunchAgents", false},
        {Domain::globalAgent, "globalAgent", "Startup items for all users", "/Library/LaunchAgents",
         false},
        {Domain::globalDaemon, "globalDaemon", "System services", "/Library/LaunchDaemons", true},
    };
    // allCases must list the domains in the table's order.
    ASSERT_EQ(LaunchItem::allCases.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(LaunchItem::allCases[i], row.domain);
        EXPECT_EQ(LaunchItem::rawValue(row.domain), row.raw);
        EXPECT_EQ(LaunchItem::domainFromRawValue(row.raw), row.domain);
        EXPECT_EQ(LaunchItem::title(row.domain), row.title);
        EXPECT_EQ(LaunchItem::folder(row.domain), row.folder);
        EXPECT_EQ(LaunchItem::needsAdmin(row.domain), row.needsAdmin);
    }
    // Raw values must match exactly: a change of case, a shortened name, an empty string and a
    // trailing blank are all refused.
    for (const char* other : {"UserAgent", "user", "", "globalDaemon "}) {
        EXPECT_EQ(LaunchItem::domainFromRawValue(other), std::nullopt) << other;
    }
    // Only the user folder is resolved against the test home; the global folders are unchanged.
    EXPECT_EQ(LaunchItems::resolvedFolder(Domain::userAgent),
              testsupport::testHome() + "/Library/LaunchAgents");
    EXPECT_EQ(LaunchItems::resolvedFolder(Domain::globalDaemon), "/Library/LaunchDaemons");
}

TEST(LaunchItemTest, OwnerAndMissingProgram) {
    TempDir dir;
    testsupport::writeFile(dir / "tool", "#!/bin/sh\n");
    testsupport::makeDirs(dir / "Helper.app/Contents/MacOS");
    struct Row {
        std::string label;
        std::optional<std::string> program;
        std::string owner;
        bool missing;
    };
    // Missing is true only for a program path that does not exist. With no program it is false.
    // The owner is the outermost .app name when ".app/" is in the program path (A.app/B.app gives
    // "A"). Otherwise it is the second non-empty dot component of the label, with each dash part
    // given an upper-case first letter and lower-case rest ("ACME" gives "Acme", "my-corp" gives
    // "My-Corp"). A label with a single component stays as it is.
    const std::vector<Row> rows{
        {"com.example.agent", "/Applications/Foo Bar.app/Contents/MacOS/agent", "Foo Bar", true},
        {"x", "/Applications/Foo.app/Contents/MacOS/foo", "Foo", true},
        {"x", "/A.app/B.app/Contents/MacOS/b", "A", true},
        {"org.sample.tool", dir / "tool", "Sample", false},
        {"org.sample.tool", dir / "Helper.app", "Sample", false}, // ".app" without a "/" after
        {"org.sample.x", dir / "Helper.app/Contents", "Helper", false}, // a folder exists too
        {"com.example.updater", std::nullopt, "Example", false},
        {"com.my-corp.x", std::nullopt, "My-Corp", false},
        {"com.ACME.x", std::nullopt, "Acme", false},
        {"..com..example..", std::nullopt, "Example", false},
        {"localjob", std::nullopt, "localjob", false},
        {"localjob.", std::nullopt, "localjob.", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label + " " + row.program.value_or("(none)"));
        LaunchItem item = agent(row.label, row.program);
        EXPECT_EQ(item.owner(), row.owner);
        EXPECT_EQ(item.programMissing(), row.missing);
    }
}

TEST_F(LaunchItemsTest, QueriesParseLaunchctlOutput) {
    // Only a quoted label followed by "=> true" or "=> disabled" counts as disabled. "enabled",
    // "false", an unquoted label and an unclosed quote are all left out.
    launchctl.answer("disabled-user", "disabled services = {\n"
                                      "\t\"com.example.job\" => true\n"
                                      "\t\"com.example.off\" => disabled\n"
                                      "\t\"com.example.on\" => enabled\n"
                                      "\t\"com.example.false\" => false\n"
                                      "\tcom.example.unquoted => true\n"
                                      "\t\"com.example.open => true\n"
                                      "}\n");
    // Blank lines and a missing header do not stop the system answer from being read.
    launchctl.answer("disabled-system", "\n\n\"com.example.daemon\" => disabled\n");
    // The first line is skipped as a header, the third tab field is the label, and a line with no
    // tab counts whole, as "solo" does. The blank lines and the line with an empty label give
    // nothing.
    launchctl.answer("list", "PID\tStatus\tLabel\n"
                             "-\t0\tcom.example.job\n"
                             "412\t0\tcom.example.running\t\n"
                             "\t\t\n"
                             "\n"
                             "solo\n");

    EXPECT_EQ(LaunchItems::disabledLabels(gui()),
              (std::set<std::string>{"com.example.job", "com.example.off"}));
    EXPECT_EQ(LaunchItems::disabledLabels("system"), std::set<std::string>{"com.example.daemon"});
    EXPECT_EQ(LaunchItems::loadedUserLabels(),
              (std::set<std::string>{"com.example.job", "com.example.running", "solo"}));
    // Each query reaches launchctl once, in this order.
    EXPECT_EQ(
        launchctl.calls(),
        (std::vector<Args>{{"print-disabled", gui()}, {"print-disabled", "system"}, {"list"}}));

    // A single line is taken as the header, so no labels are found.
    launchctl.answer("list", "com.example.header.only\n");
    EXPECT_TRUE(LaunchItems::loadedUserLabels().empty());
}

// With launchctl missing, both queries give empty sets, yet load() still reads the agent. Its
// loaded state is false rather than unknown.
TEST_F(LaunchItemsTest, MissingLaunchctlGivesEmptySets) {
    platform::Environment environment = *platform::Environment::current();
    environment.commands["launchctl"] = "/nonexistent/launchctl";
    const platform::ScopedEnvironment scope(std::move(environment));
    EXPECT_TRUE(LaunchItems::disabledLabels("system").empty());
    EXPECT_TRUE(LaunchItems::loadedUserLabels().empty());

    writePlist(userFolder() + "/com.example.a.plist", dict({{"Label", text("com.example.a")}}));
    const auto items = LaunchItems::load();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].isDisabled);
    EXPECT_EQ(items[0].isLoaded, false);
}

// The user's own agents in a fixture home: loaded, disabled and missing-program states, the
// property-list rules and the files that are not read.
TEST_F(LaunchItemsTest, LoadsAgentsOfTheHome) {
    TempDir programs;
    testsupport::writeFile(programs / "present", "#!/bin/sh\n");
    const std::string folder = userFolder();
    // When both are given, Program wins over ProgramArguments, so the absent program in the
    // arguments does not make this item missing.
    writePlist(folder + "/com.example.loaded.plist",
               dict({{"Label", text("com.example.loaded")},
                     {"Program", text(programs / "present")},
                     {"ProgramArguments", texts({programs / "absent"})},
                     {"RunAtLoad", PlistValue(true)},
                     {"KeepAlive", dict({})}}));
    // The file name differs from the label; the item takes its label from the property list. The
    // program is the first argument, and it does not exist.
    writePlist(folder + "/off.plist", dict({{"Label", text("com.example.off")},
                                            {"ProgramArguments", texts({programs / "gone", "-x"})},
                                            {"KeepAlive", PlistValue(true)}}));
    // With no Label, the label comes from the file name. An empty argument list gives no program.
    // Texts such as "yes" and "true" do not count as truth values.
    writePlist(folder + "/com.example.job.plist",
               dict({{"ProgramArguments", PlistValue(PlistValue::Array{})},
                     {"KeepAlive", text("yes")},
                     {"RunAtLoad", text("true")}}));
    // Binary property lists are read as well. An argument list that mixes a number with text gives
    // no program.
    ASSERT_TRUE(platform::writeBinaryPropertyList(
        folder + "/binary.plist",
        dict({{"Label", text("org.binary.job")},
              {"ProgramArguments",
               PlistValue(PlistValue::Array{PlistValue(std::int64_t{1}), text("/x")})},
              {"KeepAlive", PlistValue(false)}})));
    // This label is disabled only in the system answer, which does not apply to a user agent.
    writePlist(folder + "/sysonly.plist", dict({{"Label", text("com.example.sysonly")}}));
    // A truncated file, an array at the top level, an upper-case extension, a .bak file and a
    // folder named .plist are all skipped, leaving the five items checked below.
    testsupport::writeFile(folder + "/corrupt.plist", "<?xml version=\"1.0\"?><plist><dict><key>");
    writePlist(folder + "/array.plist", texts({"Label", "com.example.array"}));
    writePlist(folder + "/job.PLIST", dict({{"Label", text("com.example.upper")}}));
    writePlist(folder + "/job.plist.bak", dict({{"Label", text("com.example.bak")}}));
    testsupport::makeDirs(folder + "/folder.plist");

    launchctl.answer("disabled-user", "\"com.example.off\" => disabled\n");
    launchctl.answer("disabled-system", "\"com.example.sysonly\" => disabled\n");
    launchctl.answer("list", "PID\tStatus\tLabel\n-\t0\tcom.example.loaded\n");

    const auto items = LaunchItems::load();
    std::vector<std::string> labels;
    for (const auto& item : items) {
        labels.push_back(item.label);
        EXPECT_EQ(item.domain, Domain::userAgent);
        EXPECT_EQ(paths::parent(item.url), folder);
    }
    // Sorted by owner: "Binary" before the four of "Example", which keep the folder's order.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(labels.front(), "org.binary.job");
    EXPECT_EQ(std::set<std::string>(labels.begin() + 1, labels.end()),
              (std::set<std::string>{"com.example.loaded", "com.example.off", "com.example.job",
                                     "com.example.sysonly"}));

    const LaunchItem* loaded = find(items, "com.example.loaded");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->program, programs / "present"); // "Program" wins over its arguments
    EXPECT_FALSE(loaded->programMissing());
    EXPECT_TRUE(loaded->runAtLoad);
    EXPECT_TRUE(loaded->keepAlive); // an empty dictionary counts
    EXPECT_FALSE(loaded->isDisabled);
    EXPECT_EQ(loaded->isLoaded, true);

    const LaunchItem* off = find(items, "com.example.off");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->program, programs / "gone");
    EXPECT_TRUE(off->programMissing());
    EXPECT_TRUE(off->keepAlive);
    EXPECT_FALSE(off->runAtLoad);
    EXPECT_TRUE(off->isDisabled);
    EXPECT_EQ(off->isLoaded, false);

    const LaunchItem* job = find(items, "com.example.job"); // named after the file
    ASSERT_TRUE(job);
    EXPECT_EQ(job->program, std::nullopt);
    EXPECT_FALSE(job->programMissing());
    EXPECT_EQ(job->owner(), "Example");
    EXPECT_FALSE(job->keepAlive); // a text is not a truth value
    EXPECT_FALSE(job->runAtLoad);

    const LaunchItem* binary = find(items, "org.binary.job");
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->program, std::nullopt); // the arguments are not all texts
    EXPECT_FALSE(binary->keepAlive);

    const LaunchItem* sysonly = find(items, "com.example.sysonly");
    ASSERT_TRUE(sysonly);
    EXPECT_FALSE(sysonly->isDisabled); // disabled in the system domain only
}

TEST_F(LaunchItemsTest, SortsByDomainThenOwnerAndKeepsDaemonsUnloaded) {
    TempDir global;
    const std::string agents = global / "LaunchAgents";
    const std::string daemons = global / "LaunchDaemons";
    // b.plist and a.plist are written in that order; their order in the result follows the folder
    // listing.
    writePlist(daemons + "/b.plist", dict({{"Label", text("com.alpha.second")}}));
    writePlist(daemons + "/a.plist", dict({{"Label", text("com.alpha.first")}}));
    writePlist(agents + "/zeta.plist", dict({{"Label", text("com.zeta.agent")}}));
    // Owners come from labels: "alpha" has no dots and stays lower-case, so it sorts after "Zeta"
    // in byte order.
    writePlist(userFolder() + "/lower.plist", dict({{"Label", text("alpha")}}));
    writePlist(userFolder() + "/upper.plist", dict({{"Label", text("Zeta")}}));
    writePlist(userFolder() + "/alpha.plist", dict({{"Label", text("com.alpha.user")}}));
    launchctl.answer("disabled-user", "\"com.alpha.first\" => true\n\"com.zeta.agent\" => true\n");
    launchctl.answer("disabled-system", "\"com.alpha.second\" => true\n");
    launchctl.answer("list", "PID\tStatus\tLabel\n-\t0\tcom.alpha.first\n-\t0\tcom.zeta.agent\n");

    // Passing folders explicitly points the global domains at the temporary folders instead of
    // /Library.
    const auto items = LaunchItems::load({{Domain::userAgent, userFolder()},
                                          {Domain::globalAgent, agents},
                                          {Domain::globalDaemon, daemons}});
    std::vector<std::pair<Domain, std::string>> order;
    for (const auto& item : items) {
        order.emplace_back(item.domain, item.owner());
    }
    // Daemons with equal owners keep the folder's order, which the file system decides.
    ASSERT_EQ(items.size(), 6u);
    // The domains sort as globalAgent, globalDaemon, userAgent, which is not the order of
    // allCases. Within a domain, owners sort with upper case before lower case.
    EXPECT_EQ(order[0], std::pair(Domain::globalAgent, std::string("Zeta")));
    EXPECT_EQ(order[1], std::pair(Domain::globalDaemon, std::string("Alpha")));
    EXPECT_EQ(order[2], std::pair(Domain::globalDaemon, std::string("Alpha")));
    EXPECT_EQ(order[3], std::pair(Domain::userAgent, std::string("Alpha")));
    EXPECT_EQ(order[4], std::pair(Domain::userAgent, std::string("Zeta")));
    EXPECT_EQ(order[5], std::pair(Domain::userAgent, std::string("alpha")));

    // A global agent takes its disabled and loaded state from the GUI domain's answers.
    EXPECT_TRUE(find(items, "com.zeta.agent")->isDisabled);
    EXPECT_EQ(find(items, "com.zeta.agent")->isLoaded, true);
    // A label disabled only in the GUI domain does not make a daemon disabled, and daemons have
    // no loaded state even when their label is listed.
    EXPECT_FALSE(find(items, "com.alpha.first")->isDisabled);
    EXPECT_EQ(find(items, "com.alpha.first")->isLoaded, std::nullopt);
    EXPECT_TRUE(find(items, "com.alpha.second")->isDisabled);
    EXPECT_EQ(find(items, "com.alpha.second")->isLoaded, std::nullopt);

    // The three queries run once per load, however many jobs there are.
    EXPECT_EQ(launchctl.calls().size(), 3u);
}

TEST_F(LaunchItemsTest, SwitchesAgentsInTheGuiDomain) {
    // agent() leaves the domain at the item's default; the calls below show it is treated as a
    // user agent in the gui/<uid> domain.
    const LaunchItem item = agent("com.example.agent");
    // launchd rejecting the job does not make enabling fail.
    launchctl.answer("bootstrap", "", 5, "Bootstrap failed: 5: Input/output error\n");
    EXPECT_NO_THROW(LaunchItems::setEnabled(true, item));
    LaunchItems::setEnabled(false, item);
    // Enabling runs enable and then bootstrap with the file; disabling runs bootout and then
    // disable. None of it goes through the admin backend.
    const std::string target = gui() + "/com.example.agent";
    EXPECT_EQ(launchctl.calls(), (std::vector<Args>{{"enable", target},
                                                    {"bootstrap", gui(), item.url},
                                                    {"bootout", target},
                                                    {"disable", target}}));
    EXPECT_TRUE(admin->calls().empty());

    // A failing bootout is ignored. A failing disable throws a Failure of kind failed, whose
    // description is launchctl's error output.
    launchctl.answer("bootout", "", 3);
    launchctl.answer("disable", "", 1, "Not privileged to disable service.\n");
    try {
        LaunchItems::setEnabled(false, item);
        FAIL() << "disabling should fail";
    } catch (const AdminRunner::Failure& failure) {
        EXPECT_EQ(failure.kind(), AdminRunner::Failure::Kind::failed);
        EXPECT_EQ(failure.description(), "Not privileged to disable service.\n");
    }
}

TEST_F(LaunchItemsTest, SwitchesDaemonsBehindOnePrompt) {
    const LaunchItem item = daemon("com.example.daemon");
    const std::string tool = launchctl.path();
    // Each switch of a daemon is a single admin script. The label is single-quoted after system/.
    // The bootstrap or bootout step discards its errors and ends in `|| true`, so only enable or
    // disable can make the script fail.
    LaunchItems::setEnabled(true, item);
    LaunchItems::setEnabled(false, item);
    const auto calls = admin->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].script, tool + " enable system/'com.example.daemon' ; " + tool +
                                   " bootstrap system '/Library/LaunchDaemons/"
                                   "com.example.daemon.plist' 2>/dev/null || true");
    EXPECT_EQ(calls[1].script, tool +
                                   " bootout system/'com.example.daemon' 2>/dev/null || true ; " +
                                   tool + " disable system/'com.example.daemon'");
    // The prompt text is checked only on the first recorded call.
    EXPECT_EQ(calls[0].prompt, "Brimvale needs your password to change a background daemon.");
    EXPECT_TRUE(launchctl.calls().empty());

    // A cancelled prompt throws with kind cancelled and never reaches launchctl directly.
    admin->answerCancelled();
    try {
        LaunchItems::setEnabled(false, item);
        FAIL() << "a cancelled prompt should throw";
    } catch (const AdminRunner::Failure& failure) {
        EXPECT_EQ(failure.kind(), AdminRunner::Failure::Kind::cancelled);
    }
    EXPECT_TRUE(launchctl.calls().empty());

    // A failed admin run also throws.
    admin->answerFailed("Operation not permitted");
    EXPECT_THROW(LaunchItems::setEnabled(false, item), AdminRunner::Failure);
}

// A hostile label reaches launchctl as one argument in the daemon script, and the shell runs
// nothing of it.
TEST_F(LaunchItemsTest, DaemonLabelIsQuotedForTheShell) {
    TempDir dir;
    // The label closes the quote and chains commands. The url holds a quote and a $( )
    // substitution. answerByRunning executes the script for real.
    const std::string label = "x'; cd; touch pwned; echo '$(id)";
    LaunchItem item = daemon(label);
    item.url = dir / "it's $(here).plist";
    admin->answerByRunning();
    LaunchItems::setEnabled(true, item);
    // Each value must arrive as one unchanged argument, and the touch inside the label must not
    // create its file in the home.
    EXPECT_EQ(launchctl.calls(), (std::vector<Args>{{"enable", "system/" + label},
                                                    {"bootstrap", "system", item.url}}));
    EXPECT_FALSE(paths::exists(testsupport::testHome() + "/pwned"));
}

TEST_F(LaunchItemsTest, RefusesLabelsAndPathsLaunchctlCannotTake) {
    struct Row {
        std::string label;
        std::string url;
    };
    // Refused: an empty label, a label containing a slash, "..", a label with a newline, a
    // relative url, and a url with a NUL byte inside. The length of 10 keeps the NUL and the text
    // after it in the string.
    const std::vector<Row> rows{
        {"", "/a.plist"},
        {"com.example/../other", "/a.plist"},
        {"..", "/a.plist"},
        {"com.example.job\n--all", "/a.plist"},
        {"com.example.job", "relative.plist"},
        {"com.example.job", std::string("/a\0b.plist", 10)},
    };
    for (const Row& row : rows) {
        for (const Domain domain : {Domain::userAgent, Domain::globalDaemon}) {
            for (const bool enabled : {true, false}) {
                LaunchItem item = agent(row.label);
                item.url = row.url;
                item.domain = domain;
                EXPECT_THROW(LaunchItems::setEnabled(enabled, item), AdminRunner::Failure)
                    << row.label;
            }
        }
    }
    // Every refusal happens before anything runs, for both domains and both directions.
    EXPECT_TRUE(launchctl.calls().empty());
    EXPECT_TRUE(admin->calls().empty());
}

TEST_F(LaunchItemsTest, RemoveBootsOutAndTrashesWithARecord) {
    writePlist(userFolder() + "/com.example.gone.plist",
               dict({{"Label", text("com.example.gone")}}));
    // The list answer is only a header, so the agent is not loaded and remove() still boots it
    // out.
    launchctl.answer("list", "PID\tStatus\tLabel\n");
    const auto items = LaunchItems::load();
    ASSERT_EQ(items.size(), 1u);

    // Removal boots the job out of gui/<uid>, moves the file to the Trasher and reports the 4096
    // bytes expected for this small file as freed.
    const CleanOutcome outcome = LaunchItems::remove(items[0]);
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.freed, 4096);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(paths::exists(items[0].url));
    EXPECT_EQ(launchctl.calls().back(), (Args{"bootout", gui() + "/com.example.gone"}));

    // The first history entry is the record for this removal, and its id is returned in the
    // outcome.
    const auto history = Trasher::shared().history();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().title, "Removed startup item com.example.gone");
    EXPECT_EQ(outcome.recordID, history.front().id);
    EXPECT_TRUE(LaunchItems::load().empty());

    // A daemon is booted out of the GUI domain too; a file that is gone is a failure.
    const CleanOutcome again = LaunchItems::remove(daemon("com.example.gone"));
    // The daemon's file under /Library was never written, so the move fails: no count and one
    // failure, though bootout still ran.
    EXPECT_EQ(again.removedCount, 0);
    EXPECT_EQ(again.failures.size(), 1u);
    EXPECT_EQ(launchctl.calls().back(), (Args{"bootout", gui() + "/com.example.gone"}));
}

TEST(LaunchItemsSettings, LoginItemsPaneOpensNothing) {
    // The desktop would hand the address to its opener, which passes unknown schemes to a
    // browser. Put a recording opener first on the path and run a GUI application.
    TempDir dir;
    // The fake opener appends its arguments to a .called file next to itself. An empty PATH is
    // treated as unset.
    testsupport::writeFile(dir / "xdg-open", "#!/bin/sh\necho \"$@\" >> \"$0.called\"\n");
    ::chmod((dir / "xdg-open").c_str(), 0755);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    {
        QGuiApplication application(argc, argv);
        const auto answer = LaunchItems::openLoginItemsSettings();
        EXPECT_FALSE(answer.opened);
        EXPECT_FALSE(answer.message.empty());
        // The wait inside the application's scope gives any detached opener time to write its
        // .called file before the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(paths::exists(dir / "xdg-open.called"));
}

} // namespace
} // namespace ferrow
