#include "shell/tray/TrayHost.h"

#include "design/style/Appearance.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "shell/platform/AppIdentity.h"
#include "shell/tray/MenuBarView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace brimvale {

MenuBarPanel::MenuBarPanel(AppModel& model, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), view_(new MenuBarView(model, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel is as tall as its contents, which grow once the first sample is in.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(view_);
    Appearance::adopt(this);
}

void MenuBarPanel::popUpAt(const QRect& iconArea) {
    iconArea_ = iconArea;
    pointer_ = QCursor::pos();
    adjustSize();
    place();
    show();
}

void MenuBarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        place();
    }
}

void MenuBarPanel::place() {
    const bool byIcon = iconArea_.isValid();
    const QPoint anchor = byIcon ? iconArea_.bottomLeft() : pointer_;
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QRect place(anchor, size());
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        if (place.bottom() > available.bottom()) {
            place.moveBottom((byIcon ? iconArea_.top() : anchor.y()) - 1);
        }
        place.moveLeft(std::clamp(place.left(), available.left(),
                                  std::max(available.left(), available.right() - width())));
        place.moveTop(std::max(place.top(), available.top()));
    }
    move(place.topLeft());
}

void MenuBarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(shapes::rounded(area, 12), palette::canvas.resolve());
    shapes::strokeInside(painter, area, {shapes::Outline::Kind::rounded, 12},
                         palette::line.resolve());
}

TrayHost::TrayHost(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), icon_(new QSystemTrayIcon(appIdentity::icon(), this)),
      menu_(std::make_unique<QMenu>()) {
    menu_->addAction(tr("Open Brimvale"), this, &TrayHost::openRequested);
    menu_->addSeparator();
    menu_->addAction(tr("Quit"), this, &TrayHost::quitRequested);
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    togglePanel();
                }
            });
    connect(&model_, &AppModel::diskChanged, this, &TrayHost::syncLabel);
    syncLabel();
    icon_->show();
}

TrayHost::~TrayHost() {
    delete panel_;
}

QString TrayHost::label() const {
    return sizeText(model_.disk().available);
}

void TrayHost::syncLabel() {
    icon_->setToolTip(QStringLiteral("Brimvale \u00B7 ") + label() + tr(" free"));
}

void TrayHost::togglePanel() {
    if (panel_ == nullptr) {
        panel_ = new MenuBarPanel(model_);
        MenuBarView* view = panel_->view();
        connect(view, &MenuBarView::openRequested, this, &TrayHost::openRequested);
        connect(view, &MenuBarView::smartScanRequested, this, &TrayHost::smartScanRequested);
        connect(view, &MenuBarView::settingsRequested, this, &TrayHost::settingsRequested);
        connect(view, &MenuBarView::quitRequested, this, &TrayHost::quitRequested);
    }
    if (panel_->isVisible()) {
        panel_->close();
        return;
    }
    panel_->popUpAt(icon_->geometry());
}

} // namespace brimvale
