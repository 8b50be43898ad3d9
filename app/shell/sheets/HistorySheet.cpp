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

#include <functional>
#include <memory>

namespace brimvale {
namespace {

// What a row whose items are no longer in the Trash says instead of Put Back.
QString standingText(RecordStanding standing) {
    return standing == RecordStanding::putBack ? HistorySheet::tr("Already put back")
                                               : HistorySheet::tr("Deleted");
}

// When a record's removal was made, in words.
QString dateText(const ferrow::CleanRecord& record) {
    return historyDateText(QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(record.date.time_since_epoch())
            .count()));
}

// One record: title and "date · n items" on the left, the size and Put Back (or where its items
// went) on the right, a hairline below. The record is the row's for good; what it holds and where
// its items are follow the history (showItem).
class HistoryRow : public QWidget {
public:
    // `putBack` is called when the row's Put Back is clicked.
    using PutBack = std::function<void(SecondaryButton* button)>;

    HistoryRow(const HistoryItem& item, PutBack putBack, QWidget* parent)
        : QWidget(parent), putBack_(std::move(putBack)), lines_(new QHBoxLayout(this)),
          title_(new TextView(historyTexts::title(item.record))), detail_(new TextView),
          size_(new SizeText(item.record.totalSize(), QFont::DemiBold)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        lines_->setContentsMargins(metrics::space::xs, metrics::space::m, metrics::space::xs,
                                   metrics::space::m);
        lines_->setSpacing(metrics::space::itemGap);
        auto* lines = new QVBoxLayout();
        lines->setSpacing(metrics::space::lineGap);
        title_->setTextFont(Fonts::system(metrics::type::body, QFont::Medium));
        detail_->setTextFont(Fonts::system(metrics::type::detail));
        detail_->setColor(palette::ink2);
        lines->addWidget(title_);
        lines->addWidget(detail_);
        lines_->addLayout(lines, 1);
        size_->setFont(Fonts::system(metrics::type::body));
        lines_->addWidget(size_, 0, Qt::AlignVCenter);
        showItem(item);
    }

    // Put Back while the record's items are in the Trash (ready again after a reading); null
    // otherwise.
    SecondaryButton* putBackButton() const { return button_; }

    void showItem(const HistoryItem& item) {
        const ferrow::CleanRecord& record = item.record;
        title_->setText(historyTexts::title(record));
        const auto items = static_cast<int>(record.itemCount());
        detail_->setText(
            HistorySheet::tr("%1 \u00B7 %2")
                .arg(dateText(record), HistorySheet::tr("%n item(s)", nullptr, items)));
        size_->setBytes(record.totalSize());
        if (item.standing == RecordStanding::inTrash) {
            delete standing_;
            standing_ = nullptr;
            if (button_ == nullptr) {
                button_ = new SecondaryButton(HistorySheet::tr("Put Back"));
                connect(button_, &QAbstractButton::clicked, this, [this] { putBack_(button_); });
                lines_->addWidget(button_, 0, Qt::AlignVCenter);
            }
            button_->setEnabled(true);
            return;
        }
        delete button_;
        button_ = nullptr;
        if (standing_ == nullptr) {
            standing_ = new TextView;
            standing_->setTextFont(Fonts::system(metrics::type::caption));
            standing_->setColor(palette::ink2);
            lines_->addWidget(standing_, 0, Qt::AlignVCenter);
        }
        standing_->setText(standingText(item.standing));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(metrics::space::xs, height() - metrics::space::hairline,
                                width() - 2 * metrics::space::xs, metrics::space::hairline),
                         palette::line.resolve());
    }

private:
    PutBack putBack_;
    QHBoxLayout* lines_;
    TextView* title_;
    TextView* detail_;
    SizeText* size_;
    SecondaryButton* button_ = nullptr;
    TextView* standing_ = nullptr;
};

} // namespace

QString historyDateText(const QDateTime& date) {
    return momentText(date);
}

HistorySheet::HistorySheet(AppModel& model, QWidget* parent)
    : QDialog(parent), model_(model), done_(new SecondaryButton(tr("Done"))),
      empty_(new EmptyResult(tr("No cleanups yet"), tr("Each cleanup appears here."))),
      listHost_(new QWidget()), list_(new QVBoxLayout(listHost_)), rows_(list_) {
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
    list_->addStretch(1);
    stack_->addWidget(clearScroll(listHost_)); // the records' buttons take the keyboard
    column->addLayout(stack_, 1);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
    relist();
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
            relist();
        }
        watcher->deleteLater();
        shown->finish();
    });
    watcher->setFuture(model_.loadHistory());
    return shown->future();
}

void HistorySheet::relist() {
    std::vector<std::string> ids;
    ids.reserve(items_.size());
    for (const auto& item : items_) {
        ids.push_back(item.record.id);
    }
    rows_.setKeys(
        ids,
        [this](std::size_t index) -> QWidget* {
            auto* row = new HistoryRow(
                items_[index],
                [this, id = QString::fromStdString(items_[index].record.id)](
                    SecondaryButton* button) { putBack(id, button); },
                listHost_);
            row->show();
            return row;
        },
        [this](std::size_t index, QWidget* row) {
            static_cast<HistoryRow*>(row)->showItem(items_[index]);
        });
    putBackButtons_.clear();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        putBackButtons_.push_back(static_cast<HistoryRow*>(rows_.row(index))->putBackButton());
    }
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
