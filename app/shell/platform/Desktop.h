#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

namespace brimvale {

// What the application asks of the desktop: open an address with its default handler. Tests
// replace it so that nothing leaves the test. Showing a file in its folder is `Reveal`'s.
struct DesktopHooks {
    // Opens the address; false when nothing could open it.
    std::function<bool(const QUrl&)> open;

    // The desktop's own handler.
    static DesktopHooks system();
};

namespace desktop {

bool open(const QUrl& address);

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
