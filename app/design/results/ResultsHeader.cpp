/*
 * Builds the top of a results page as one vertical column. The ModuleHeader with the title, the
 * summary and the trailing actions comes first, and rows added later go beneath it, all inset by
 * the page margin. The actions are merged into a single trailing widget before the ModuleHeader is
 * built. Later calls only append to the column, change the summary or change the insets.
 */
#include "design/results/ResultsHeader.h"

#include "design/chrome/ModuleHeader.h"
#include "design/style/Metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brimvale {
namespace {

namespace space = metrics::space;

// The actions as the header's trailing widget: one stands alone, several share a row.
QWidget* actionsOf(const QList<QWidget*>& actions) {
    if (actions.isEmpty()) {
        return nullptr;
    }
    if (actions.size() == 1) {
        return actions.front();
    }
    // With several actions, a holder with a margin-free row lines them up one item gap apart, and
    // that holder goes to the ModuleHeader as its one trailing widget.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::itemGap);
    for (QWidget* action : actions) {
        row->addWidget(action);
    }
    return holder;
}

} // namespace

ResultsHeader::ResultsHeader(const QString& title, const QString& summary,
                             const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)),
      header_(new ModuleHeader(title, summary, true, actionsOf(actions))) {
    column_->setContentsMargins(space::pageMargin, space::pageMargin, space::pageMargin,
                                space::pageMargin);
    column_->setSpacing(space::headerGap);
    column_->addWidget(header_);
}

void ResultsHeader::addRow(QWidget* row) {
    column_->addWidget(row);
}

void ResultsHeader::addRow(QLayout* row) {
    column_->addLayout(row);
}

void ResultsHeader::setSummary(const QString& summary) {
    header_->setSubtitle(summary);
}

void ResultsHeader::setInsets(const QMargins& insets) {
    column_->setContentsMargins(insets);
}

} // namespace brimvale
