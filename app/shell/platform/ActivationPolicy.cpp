/*
 * Keeps a process-wide policy state that reports its changes, plus a helper that brings a window
 * to the front.
 */
#include "shell/platform/ActivationPolicy.h"

#include <QWidget>

namespace brimvale {

ActivationPolicy& ActivationPolicy::instance() {
    static ActivationPolicy policy;
    return policy;
}

void ActivationPolicy::setPolicy(Policy policy) {
    if (policy_ == policy) {
        return;
    }
    policy_ = policy;
    emit policyChanged(policy);
}

void ActivationPolicy::activate(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // The window is restored from minimized before it is raised, so it comes forward at its normal
    // size.
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

} // namespace brimvale
