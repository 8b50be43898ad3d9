/*
 * Builds a results view's header row: an optional module icon, the title over the subtitle, a
 * stretch, then an optional trailing widget. The header itself paints only the icon's glow, which
 * lies beneath its child widgets; the TextViews draw the text.
 */
#include "design/chrome/ModuleHeader.h"

#include "design/chrome/ModuleIcon.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

ModuleHeader::ModuleHeader(const QString& title, const QString& subtitle, bool showsIcon,
                           QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(new TextView(title)), subtitle_(new TextView(subtitle)),
      trailing_(trailing) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics::space::headerGap);
    if (showsIcon) {
        // Made with no theme, the icon takes the enclosing scope's theme when it paints.
        icon_ = new ModuleIcon(46);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    title_->setTextFont(Fonts::tracked(metrics::type::screenTitle, QFont::Bold, -0.3));
    subtitle_->setTextFont(Fonts::system(metrics::type::subtitle));
    subtitle_->setColor(palette::ink2);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(metrics::space::titleGap);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts);
    // The stretch pushes the trailing widget to the far edge of the row.
    row->addStretch(1);
    if (trailing_ != nullptr) {
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
}

void ModuleHeader::paintEvent(QPaintEvent*) {
    if (icon_ == nullptr) {
        // Without an icon there is no glow, so the header paints nothing.
        return;
    }
    QPainter painter(this);
    // The glow uses the icon's current theme and its geometry in this widget's coordinates. It
    // lands behind the icon because a parent paints before its children.
    paintModuleIconGlow(painter, QRectF(icon_->geometry()), icon_->currentTheme(), {0.4, 10, 4});
}

void ModuleHeader::setTitle(const QString& title) {
    title_->setText(title);
}

void ModuleHeader::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

} // namespace brimvale
