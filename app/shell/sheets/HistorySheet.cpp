#include "shell/sheets/HistorySheet.h"

#include "design/chrome/ModuleHeader.h"
#include "design/results/EmptyResult.h"
#include "design/results/SizeText.h"
#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/HistoryTexts.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPainter>
#include <QPromise>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace brimvale {
namespace {

// What a row whose items are no longer in the Trash says instead of Put Back.
QString standingText(RecordStanding standing) {
    return standing == RecordStanding::putBack ? HistorySheet::tr("Already put back")
                                               : HistorySheet::tr("Deleted");
}

// One record: title and "date · n items" on the left, the size and Put Back (or where its items
// went) on the right, a hairline below.
class HistoryRow : public QWidget {
public:
    HistoryRow(const HistoryItem& item, SecondaryButton** putBack, QWidget* parent)
        : QWidget(parent) {
        const ferrow::CleanRecord& record = item.record;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(metrics::space::xs, metrics::space::m, metrics::space::xs,
                                metrics::space::m);
        row->setSpacing(metrics::space::itemGap);
        auto* lines = new QVBoxLayout();
        lines->setSpacing(metrics::space::lineGap);
        auto* title = new TextView(historyTexts::title(record));
        title->setTextFont(Fonts::system(metrics::type::body, QFont::Medium));
        const QString date = historyDateText(QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(record.date.time_since_epoch())
                .count()));
        const std::int64_t items = record.itemCount();
        auto* detail = new TextView(
            HistorySheet::tr("%1 \u00B7 %2")
                .arg(date, HistorySheet::tr("%n item(s)", nullptr, static_cast<int>(items))));
        detail->setTextFont(Fonts::system(metrics::type::detail));
        detail->setColor(palette::ink2);
        lines->addWidget(title);
        lines->addWidget(detail);
        row->addLayout(lines, 1);
        auto* size = new SizeText(record.totalSize(), QFont::DemiBold);
        size->setFont(Fonts::system(metrics::type::body));
        row->addWidget(size, 0, Qt::AlignVCenter);
        if (item.standing == RecordStanding::inTrash) {
            *putBack = new SecondaryButton(HistorySheet::tr("Put Back"));
            row->addWidget(*putBack, 0, Qt::AlignVCenter);
        } else {
            auto* gone = new TextView(standingText(item.standing));
            gone->setTextFont(Fonts::system(metrics::type::caption));
            gone->setColor(palette::ink2);
            row->addWidget(gone, 0, Qt::AlignVCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(metrics::space::xs, height() - metrics::space::hairline,
                                width() - 2 * metrics::space::xs, metrics::space::hairline),
                         palette::line.resolve());
    }
};

} // namespace

QString historyDateText(const QDateTime& date) {
    return momentText(date);
}

HistorySheet::HistorySheet(AppModel& model, QWidget* parent)
    : QDialog(parent), model_(model), done_(new SecondaryButton(tr("Done"))),
      empty_(new EmptyResult(tr("No cleanups yet"), tr("Each cleanup appears here."))),
      listHost_(new QWidget()), list_(new QVBoxLayout(listHost_)) {
    setWindowTitle(tr("Cleanup History"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(620, 460);
    Appearance::adopt(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(metrics::space::pageMargin, metrics::space::pageMargin,
                               metrics::space::pageMargin, metrics::space::pageMargin);
    column->setSpacing(metrics::space::headerGap);
    column->addWidget(new ModuleHeader(
        tr("Cleanup History"), tr("Items moved to the Trash can be put back until you empty it."),
        false, done_));
    stack_ = new QStackedLayout();
    stack_->addWidget(empty_);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    stack_->addWidget(clearScroll(listHost_)); // the records' buttons take the keyboard
    column->addLayout(stack_, 1);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
    rebuild();
}

bool HistorySheet::showsEmptyResult() const {
    return stack_->currentWidget() == empty_;
}

void HistorySheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        reload();
    }
}

QFuture<void> HistorySheet::reload() {
    const std::uint64_t reading = ++readings_;
    auto shown = std::make_shared<QPromise<void>>();
    shown->start();
    // The watcher goes with the sheet, and a sheet gone takes no answer.
    auto* watcher = new QFutureWatcher<std::vector<HistoryItem>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, reading, shown] {
        if (reading == readings_ && watcher->future().resultCount() > 0) {
            items_ = watcher->result();
            rebuild();
        }
        watcher->deleteLater();
        shown->finish();
    });
    watcher->setFuture(model_.loadHistory());
    return shown->future();
}

void HistorySheet::rebuild() {
    putBackButtons_.clear();
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& item : items_) {
        SecondaryButton* button = nullptr;
        auto* row = new HistoryRow(item, &button, listHost_);
        list_->addWidget(row);
        row->show();
        putBackButtons_.push_back(button);
        if (button != nullptr) {
            const QString id = QString::fromStdString(item.record.id);
            connect(button, &QAbstractButton::clicked, this,
                    [this, id, button] { putBack(id, button); });
        }
    }
    list_->addStretch(1);
    stack_->setCurrentIndex(items_.empty() ? 0 : 1);
}

void HistorySheet::putBack(const QString& recordID, SecondaryButton* button) {
    // The restore runs on a worker; the button stays off until the list is read again.
    button->setEnabled(false);
    auto* watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        reload();
    });
    watcher->setFuture(model_.putBack(recordID));
}

} // namespace brimvale
