/*
 * Starts a private dbus-daemon through QProcess, takes the bus address from the first line it
 * prints and kills it on destruction; a missing or silent daemon records a gtest failure and
 * leaves the address empty.
 */
#include "support/PrivateBus.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>

namespace ferrow::testsupport {

PrivateBus::PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        ADD_FAILURE() << "dbus-daemon is not installed (package dbus-daemon)";
        return;
    }
    // The daemon ends with the test process also when that process crashes or is killed.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address")});
    // Each wait allows 10 seconds for more output; a partial line keeps the loop going, and exit
    // or silence ends it.
    while (address_.isEmpty() && daemon_.waitForReadyRead(10000)) {
        if (daemon_.canReadLine()) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    EXPECT_FALSE(address_.isEmpty()) << daemon_.readAllStandardError().toStdString();
}

PrivateBus::~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
}

} // namespace ferrow::testsupport
