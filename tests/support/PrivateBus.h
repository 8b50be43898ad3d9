#pragma once

#include <QProcess>
#include <QString>

namespace ferrow::testsupport {

// A D-Bus daemon of the test's own ("dbus-daemon --session"), ended with the object, or with the
// test process when that ends otherwise (a crash, a kill; the thread that made it must live as long
// as the object, as the kernel ends the daemon with that thread). Fakes of
// the desktop's services own their names on it; the environment names it as the session or the
// system bus.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The address to connect to; empty when the daemon could not be started (the test has
    // failed then).
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace ferrow::testsupport
