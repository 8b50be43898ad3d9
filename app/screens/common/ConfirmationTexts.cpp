#include "common/ConfirmationTexts.h"

namespace brimvale::confirmationtexts {

QString namesInBrief(const QStringList& names) {
    const qsizetype count = names.size();
    if (count == 0) {
        return {};
    }
    if (count == 1) {
        return names.front();
    }
    if (count <= namesShown) {
        return names.first(count - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
               names.back();
    }
    return names.first(namesShown).join(QStringLiteral(", ")) +
           QStringLiteral(" and %1 more").arg(count - namesShown);
}

Confirmation lastCopies(const QStringList& setNames) {
    const qsizetype count = setNames.size();
    const QString files =
        count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
    return {QStringLiteral("This moves every copy of %1 to the Trash").arg(files),
            QStringLiteral("Every copy of %1 is selected, so none is left outside the Trash.")
                .arg(namesInBrief(setNames)),
            QStringLiteral("Move to Trash")};
}

} // namespace brimvale::confirmationtexts
