#pragma once

#include "app/support/AppFixture.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "shell/AppDelegate.h"

#include <QApplication>

#include <memory>

namespace brimvale::testsupport {

// An application state over the test home with a manual clock, and its delegate without a tray
// unless told; onboarding already finished unless told.
struct ShellFixture {
    AppFixture app;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppDelegate> delegate;

    explicit ShellFixture(bool onboarded = true, bool tray = false) {
        if (onboarded) {
            app.prefs->set(QStringLiteral("onboarded"), true);
        }
        model = app.make();
        delegate = std::make_unique<AppDelegate>(
            *model, AppDelegate::Options{[tray] { return tray; }, false});
    }
    ~ShellFixture() {
        delegate.reset();
        QApplication::processEvents();
    }
};

} // namespace brimvale::testsupport
