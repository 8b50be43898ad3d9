/*
 * Shows a path in the platform's file manager without blocking the GUI thread, and reports a
 * failure as a translated `failed` signal. `show` runs a copy of the current call on a detached
 * task, then continues on this object's thread. `replaceCall` swaps in another call and returns
 * the old one. The shared instance lives on the application's main thread.
 */
#include "models/Reveal.h"

#include "core/Paths.h"
#include "models/PathTexts.h"
#include "models/kit/ContinueOn.h"
#include "models/kit/GuiThread.h"
#include "models/kit/Pools.h"
#include "models/kit/ThreadHandoff.h"

#include <QCoreApplication>
#include <QThread>

namespace brimvale {

using ferrow::platform::RevealOutcome;

Reveal::Reveal()
    : call_([](const std::string& path) { return ferrow::platform::revealInFileManager(path); }) {
    // When it is first built from another thread, the object moves to the application's thread, so
    // continuations and `failed` run there.
    if (QCoreApplication::instance() != nullptr &&
        thread() != QCoreApplication::instance()->thread()) {
        moveToThread(QCoreApplication::instance()->thread());
    }
}

Reveal& Reveal::shared() {
    static Reveal reveal;
    return reveal;
}

QFuture<void> Reveal::show(const std::string& path) {
    assertGuiThread();
    // The user pressed and waits for the window.
    auto outcome = detached(Priority::userInitiated, [call = call_, path] { return call(path); });
    return continueOn(this, std::move(outcome), [this, path](RevealOutcome shown) {
        handoff::receive(handoff::toGui);
        if (shown == RevealOutcome::failed) {
            emit failed(failureText(path));
        }
    });
}

Reveal::Call Reveal::replaceCall(Call call) {
    assertGuiThread();
    return std::exchange(call_, std::move(call));
}

QString Reveal::failureText(const std::string& path) {
    return tr("Could not show \u201C%1\u201D in a folder: no file manager or program that opens "
              "folders answered.")
        .arg(pathtexts::shown(ferrow::paths::lastComponent(path)));
}

QFuture<void> revealItem(const std::string& path) {
    return Reveal::shared().show(path);
}

} // namespace brimvale
