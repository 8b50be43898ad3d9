/*
 * Builds the About tab as one centred column, with stretches above and below keeping the block
 * vertically centred. The column holds the 80-pixel application icon, the product name, the
 * version line, a wrapped note on where data stays, a row of three links divided by bars, and the
 * home-page link. Each link is a plain label that opens its address with the desktop's default
 * handler. The constructor appends the links to links_ in the order made, and the link row is then
 * filled by index.
 */
#include "screens/settings/AboutSettings.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Between a link and the bars beside it.
constexpr int linkGap = 14;

// A text link in the tint's colour (the palette's link colour, read at paint time) that opens its
// address with the desktop's default handler when clicked.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QUrl address, const QFont& font, QWidget* parent)
        : QLabel(text, parent), address_(std::move(address)) {
        setFont(font);
        // Plain text, so a label's text is never read as rich text or markup.
        setTextFormat(Qt::PlainText);
        setForegroundRole(QPalette::Link);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
    }

protected:
    // Opens only when the left button is released inside the label, so a press dragged off it does
    // nothing; the base handler still runs afterwards.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            QDesktopServices::openUrl(address_);
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    QUrl address_;
};

QLabel* link(const QString& text, const QUrl& address, const QFont& font, QWidget* parent) {
    return new LinkLabel(text, address, font, parent);
}

// A thin "|" divider placed between two links, in the faint ink3 colour.
TextView* bar(QWidget* parent) {
    auto* text = new TextView(QStringLiteral("|"), parent);
    text->setTextFont(Fonts::system(type::subtitle, QFont::Medium));
    text->setColor(palette::ink3);
    return text;
}

} // namespace

AboutSettings::AboutSettings(const QString& version, const QIcon& appIcon,
                             const SettingsHooks::Links& links, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::rowGap);
    column->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setAccessibleName(tr("Application icon"));
    icon->setFixedSize(80, 80);
    // Rendered at the widget's device pixel ratio when built, so the pixmap is sharp on
    // high-density screens; scaled contents keep it at the fixed 80 by 80.
    icon->setPixmap(appIcon.pixmap(QSize(80, 80), devicePixelRatioF()));
    icon->setScaledContents(true);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* name = new TextView(QStringLiteral("Brimvale"), this);
    name->setTextFont(Fonts::system(type::headline, QFont::Bold));
    column->addWidget(name, 0, Qt::AlignHCenter);

    // The version is put into the translated text, so a translation can place it elsewhere in the
    // phrase.
    version_ = new TextView(tr("Version %1").arg(version), this);
    version_->setTextFont(Fonts::system(type::body));
    version_->setColor(palette::ink2);
    column->addWidget(version_, 0, Qt::AlignHCenter);

    note_ = new TextView(tr("Everything is scanned on this computer. Cleanups go to the Trash and "
                            "can be put back from History. Usage and crash reports stay on this "
                            "computer: nothing is sent."),
                         this);
    note_->setTextFont(Fonts::system(type::callout));
    note_->setColor(palette::ink2);
    note_->setAlignment(Qt::AlignHCenter);
    note_->setWordWrap(true);
    // Capped at 360 pixels so the centred note wraps into a narrow block instead of spanning the
    // window.
    note_->setMaximumTextWidth(360);
    column->addWidget(note_, 0, Qt::AlignHCenter);

    column->addSpacing(space::smallGap);
    auto* row = new QHBoxLayout;
    row->setSpacing(linkGap);
    const QFont linkFont = Fonts::system(type::subtitle, QFont::Medium);
    links_ << link(tr("Privacy"), links.privacy, linkFont, this);
    links_ << link(tr("Support"), links.support, linkFont, this);
    links_ << link(tr("Contact"), links.contact, linkFont, this);
    // Indices 0 to 2 are the three links just added; the bars go only between them, never at the
    // ends.
    row->addWidget(links_[0]);
    row->addWidget(bar(this));
    row->addWidget(links_[1]);
    row->addWidget(bar(this));
    row->addWidget(links_[2]);
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignHCenter);

    // The home link shows the domain text but opens links.home; it becomes links_[3], on a line of
    // its own in the smaller callout font.
    links_ << link(links.domain, links.home, Fonts::system(type::callout), this);
    column->addWidget(links_[3], 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace brimvale
