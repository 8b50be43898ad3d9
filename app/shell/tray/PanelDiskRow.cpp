/*
 * Shows the startup disk as one row of the tray panel: a fixed name with the free space
 * right-aligned, a storage bar, and a junk line below that stays hidden until there is junk to
 * name. The constructor only builds the layout with an empty bar, and every figure arrives later
 * through setFigures. Each call to setFigures rewrites all three parts from one disk reading and
 * one junk count, so the row never mixes figures from two different readings.
 */
#include "shell/tray/PanelDiskRow.h"

#include "core/StartupDisk.h"
#include "design/progress/StorageBar.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "shell/tray/PanelTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// Fixed identifiers for the two bar segments, so each call to setSegments names the same segments
// again.
const QUuid usedSegment =
    QUuid::fromString(QStringLiteral("{6d1f7c52-0d55-4f43-9a55-3b7f6c1e0a01}"));
const QUuid junkSegment =
    QUuid::fromString(QStringLiteral("{6d1f7c52-0d55-4f43-9a55-3b7f6c1e0a02}"));

} // namespace

PanelDiskRow::PanelDiskRow(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(metrics::space::smallGap);

    auto* top = new QHBoxLayout();
    top->setSpacing(metrics::space::itemGap);
    // The startup volume goes by this fixed name, whatever its label.
    auto* name = new TextView(QString::fromUtf8(ferrow::startupDiskName), this);
    name->setTextFont(Fonts::system(metrics::type::callout, QFont::Medium));
    top->addWidget(name, 0, Qt::AlignVCenter);
    top->addStretch(1);
    free_ = new TextView(QString(), this);
    free_->setTextFont(Fonts::monospacedDigits(metrics::type::detail));
    free_->setOpacity(0.55);
    free_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(free_, 0, Qt::AlignVCenter);
    column->addLayout(top);

    // The bar starts with no segments and a zero scale, and stays that way until the first
    // setFigures.
    bar_ = new StorageBar({}, 0, barHeight, this);
    column->addWidget(bar_);

    junk_ = new TextView(QString(), this);
    junk_->setTextFont(Fonts::system(metrics::type::caption));
    junk_->setOpacity(0.55);
    // Ignoring the text's width hint lets a long junk line fit the row's width instead of widening
    // the panel.
    junk_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    junk_->hide();
    column->addWidget(junk_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Both segments are measured against the disk total: with total 500 GB, available 200 GB and junk
// 30 GB, used is 300 GB, and that splits into 270 GB neutral followed by 30 GB amber, out of 500.
void PanelDiskRow::setFigures(const ferrow::DiskInfo& disk, std::int64_t junk) {
    free_->setText(panelTexts::freeSpace(disk.available));
    // Junk larger than the used space leaves the used segment negative: no width.
    const auto used = static_cast<qreal>(disk.total) - static_cast<qreal>(disk.available);
    bar_->setSegments({{usedSegment, used - static_cast<qreal>(junk), palette::neutralSegment},
                       {junkSegment, static_cast<qreal>(junk), palette::amber}},
                      static_cast<qreal>(disk.total));
    junk_->setText(panelTexts::junkLine(junk));
    // A count of zero or less hides the line, even though its text was already set.
    junk_->setVisible(junk >= 1);
}

} // namespace brimvale
