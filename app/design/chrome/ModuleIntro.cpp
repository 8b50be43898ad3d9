/*
 * Builds a module's start page as one centred column: the icon, the title and message, the
 * selling-point chips, then the start button. Stretches above and below centre the column
 * vertically. A button click and the window-wide Return and Enter shortcuts all emit run(). The
 * page itself paints only the icon's glow, and only when a repaint reaches the glow's area.
 */
#include "design/chrome/ModuleIntro.h"

#include "design/chrome/FlowChips.h"
#include "design/chrome/ModuleIcon.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ScanButton.h"
#include "design/text/TextView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Opacity 0.5, radius 22 and a shift of 10 downwards; paintEvent also uses the radius and offset
// to bound its repaint check.
constexpr IconGlow iconGlow{0.5, 22, 10};

} // namespace

ModuleIntro::ModuleIntro(const QString& symbol, const QString& title, const QString& message,
                         const QStringList& points, const QString& action, QWidget* parent)
    : QWidget(parent), points_(points), icon_(new ModuleIcon(92, symbol)),
      title_(new TextView(title)), message_(new TextView(message)),
      button_(new ScanButton(action)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(metrics::space::pageMargin, metrics::space::pageMargin,
                               metrics::space::pageMargin, metrics::space::pageMargin);
    column->setSpacing(metrics::space::introGap);
    column->addStretch(1);
    column->addWidget(icon_, 0, Qt::AlignHCenter);

    title_->setTextFont(Fonts::tracked(metrics::type::introTitle, QFont::Bold, -0.4));
    title_->setAlignment(Qt::AlignCenter);
    message_->setTextFont(Fonts::system(metrics::type::lead));
    message_->setColor(palette::ink2);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_->setWordWrap(true);
    message_->setMaximumTextWidth(480);
    message_->setMaximumWidth(480);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(metrics::space::itemGap);
    texts->addWidget(title_, 0, Qt::AlignHCenter);
    texts->addWidget(message_, 0, Qt::AlignHCenter);
    column->addLayout(texts);

    // The chips take the theme of the enclosing scope when painted.
    chips_ = new FlowChips(points_, std::nullopt);
    // The width limit makes the chips wrap into several centred rows instead of one long line.
    chips_->setMaximumWidth(560);
    column->addWidget(chips_, 0, Qt::AlignHCenter);

    auto* buttonBox = new QVBoxLayout();
    // The top margin adds space between the chips and the button on top of the column's spacing.
    buttonBox->setContentsMargins(0, metrics::space::s, 0, 0);
    buttonBox->addWidget(button_, 0, Qt::AlignHCenter);
    column->addLayout(buttonBox);
    column->addStretch(1);

    connect(button_, &QAbstractButton::clicked, this, &ModuleIntro::run);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // With WindowShortcut the keys fire anywhere in the page's active window, not only where
        // the page has focus. Enter is the keypad's key.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &ModuleIntro::run);
    }
}

void ModuleIntro::paintEvent(QPaintEvent* event) {
    // The glow lies around the icon; repaints elsewhere (the start button's pulse) leave it be.
    const qreal reach = 2 * iconGlow.radius;
    const QRectF glow =
        QRectF(icon_->geometry())
            .adjusted(-reach, -reach + iconGlow.offsetY, reach, reach + iconGlow.offsetY);
    // Repaints outside that box, such as the button's, return here without painting the glow.
    if (!event->region().intersects(glow.toAlignedRect())) {
        return;
    }
    QPainter painter(this);
    paintModuleIconGlow(painter, QRectF(icon_->geometry()), icon_->currentTheme(), iconGlow);
}

} // namespace brimvale
