#include "shell/sheets/HistorySheet.h"

#include "design/chrome/ModuleHeader.h"
#include "design/results/EmptyResult.h"
#include "design/results/SizeText.h"
#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// One record: title and "date · n items" on the left, the size and Put Back (or "Deleted") on
// the right, a hairline below.
class HistoryRow : public QWidget {
public:
    HistoryRow(const ferrow::CleanRecord& record, SecondaryButton** putBack, QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 4 + 4, 4, 4 + 4);
        row->setSpacing(8);
        auto* lines = new QVBoxLayout();
        lines->setSpacing(2);
        auto* title = new TextView(QString::fromStdString(record.title));
        title->setTextFont(Fonts::system(13, QFont::Medium));
        auto* detail =
            new TextView(historyDateText(QDateTime::fromMSecsSinceEpoch(
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 record.date.time_since_epoch())
                                 .count())) +
                         QStringLiteral(" \u00B7 ") + QString::number(record.entries.size()) +
                         QStringLiteral(" items"));
        detail->setTextFont(Fonts::system(11.5));
        detail->setColor(palette::ink2);
        lines->addWidget(title);
        lines->addWidget(detail);
        row->addLayout(lines, 1);
        auto* size = new SizeText(record.totalSize(), QFont::DemiBold);
        size->setFont(Fonts::system(13));
        row->addWidget(size, 0, Qt::AlignVCenter);
        if (record.canPutBack()) {
            *putBack = new SecondaryButton(QObject::tr("Put Back"));
            row->addWidget(*putBack, 0, Qt::AlignVCenter);
        } else {
            auto* deleted = new TextView(QObject::tr("Deleted"));
            deleted->setTextFont(Fonts::system(11));
            deleted->setColor(palette::ink2);
            row->addWidget(deleted, 0, Qt::AlignVCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(4, height() - 1, width() - 8, 1), palette::line.resolve());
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
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(new ModuleHeader(
        tr("Cleanup History"), tr("Items moved to the Trash can be put back until you empty it."),
        false, done_));
    stack_ = new QStackedLayout();
    stack_->addWidget(empty_);
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    scroll->setWidget(listHost_);
    // The backdrop shows through the list (setting the widget makes it opaque).
    listHost_->setAutoFillBackground(false);
    stack_->addWidget(scroll);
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

void HistorySheet::reload() {
    records_ = model_.engines().trash->history();
    rebuild();
}

void HistorySheet::rebuild() {
    putBackButtons_.clear();
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& record : records_) {
        SecondaryButton* button = nullptr;
        auto* row = new HistoryRow(record, &button, listHost_);
        list_->addWidget(row);
        row->show();
        putBackButtons_.push_back(button);
        if (button != nullptr) {
            const QString id = QString::fromStdString(record.id);
            connect(button, &QAbstractButton::clicked, this,
                    [this, id, button] { putBack(id, button); });
        }
    }
    list_->addStretch(1);
    stack_->setCurrentIndex(records_.empty() ? 0 : 1);
}

void HistorySheet::putBack(const QString& recordID, SecondaryButton* button) {
    // The restore runs on a worker; the button stays off until the list is read again.
    button->setEnabled(false);
    model_.putBack(recordID).then(this, [this](int) { reload(); });
}

} // namespace brimvale
