#include "shell/sheets/OnboardingSheet.h"

#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "screens/common/ReadabilityTexts.h"
#include "shell/platform/AppIdentity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {
namespace {

constexpr int sheetWidth = 560;
constexpr int inset = metrics::space::listInset;

class PointSymbol : public QWidget {
public:
    PointSymbol(QString symbol, QWidget* parent) : QWidget(parent), symbol_(std::move(symbol)) {
        setFixedSize(24, qRound(Symbols::boxFor(18)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = Symbols::boxFor(18);
        Symbols::paint(painter, QRectF((width() - side) / 2, 0, side, side), symbol_,
                       palette::amberText.resolve());
    }

private:
    QString symbol_;
};

// One explained point: the symbol, then the title over the wrapping text.
QWidget* point(const QString& symbol, const QString& title, const QString& text) {
    auto* box = new QWidget();
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics::space::xl);
    row->addWidget(new PointSymbol(symbol, box), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(metrics::space::lineGap);
    auto* heading = new TextView(title);
    heading->setTextFont(Fonts::system(metrics::type::body, QFont::DemiBold));
    auto* body = new TextView(text);
    body->setTextFont(Fonts::system(metrics::type::callout));
    body->setColor(palette::ink2);
    body->setWordWrap(true);
    // Every line of the text stays in view at the sheet's width.
    body->setMinimumHeight(body->heightForWidth(sheetWidth - 2 * inset - 24 - metrics::space::xl));
    lines->addWidget(heading);
    lines->addWidget(body);
    row->addLayout(lines, 1);
    return box;
}

} // namespace

OnboardingSheet::OnboardingSheet(AppModel& model, QWidget* parent)
    : QDialog(parent), model_(model), status_(new TextView()),
      primary_(new PrimaryButton(tr("Start"))) {
    setWindowTitle(tr("Welcome to Brimvale"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    Appearance::adopt(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(metrics::space::centredGap);

    auto* header = new QHBoxLayout();
    header->setSpacing(metrics::space::xl);
    auto* icon = new QLabel();
    icon->setPixmap(appIdentity::iconPixmap(56));
    icon->setFixedSize(56, 56);
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* greeting = new QVBoxLayout();
    greeting->setSpacing(metrics::space::labelGap);
    auto* title = new TextView(tr("Welcome to Brimvale"));
    title->setTextFont(Fonts::system(metrics::type::sheetTitle, QFont::Bold));
    auto* subtitle = new TextView(
        tr("Find what takes space on this computer. Nothing is removed until you confirm."));
    subtitle->setTextFont(Fonts::system(metrics::type::subtitle));
    subtitle->setColor(palette::ink2);
    subtitle->setWordWrap(true);
    subtitle->setMinimumHeight(
        subtitle->heightForWidth(sheetWidth - 2 * inset - 56 - metrics::space::xl));
    greeting->addWidget(title);
    greeting->addWidget(subtitle);
    header->addLayout(greeting, 1);
    column->addLayout(header);

    auto* points = new QVBoxLayout();
    points->setSpacing(metrics::space::groupGap);
    points->addWidget(point(QStringLiteral("lock.shield"), tr("Reads what your user may read"),
                            tr("Folders that belong to root or to other users stay closed and are "
                               "left out of scans. Brimvale tells you which they are.")));
    points->addWidget(point(
        QStringLiteral("arrow.uturn.backward.circle"), tr("Everything goes to the Trash first"),
        tr("Cleanups can be put back from History until you empty the Trash.")));
    points->addWidget(point(QStringLiteral("key"), tr("Your password only for system files"),
                            tr("The system asks for it when you remove system caches or run "
                               "maintenance tasks.")));
    column->addLayout(points);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(metrics::space::itemGap);
    status_->setTextFont(Fonts::system(metrics::type::callout));
    status_->setWordWrap(true);
    bottom->addWidget(status_, 1, Qt::AlignVCenter);
    bottom->addWidget(primary_, 0, Qt::AlignVCenter);
    column->addLayout(bottom);

    adjustSize();
    connect(primary_, &QAbstractButton::clicked, this, &OnboardingSheet::finish);
    connect(&model_, &AppModel::unreadableFoldersChanged, this, &OnboardingSheet::sync);
    sync();
}

void OnboardingSheet::sync() {
    const auto& folders = model_.unreadableFolders();
    const bool readable = !folders || folders->empty();
    status_->setText(folders && !folders->empty() ? readabilitytexts::naming(*folders)
                                                  : readabilitytexts::summary(folders));
    status_->setColor(readable ? palette::keep : palette::amberText);
    status_->setToolTip(folders ? readabilitytexts::details(*folders) : QString());
}

void OnboardingSheet::finish() {
    model_.prefs().set(setting::onboarded, true);
    model_.refreshSystemState();
    accept();
}

} // namespace brimvale
