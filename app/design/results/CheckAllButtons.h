#pragma once

#include "design/results/CheckAllPair.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace brimvale {

// Check All and Uncheck All for a short list that shares the caller's selection of identifiers
// (paths or asset ids) as Qt strings. The caller keeps the selection: it hands it in with
// setSelection and gets the whole new set back, once per press, through selectionEdited. Long
// lists use CheckAllPair in their own identifiers instead.
class CheckAllButtons : public CheckAllPair {
    Q_OBJECT
public:
    explicit CheckAllButtons(QStringList checkable, std::optional<QStringList> all = std::nullopt,
                             QWidget* parent = nullptr);

    // The identifiers Check All checks, for a list that changed.
    void setCheckable(QStringList checkable);
    void setSelection(const QSet<QString>& selection);
    QSet<QString> selection() const { return selection_; }

signals:
    void selectionEdited(const QSet<QString>& selection);

private:
    void write(const QSet<QString>& selection);

    QStringList checkable_;
    std::optional<QStringList> all_;
    QSet<QString> selection_;
};

} // namespace brimvale
