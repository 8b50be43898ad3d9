// The yardstick: the smallest Qt Widgets window, reporting its first paint as the application does.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Reads the VmRSS line of /proc/self/status, which is given in kilobytes, and returns bytes, e.g.
// "VmRSS:   51200 kB" gives 52,428,800; 0 when the file cannot be opened or has no such line.
long long residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!reported_) {
            reported_ = true;
            // The zero-delay timer runs the report after this paint returns; reported_ stops later
            // paints from posting a second report or exit.
            QTimer::singleShot(0, this, [] {
                std::printf("painted rss=%lld\n", residentBytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1180, 760);
    window.show();
    return QApplication::exec();
}
