#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace brimvale {

class SecondaryButton;

// "Check All" and "Uncheck All" for one list that shares the caller's selection of identifiers
// (paths or asset ids). The caller keeps the selection: it hands it in with setSelection and gets
// the whole new set back, once per press, through selectionEdited.
class CheckAllButtons : public QWidget {
    Q_OBJECT
public:
    explicit CheckAllButtons(QStringList checkable, std::optional<QStringList> all = std::nullopt,
                             QWidget* parent = nullptr);

    void setSelection(const QSet<QString>& selection);
    QSet<QString> selection() const { return selection_; }

    SecondaryButton* checkAllButton() const { return checkAll_; }
    SecondaryButton* uncheckAllButton() const { return uncheckAll_; }

signals:
    void selectionEdited(const QSet<QString>& selection);

private:
    void refresh();
    void write(QSet<QString> selection);

    QStringList checkable_;
    std::optional<QStringList> all_;
    QSet<QString> selection_;
    SecondaryButton* checkAll_;
    SecondaryButton* uncheckAll_;
};

} // namespace brimvale
