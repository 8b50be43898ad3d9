#pragma once

#include <QList>
#include <QWidget>

class QLayout;
class QVBoxLayout;

namespace brimvale {

class ModuleHeader;

// The top of a module's results page: the module's icon, its title over the summary line, the
// page's actions on the far side, and the rows beneath them (tabs, a storage bar, a banner), set
// in from the page's edges by the page margin. The module's colours come from the page's theme.
class ResultsHeader : public QWidget {
    Q_OBJECT
public:
    // `actions` sit on the far side, left to right, a button's gap apart; the header takes them.
    ResultsHeader(const QString& title, const QString& summary, const QList<QWidget*>& actions = {},
                  QWidget* parent = nullptr);

    // A row under the title and those added before it, the width of the header.
    void addRow(QWidget* row);
    void addRow(QLayout* row);
    void setSummary(const QString& summary);
    // Where the header stands in from the page's edges: the page margin all round unless set.
    void setInsets(const QMargins& insets);

    ModuleHeader* header() const { return header_; }

private:
    QVBoxLayout* column_;
    ModuleHeader* header_;
};

} // namespace brimvale
