#include "shell/QuitGuard.h"

#include "models/AppModel.h"

#include <QEventLoop>

namespace brimvale {

QuitGuard::QuitGuard(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    connect(&model_, &AppModel::isRemovingChanged, this, &QuitGuard::removalsChanged);
}

void QuitGuard::request() {
    if (!model_.isRemoving()) {
        emit quitReady();
        return;
    }
    if (waiting_) {
        return;
    }
    waiting_ = true;
    model_.setToast(
        Toast::lasting(tr("Finishing the removal\u2026 Brimvale quits once it is recorded.")));
}

void QuitGuard::removalsChanged() {
    if (waiting_ && !model_.isRemoving()) {
        waiting_ = false;
        emit quitReady();
    }
}

void QuitGuard::finishRemovals() {
    if (!model_.isRemoving()) {
        return;
    }
    QEventLoop loop;
    connect(&model_, &AppModel::isRemovingChanged, &loop, [this, &loop] {
        if (!model_.isRemoving()) {
            loop.quit();
        }
    });
    loop.exec();
}

} // namespace brimvale
