// The removal side of the application state: reports, Empty Trash and Put Back.
#include "models/AppModel.h"

#include "models/RemovalTexts.h"
#include "models/kit/GuiThread.h"
#include "models/kit/Pools.h"

#include <QFuture>

namespace brimvale {

void AppModel::report(const ferrow::CleanOutcome& outcome, const QString& verb) {
    assertGuiThread();
    refreshSystemState();
    setToast(removalTexts::report(outcome, verb));
}

QFuture<void> AppModel::confirmEmptyTrash() {
    assertGuiThread();
    if (hooks_.activate) {
        hooks_.activate();
    }
    const bool confirmed = hooks_.confirmEmptyTrash &&
                           hooks_.confirmEmptyTrash(removalTexts::emptyTrashMessage(),
                                                    removalTexts::emptyTrashInformative(trash_));
    if (!confirmed) {
        return QtFuture::makeReadyFuture();
    }
    return emptyTrash();
}

QFuture<void> AppModel::emptyTrash() {
    assertGuiThread();
    setEmptyingTrash(true);
    auto engine = engines_.trash;
    return continuations_.then(
        detached(Priority::normal, [engine] { return engine->empty(); }),
        [this](Result<ferrow::CleanOutcome> result) {
            if (result.ok()) {
                refreshSystemState();
                setToast(Toast::make(removalTexts::emptied(result.value())));
            } else {
                setToast(Toast::make(result.failure().description, std::nullopt, true));
            }
            setEmptyingTrash(false);
        });
}

QFuture<int> AppModel::putBack(const QString& recordID) {
    assertGuiThread();
    auto engine = engines_.trash;
    return continuations_.then(
        detached(Priority::normal,
                 [engine, id = recordID.toStdString()] { return engine->putBack(id); }),
        [this](int restored) {
            setToast(Toast::make(removalTexts::putBack(restored)));
            refreshSystemState();
            return restored;
        });
}

} // namespace brimvale
