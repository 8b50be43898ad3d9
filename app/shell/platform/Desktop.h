#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

namespace brimvale {

// What the application asks of the desktop: open an address with its default handler and show a
// file in the file manager. Tests replace both so that nothing leaves the test.
struct DesktopHooks {
    // Opens the address; false when nothing could open it.
    std::function<bool(const QUrl&)> open;
    // Shows the file selected in the file manager (or its folder); the desktop's own is `Reveal`'s,
    // which asks off the GUI thread and tells the user when nothing showed the file.
    std::function<void(const QString& path)> reveal;

    // The desktop's own handlers.
    static DesktopHooks system();
};

namespace desktop {

bool open(const QUrl& address);
void reveal(const QString& path);

// Puts other hooks in place; gives back the ones that were in force.
DesktopHooks replaceHooks(DesktopHooks hooks);

} // namespace desktop

// Replaces the desktop hooks for its lifetime.
class ScopedDesktopHooks {
public:
    explicit ScopedDesktopHooks(DesktopHooks hooks)
        : previous_(desktop::replaceHooks(std::move(hooks))) {}
    ~ScopedDesktopHooks() { desktop::replaceHooks(previous_); }
    ScopedDesktopHooks(const ScopedDesktopHooks&) = delete;
    ScopedDesktopHooks& operator=(const ScopedDesktopHooks&) = delete;

private:
    DesktopHooks previous_;
};

} // namespace brimvale
