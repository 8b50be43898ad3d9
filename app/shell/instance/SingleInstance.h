#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

namespace brimvale {

// Keeps the application to one instance per session, through the application id
// ("io.brimvale.Brimvale") as a well-known name on the session bus: the first instance owns the
// name and answers there; a later start finds the name taken, asks its owner to come forward and
// ends, so that only one window, one tray icon and one writer of the settings are ever about.
// Without a session bus, or when the owner does not answer, every start runs on its own as before.
class SingleInstance : public QObject {
    Q_OBJECT
    // The desktop's usual interface for asking a running application to come forward.
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Role {
        first,      // owns the name and answers later starts
        handedOver, // the running instance took the request: this process should end
        alone,      // no bus, or no answer from the owner: runs on its own
    };

    // Where the instance answers under its name.
    static constexpr char objectPath[] = "/io/brimvale/Brimvale";

    explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
    // Gives the name up.
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the name, or hands over to the instance that holds it (waiting for its answer while
    // it is still starting, up to `answerTimeoutMs`). Call once, before the window opens.
    [[nodiscard]] Role claim(int answerTimeoutMs = 20'000);

public slots:
    // What a later start calls over the bus. The platform data (launch and activation details)
    // is not needed here.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

signals:
    // A later start asked this instance to come forward.
    void activationRequested();

private:
    QDBusConnection bus_;
    bool owner_ = false;
};

} // namespace brimvale
