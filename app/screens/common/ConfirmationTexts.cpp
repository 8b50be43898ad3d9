/*
 * Words the question asked before files lose their last copy. namesInBrief shortens a list of
 * names, lastCopies fills a Confirmation with the translated title, message and button, and
 * askLastCopies either runs its callback at once or opens that confirmation to run it.
 */
#include "common/ConfirmationTexts.h"

#include <QCoreApplication>

namespace brimvale::confirmationtexts {

QString namesInBrief(const QStringList& names) {
    const qsizetype count = names.size();
    if (count == 0) {
        return {};
    }
    if (count == 1) {
        return names.front();
    }
    // Two or three names join all but the last with commas: "a, b and c". Five names show the
    // first three and "2 more".
    if (count <= namesShown) {
        return QCoreApplication::translate("ConfirmationTexts", "%1 and %2")
            .arg(names.first(count - 1).join(QStringLiteral(", ")), names.back());
    }
    return QCoreApplication::translate("ConfirmationTexts", "%1 and %2 more")
        .arg(names.first(namesShown).join(QStringLiteral(", ")),
             QString::number(count - namesShown));
}

Confirmation lastCopies(const QStringList& setNames) {
    const int count = static_cast<int>(setNames.size());
    // %n with the count lets the translation pick the singular or plural form.
    const QString files =
        QCoreApplication::translate("ConfirmationTexts", "%n file(s)", nullptr, count);
    return {
        QCoreApplication::translate("ConfirmationTexts", "This moves every copy of %1 to the Trash")
            .arg(files),
        QCoreApplication::translate(
            "ConfirmationTexts", "Every copy of %1 is selected, so none is left outside the Trash.")
            .arg(namesInBrief(setNames)),
        QCoreApplication::translate("ConfirmationTexts", "Move to Trash")};
}

QMessageBox* askLastCopies(QWidget* parent, const QStringList& emptied,
                           std::function<void(LastCopies)> go) {
    // With nothing emptied no question is asked: go runs synchronously and the caller gets null.
    if (emptied.isEmpty()) {
        go(LastCopies::keep);
        return nullptr;
    }
    // No declined callback is passed, so closing the box any other way calls go not at all.
    return openConfirmation(parent, lastCopies(emptied),
                            [go = std::move(go)] { go(LastCopies::remove); });
}

} // namespace brimvale::confirmationtexts
