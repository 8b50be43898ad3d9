// One instance per session: the first start owns the application's name on a private session bus,
// a later start (an object in this process, or the real program) hands over to it and ends, and
// without a bus, or with an owner that does not answer, every start runs on its own.
#include "PrivateBus.h"
#include "app/support/Waiting.h"
#include "shell/instance/SingleInstance.h"
#include "shell/platform/AppIdentity.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using Role = SingleInstance::Role;
using testsupport::PrivateBus;
using namespace std::chrono_literals;

QString ownerOf(QDBusConnection& connection) {
    return connection.interface()->serviceOwner(QString::fromLatin1(appIdentity::id)).value();
}

TEST(SingleInstance, FirstStartOwnsTheNameAndLaterStartsHandOverToIt) {
    PrivateBus bus;
    QDBusConnection firstBus = bus.connect(QStringLiteral("first"));
    SingleInstance first(firstBus);
    const QSignalSpy requests(&first, &SingleInstance::activationRequested);
    ASSERT_EQ(first.claim(), Role::first);
    EXPECT_EQ(ownerOf(firstBus), firstBus.baseService());

    for (const char* name : {"second", "third"}) {
        SCOPED_TRACE(name);
        QDBusConnection laterBus = bus.connect(QString::fromLatin1(name));
        SingleInstance later(laterBus);
        EXPECT_EQ(later.claim(), Role::handedOver);
        EXPECT_EQ(ownerOf(laterBus), firstBus.baseService());
    }
    EXPECT_EQ(requests.count(), 2);
}

TEST(SingleInstance, TheNameIsFreeForTheNextStartOnceTheOwnerHasGone) {
    PrivateBus bus;
    auto first = std::make_unique<SingleInstance>(bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first->claim(), Role::first);
    first.reset();

    QDBusConnection nextBus = bus.connect(QStringLiteral("next"));
    SingleInstance next(nextBus);
    EXPECT_EQ(next.claim(), Role::first);
    EXPECT_EQ(ownerOf(nextBus), nextBus.baseService());
}

// With no bus to meet on, nothing tells the starts apart: each runs as it always did.
TEST(SingleInstance, WithoutABusEveryStartRunsOnItsOwn) {
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/brimvale-bus"), QStringLiteral("none"));
    ASSERT_FALSE(none.isConnected());
    SingleInstance first(none);
    SingleInstance second(none);
    const QSignalSpy requests(&first, &SingleInstance::activationRequested);
    EXPECT_EQ(first.claim(), Role::alone);
    EXPECT_EQ(second.claim(), Role::alone);
    EXPECT_EQ(requests.count(), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

// A name held by something that does not answer (a stuck or foreign owner) must not swallow the
// start: the user would see nothing at all.
TEST(SingleInstance, AnOwnerThatDoesNotAnswerLeavesTheStartToRunOnItsOwn) {
    PrivateBus bus;
    QDBusConnection squatter = bus.connect(QStringLiteral("squatter"));
    ASSERT_TRUE(squatter.registerService(QString::fromLatin1(appIdentity::id)));

    SingleInstance start(bus.connect(QStringLiteral("start")));
    EXPECT_EQ(start.claim(2000), Role::alone);
}

// The real program, started while an instance owns the name: a plain start hands over and ends;
// a run that takes a screenshot or measures start-up keeps to itself.
TEST(SingleInstance, TheProgramHandsOverToTheRunningInstanceUnlessItIsAProbeRun) {
    PrivateBus bus;
    SingleInstance first(bus.connect(QStringLiteral("first")));
    QSignalSpy requests(&first, &SingleInstance::activationRequested);
    ASSERT_EQ(first.claim(), Role::first);

    struct Case {
        const char* name;
        QStringList arguments;
        bool handsOver;
    };
    const std::vector<Case> cases{
        {"plain start", {}, true},
        {"start-up measurement", {QStringLiteral("--report-first-paint")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(BRIMVALE_PROGRAM), c.arguments);
        // The events are served while waiting: this process is the instance that answers.
        const bool ended =
            testsupport::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30s);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_EQ(requests.count(), c.handsOver ? 1 : 0);
        EXPECT_EQ(program.readAllStandardOutput().contains("painted"), !c.handsOver);
    }
}

} // namespace
} // namespace brimvale
