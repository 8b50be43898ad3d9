/*
 * A rounded amber row with a lock symbol, a short or long text chosen by `compact`, and an Open
 * Settings button. lock_ is an empty widget that only holds the symbol's square in the layout;
 * paintEvent draws the symbol into its geometry. A press asks Permissions to open the settings. If
 * that fails, the answer's message becomes the button's tooltip, appears at once while the banner
 * is visible, and is emitted.
 */
#include "design/results/FullDiskAccessBanner.h"

#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "host/system/Permissions.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace brimvale {

namespace {

constexpr qreal fontSize = 12;

} // namespace

FullDiskAccessBanner::FullDiskAccessBanner(bool compact, QWidget* parent)
    : QWidget(parent), lock_(new QWidget()),
      text_(new TextView(compact ? tr("Needs Full Disk Access")
                                 : tr("Some locations need Full Disk Access: Mail attachments, "
                                      "iPhone backups and the Trash."))),
      button_(new SecondaryButton(tr("Open Settings"))) {
    // The lock's square is the symbol box for the text's 12-point size, so it sits level with the
    // text.
    const int side = static_cast<int>(std::ceil(Symbols::boxFor(fontSize)));
    lock_->setFixedSize(side, side);
    lock_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_->setTextFont(Fonts::system(fontSize));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(lock_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    // The height is fixed to what the contents need; only the width follows the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(button_, &QAbstractButton::clicked, this, &FullDiskAccessBanner::openSettings);
}

QRectF FullDiskAccessBanner::lockRect() const {
    return QRectF(lock_->geometry());
}

void FullDiskAccessBanner::openSettings() {
    const auto answer = ferrow::Permissions::openFullDiskAccessSettings();
    // On success nothing else happens and no signal is emitted.
    if (answer.opened) {
        return;
    }
    const QString message = QString::fromStdString(answer.message);
    // The tooltip stays set, so hovering over the button later shows the message again.
    button_->setToolTip(message);
    if (isVisible()) {
        // The tip appears just below the button's lower-left corner.
        QToolTip::showText(button_->mapToGlobal(QPoint(0, button_->height())), message, button_);
    }
    emit settingsAnswered(message);
}

void FullDiskAccessBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 10-point corner radius matches the row's 10-point margins.
    painter.fillPath(shapes::rounded(QRectF(rect()), 10), palette::amberSoft.resolve());
    Symbols::paint(painter, lockRect(), QStringLiteral("lock.shield"),
                   palette::amberText.resolve());
}

} // namespace brimvale
