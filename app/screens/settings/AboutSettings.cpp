#include "screens/settings/AboutSettings.h"

#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// A text link that opens its address with the desktop's default handler.
QLabel* link(const QString& text, const QUrl& address, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setTextFormat(Qt::RichText);
    label->setText(
        QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>")
            .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [address](const QString&) { QDesktopServices::openUrl(address); });
    return label;
}

TextView* bar(QWidget* parent) {
    auto* text = new TextView(QStringLiteral("|"), parent);
    text->setTextFont(Fonts::system(12.5, QFont::Medium));
    text->setColor(palette::ink3);
    return text;
}

} // namespace

AboutSettings::AboutSettings(const QString& version, const SettingsHooks::Links& links,
                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setFixedSize(80, 80);
    icon->setPixmap(QApplication::windowIcon().pixmap(QSize(80, 80), devicePixelRatioF()));
    icon->setScaledContents(true);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* name = new TextView(QStringLiteral("Brimvale"), this);
    name->setTextFont(Fonts::system(18, QFont::Bold));
    column->addWidget(name, 0, Qt::AlignHCenter);

    version_ = new TextView(QStringLiteral("Version ") + version, this);
    version_->setTextFont(Fonts::system(13));
    version_->setColor(palette::ink2);
    column->addWidget(version_, 0, Qt::AlignHCenter);

    note_ = new TextView(QStringLiteral("Everything is scanned on this computer. Cleanups go to "
                                        "the Trash and can be put back from History. Usage and "
                                        "crash reports stay on this computer: nothing is sent."),
                         this);
    note_->setTextFont(Fonts::system(12));
    note_->setColor(palette::ink2);
    note_->setAlignment(Qt::AlignHCenter);
    note_->setWordWrap(true);
    note_->setMaximumTextWidth(360);
    column->addWidget(note_, 0, Qt::AlignHCenter);

    column->addSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    const QFont linkFont = Fonts::system(12.5, QFont::Medium);
    links_ << link(QStringLiteral("Privacy"), links.privacy, linkFont, this);
    links_ << link(QStringLiteral("Support"), links.support, linkFont, this);
    links_ << link(QStringLiteral("Contact"), links.contact, linkFont, this);
    row->addWidget(links_[0]);
    row->addWidget(bar(this));
    row->addWidget(links_[1]);
    row->addWidget(bar(this));
    row->addWidget(links_[2]);
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignHCenter);

    links_ << link(links.domain, links.home, Fonts::system(12), this);
    column->addWidget(links_[3], 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace brimvale
