#pragma once

#include "platform/desktop/Desktop.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace brimvale {

// Shows items in the file manager for the whole application. The desktop may take seconds to
// answer (a file manager started on demand over the session bus, then the folder opener), so the
// call runs on a worker; when it comes to nothing, `failed` tells the user why, in words, on the
// GUI thread (the application state shows it in the toast).
class Reveal final : public QObject {
    Q_OBJECT

public:
    // What shows an item: the desktop's `revealInFileManager` unless a test put another in place.
    // Called on a worker.
    using Call = std::function<ferrow::platform::RevealOutcome(const std::string& path)>;

    // The application's one, living on the GUI thread.
    static Reveal& shared();

    // Shows the item at `path` selected in its folder. On the GUI thread. The future finishes once
    // the outcome has been told (or needed no word).
    QFuture<void> show(const std::string& path);

    // Puts another call in place; gives back the one that was in force.
    Call replaceCall(Call call);

    // What the user reads when nothing could show the item at `path`.
    static QString failureText(const std::string& path);

signals:
    void failed(const QString& message);

private:
    Reveal();

    Call call_;
};

// `Reveal::shared().show(path)`, for the screens' reveal hooks.
QFuture<void> revealItem(const std::string& path);

// Replaces the call that shows items for its lifetime.
class ScopedRevealCall {
public:
    explicit ScopedRevealCall(Reveal::Call call)
        : previous_(Reveal::shared().replaceCall(std::move(call))) {}
    ~ScopedRevealCall() { Reveal::shared().replaceCall(std::move(previous_)); }
    ScopedRevealCall(const ScopedRevealCall&) = delete;
    ScopedRevealCall& operator=(const ScopedRevealCall&) = delete;

private:
    Reveal::Call previous_;
};

} // namespace brimvale
