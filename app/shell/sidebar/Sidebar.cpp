#include "shell/sidebar/Sidebar.h"

#include "core/StartupDisk.h"
#include "design/chrome/ModuleIcon.h"
#include "design/focus/FocusRing.h"
#include "design/focus/ReturnKey.h"
#include "design/progress/StorageBar.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/surfaces/ClearScroll.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PhotosModel.h"
#include "screens/common/ReadabilityTexts.h"
#include "shell/sidebar/SidebarAccessibility.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {
namespace {

constexpr int rowHeight = 32;
constexpr qreal rowIconSize = 22;

QString bytesText(std::int64_t bytes) {
    return sizeText(bytes);
}

// A section header ("Modules"), in line with the rows' icons.
QWidget* sectionHeader(const QString& text) {
    auto* holder = new QWidget();
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(metrics::space::panelPadding, metrics::space::l,
                            metrics::space::panelPadding, metrics::space::xs);
    auto* header = new TextView(text);
    header->setTextFont(Fonts::system(metrics::type::caption, QFont::DemiBold));
    header->setColor(palette::ink3);
    row->addWidget(header);
    return holder;
}

// The footer's line on readable folders: "All folders readable" with a shield, or how many
// folders this user cannot read with a lock; pressing it lists them with their reasons.
class AccessButton : public QAbstractButton {
public:
    explicit AccessButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    void setFolders(const std::optional<std::vector<ferrow::UnreadableFolder>>& folders) {
        access_ = !folders || folders->empty();
        setText(readabilitytexts::summary(folders));
        setAccessibleName(text());
        setToolTip(folders ? readabilitytexts::details(*folders) : QString());
        setEnabled(!access_);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const QFontMetrics textMetrics(Fonts::system(metrics::type::detail));
        const int side = qRound(Symbols::boxFor(metrics::type::callout));
        return {side + metrics::space::smallGap + textMetrics.horizontalAdvance(text()) +
                    2 * ringRoom,
                std::max(textMetrics.height(), side) + 2 * ringRoom};
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!returnKey::press(*this, *event)) {
            QAbstractButton::keyPressEvent(event);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        focusRing::paint(painter, *this, QRectF(rect()),
                         {shapes::Outline::Kind::rounded, metrics::radius::smallButton});
        const qreal side = Symbols::boxFor(metrics::type::callout);
        const QRectF box(ringRoom, (height() - side) / 2, side, side);
        const ColorPair colour = access_ ? palette::keep : palette::amberText;
        Symbols::paint(painter, box,
                       access_ ? QStringLiteral("checkmark.shield.fill")
                               : QStringLiteral("lock.shield"),
                       colour.resolve());
        painter.setFont(Fonts::system(metrics::type::detail));
        QColor text = palette().color(QPalette::WindowText);
        if (isDown()) {
            text.setAlphaF(0.6);
        }
        painter.setPen(text);
        painter.drawText(QRectF(ringRoom + side + metrics::space::smallGap, 0,
                                width() - 2 * ringRoom - side - metrics::space::smallGap, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, this->text());
    }

private:
    // Room around the content for the focus ring.
    static constexpr int ringRoom = 4;

    bool access_ = false;
};

} // namespace

SidebarRow::SidebarRow(Module module, QWidget* parent) : QAbstractButton(parent), module_(module) {
    setCheckable(true);
    setText(title(module));
    setAccessibleName(title(module));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sidebarAccessibility::install();
}

void SidebarRow::keyPressEvent(QKeyEvent* event) {
    if (returnKey::press(*this, *event)) {
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        emit stepRequested(Step::previous);
        break;
    case Qt::Key_Down:
        emit stepRequested(Step::next);
        break;
    case Qt::Key_Home:
        emit stepRequested(Step::first);
        break;
    case Qt::Key_End:
        emit stepRequested(Step::last);
        break;
    default:
        QAbstractButton::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SidebarRow::setBadge(std::optional<std::int64_t> bytes) {
    const QString badge = bytes && *bytes >= 1 ? bytesText(*bytes) : QString();
    if (badge != badge_) {
        badge_ = badge;
        update();
    }
}

QSize SidebarRow::sizeHint() const {
    return {180, rowHeight};
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(metrics::space::m, metrics::space::hairline,
                                                -metrics::space::m, -metrics::space::hairline);
    if (isChecked()) {
        QColor selected = palette::amber.resolve();
        selected.setAlphaF(0.22);
        painter.fillPath(shapes::rounded(area, metrics::radius::row), selected);
    } else if (underMouse()) {
        painter.fillPath(shapes::rounded(area, metrics::radius::row), palette::primaryTextAt(0.05));
    }
    const QRectF icon(area.left() + metrics::space::s, area.center().y() - rowIconSize / 2,
                      rowIconSize, rowIconSize);
    paintModuleIcon(painter, icon, theme(module_));
    const qreal textLeft = icon.right() + metrics::space::m;
    QRectF textArea(textLeft, area.top(), area.right() - metrics::space::m - textLeft,
                    area.height());
    if (!badge_.isEmpty()) {
        const QFont badgeFont = Fonts::monospacedDigits(metrics::type::caption);
        painter.setFont(badgeFont);
        painter.setPen(palette::secondaryForeground());
        const qreal badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge_);
        painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, badge_);
        textArea.setRight(textArea.right() - badgeWidth - metrics::space::smallGap);
    }
    painter.setFont(Fonts::system(metrics::type::body));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        textArea, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, textArea.width()));
    focusRing::paint(painter, *this, area, {shapes::Outline::Kind::rounded, metrics::radius::row});
}

SidebarFooter::SidebarFooter(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), free_(new TextView()), bar_(new StorageBar({}, 0, 6)),
      access_(new AccessButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(metrics::space::panelPadding, metrics::space::panelPadding,
                               metrics::space::panelPadding, metrics::space::panelPadding);
    column->setSpacing(metrics::space::l);
    auto* disk = new QVBoxLayout();
    disk->setSpacing(metrics::space::smallGap);
    auto* line = new QHBoxLayout();
    line->setSpacing(metrics::space::labelGap);
    // The startup disk keeps one name, whatever the volume is called.
    auto* name = new TextView(QString::fromUtf8(ferrow::startupDiskName));
    name->setTextFont(Fonts::system(metrics::type::detail, QFont::DemiBold));
    free_->setTextFont(Fonts::monospacedDigits(metrics::type::caption));
    free_->setColor(std::nullopt);
    line->addWidget(name);
    line->addStretch(1);
    line->addWidget(free_);
    disk->addLayout(line);
    disk->addWidget(bar_);
    column->addLayout(disk);
    column->addWidget(access_, 0, Qt::AlignLeft);
    connect(access_, &QAbstractButton::clicked, this, &SidebarFooter::showUnreadable);
    connect(&model_, &AppModel::diskChanged, this, &SidebarFooter::sync);
    connect(&model_, &AppModel::unreadableFoldersChanged, this, &SidebarFooter::sync);
    sync();
}

void SidebarFooter::sync() {
    const auto& disk = model_.disk();
    free_->setText(tr("%1 free").arg(bytesText(disk.available)));
    free_->setOpacity(1.0);
    const qreal total = static_cast<qreal>(disk.total);
    bar_->setSegments({{QUuid::createUuid(), static_cast<qreal>(disk.total - disk.available),
                        palette::neutralSegment}},
                      total);
    static_cast<AccessButton*>(access_)->setFolders(model_.unreadableFolders());
}

void SidebarFooter::showUnreadable() {
    const auto& folders = model_.unreadableFolders();
    if (!folders || folders->empty()) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, readabilitytexts::summary(folders),
                                readabilitytexts::naming(*folders), QMessageBox::Close, window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(
        tr("Brimvale reads only what your user may read, so what these folders hold is left out "
           "of every scan. Their owners can open them.\n\n%1")
            .arg(readabilitytexts::details(*folders)));
    box->open();
    unreadableBox_ = box;
}

Sidebar::Sidebar(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), footer_(new SidebarFooter(model)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* listHost = new SidebarModuleList();
    QScrollArea* scroll = clearScroll(listHost); // the rows take the focus, never the list's frame
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QVBoxLayout(listHost);
    list->setContentsMargins(0, metrics::space::l, 0, metrics::space::l);
    list->setSpacing(metrics::space::lineGap);
    auto* group = new QButtonGroup(this);
    group->setExclusive(false); // no selection leaves every row unchecked
    auto addRow = [&](Module module) {
        auto* row = new SidebarRow(module);
        rows_[module] = row;
        order_.push_back(row);
        group->addButton(row);
        list->addWidget(row);
        connect(row, &QAbstractButton::clicked, this, [this, module] {
            model_.setSelection(module);
            syncSelection(); // a click on the selected row keeps it checked
        });
        connect(row, &SidebarRow::stepRequested, this,
                [this, row](SidebarRow::Step where) { step(row, where); });
    };
    addRow(Module::smartScan);
    list->addWidget(sectionHeader(tr("Modules")));
    for (const Module module : {Module::cleanup, Module::photos, Module::clutter, Module::spaceLens,
                                Module::applications, Module::performance}) {
        addRow(module);
    }
    list->addSpacing(metrics::space::groupGap);
    addRow(Module::settings);
    list->addStretch(1);
    outer->addWidget(scroll, 1);
    outer->addWidget(footer_);

    connect(&model_, &AppModel::selectionChanged, this, &Sidebar::syncSelection);
    connect(&model_.cleanup(), &CleanupModel::resultsChanged, this, &Sidebar::syncBadges);
    connect(&model_.photos(), &PhotosModel::resultChanged, this, &Sidebar::syncBadges);
    connect(&model_.photos(), &PhotosModel::phaseChanged, this, &Sidebar::syncBadges);
    connect(&model_.clutter().largeFiles(), &ClutterLargeFiles::listChanged, this,
            &Sidebar::syncBadges);
    connect(&model_.apps(), &ApplicationsModel::orphansChanged, this, &Sidebar::syncBadges);
    syncSelection();
    syncBadges();
}

void Sidebar::syncSelection() {
    const auto selection = model_.selection();
    bool holdsKeyboard = false;
    SidebarRow* selectedRow = nullptr;
    for (SidebarRow* row : order_) {
        const bool selected = selection == row->module();
        holdsKeyboard = holdsKeyboard || row->hasFocus();
        row->setChecked(selected);
        if (selected) {
            selectedRow = row;
        }
        // Tab reaches the list once, at the selected row (the first without a selection); a
        // click still focuses any row.
        const bool tabStop = selected || (!selection && row == order_.front());
        row->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // A module chosen elsewhere (a shortcut, the menu) takes the keyboard with it while the list
    // holds it, so the ring never marks a row other than the selected one.
    if (holdsKeyboard && selectedRow != nullptr && !selectedRow->hasFocus()) {
        selectedRow->setFocus(Qt::OtherFocusReason);
    }
}

void Sidebar::step(const SidebarRow* from, SidebarRow::Step where) {
    const auto at = std::find(order_.begin(), order_.end(), from);
    if (at == order_.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(at - order_.begin());
    std::size_t target = 0;
    switch (where) {
    case SidebarRow::Step::previous:
        target = index == 0 ? 0 : index - 1;
        break;
    case SidebarRow::Step::next:
        target = std::min(index + 1, order_.size() - 1);
        break;
    case SidebarRow::Step::first:
        target = 0;
        break;
    case SidebarRow::Step::last:
        target = order_.size() - 1;
        break;
    }
    SidebarRow* row = order_[target];
    model_.setSelection(row->module());
    syncSelection();
    row->setFocus(Qt::OtherFocusReason);
}

void Sidebar::syncBadges() {
    rows_.at(Module::cleanup)->setBadge(model_.cleanup().totalSize());
    rows_.at(Module::photos)->setBadge(model_.photos().reclaimable());
    rows_.at(Module::clutter)->setBadge(model_.clutter().largeFiles().total());
    rows_.at(Module::applications)->setBadge(model_.apps().orphansTotal());
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A sidebar a shade off the canvas, with a hairline to the detail column.
    painter.fillRect(rect(), palette::sunk.resolve());
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), palette::line.resolve());
}

} // namespace brimvale
