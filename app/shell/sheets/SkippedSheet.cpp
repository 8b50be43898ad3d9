#include "shell/sheets/SkippedSheet.h"

#include "design/chrome/ModuleHeader.h"
#include "design/style/Appearance.h"
#include "design/style/Metrics.h"
#include "design/surfaces/SecondaryButton.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// Measures each row at the width its column has now, so that a wrapped reason gets the lines it
// needs.
class WrappingDelegate final : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeWidget* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int width = view_->columnWidth(index.column()) - 8;
        if (width > 0) {
            const QRect text = option.fontMetrics.boundingRect(
                QRect(0, 0, width, 100'000), Qt::TextWordWrap, index.data().toString());
            size.setHeight(std::max(size.height(), text.height() + 4));
        }
        return size;
    }

private:
    QTreeWidget* view_;
};

} // namespace

SkippedSheet::SkippedSheet(const std::vector<SkippedItem>& items, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget), done_(new SecondaryButton(tr("Done"))) {
    const QString title = tr("%n item(s) were skipped", nullptr, static_cast<int>(items.size()));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    resize(620, 360);
    Appearance::adopt(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(metrics::space::pageMargin, metrics::space::pageMargin,
                               metrics::space::pageMargin, metrics::space::pageMargin);
    column->setSpacing(metrics::space::headerGap);
    column->addWidget(new ModuleHeader(
        title, tr("These items stayed where they were, for the reason given."), false, done_));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Item"), tr("Reason")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(false);
    list_->setWordWrap(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(tr("Skipped items"));
    list_->header()->setStretchLastSection(true);
    // A reason is read whole: it wraps within its column, and the rows are measured again
    // whenever the columns change width.
    list_->setTextElideMode(Qt::ElideNone);
    list_->setItemDelegate(new WrappingDelegate(list_));
    connect(list_->header(), &QHeaderView::sectionResized, list_,
            [this] { list_->doItemsLayout(); });
    for (const SkippedItem& item : items) {
        auto* row = new QTreeWidgetItem(list_, {item.path, item.reason});
        row->setToolTip(0, item.path);
        row->setToolTip(1, item.reason);
    }
    list_->resizeColumnToContents(0);
    list_->setColumnWidth(0, std::min(list_->columnWidth(0), 260));
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    column->addWidget(list_, 1);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
    list_->setFocus();
}

} // namespace brimvale
