#include "shell/tray/TrayHost.h"

#include "design/style/Appearance.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "platform/loader/SharedLibrary.h"
#include "shell/platform/AppIdentity.h"
#include "shell/tray/MenuBarView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace brimvale {

namespace {

constexpr qreal cornerRadius = metrics::radius::panel;

#if QT_CONFIG(xcb)
// The X protocol's replies and cookies as libxcb lays them out; libxcb is opened only when the
// session runs on X, where Qt has loaded it already.
struct XcbCookie {
    unsigned int sequence;
};
struct XcbAtomReply {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t atom;
};
struct XcbOwnerReply {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t owner;
};

// Whether a compositing manager runs on the X display: it owns the selection _NET_WM_CM_S<n> of
// the screen it composites (the first, which Qt's windows open on).
bool xCompositorRuns(xcb_connection_t* connection) {
    static ferrow::platform::SharedLibrary xcb("libxcb.so.1");
    using InternAtom = XcbCookie(xcb_connection_t*, std::uint8_t, std::uint16_t, const char*);
    using InternAtomReply = XcbAtomReply*(xcb_connection_t*, XcbCookie, void**);
    using SelectionOwner = XcbCookie(xcb_connection_t*, std::uint32_t);
    using SelectionOwnerReply = XcbOwnerReply*(xcb_connection_t*, XcbCookie, void**);
    InternAtom* internAtom = nullptr;
    InternAtomReply* internAtomReply = nullptr;
    SelectionOwner* selectionOwner = nullptr;
    SelectionOwnerReply* selectionOwnerReply = nullptr;
    if (!xcb.resolve("xcb_intern_atom", internAtom) ||
        !xcb.resolve("xcb_intern_atom_reply", internAtomReply) ||
        !xcb.resolve("xcb_get_selection_owner", selectionOwner) ||
        !xcb.resolve("xcb_get_selection_owner_reply", selectionOwnerReply)) {
        return false;
    }
    static constexpr char name[] = "_NET_WM_CM_S0";
    const std::unique_ptr<XcbAtomReply, decltype(&std::free)> atom(
        internAtomReply(connection, internAtom(connection, 1, sizeof name - 1, name), nullptr),
        &std::free);
    if (atom == nullptr || atom->atom == 0) {
        return false;
    }
    const std::unique_ptr<XcbOwnerReply, decltype(&std::free)> owner(
        selectionOwnerReply(connection, selectionOwner(connection, atom->atom), nullptr),
        &std::free);
    return owner != nullptr && owner->owner != 0;
}
#endif

// Whether the desktop blends a translucent window over what lies beneath it. Wayland always
// does; on X only a compositing manager does, and without one the clear parts show black.
bool desktopBlendsWindows() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        return true;
    }
#if QT_CONFIG(xcb)
    // The interface is there on every platform; only X's gives a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (platform == QLatin1String("xcb") && x11 != nullptr && x11->connection() != nullptr) {
        return xCompositorRuns(x11->connection());
    }
#endif
    return false;
}

} // namespace

MenuBarPanel::MenuBarPanel(AppModel& model, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), view_(new MenuBarView(model, this)) {
    // Decided once: the attribute chooses the window's visual when the window is made.
    setAttribute(Qt::WA_TranslucentBackground, desktopBlendsWindows());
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

bool MenuBarPanel::isTranslucent() const {
    return testAttribute(Qt::WA_TranslucentBackground) &&
           (windowHandle() == nullptr || windowHandle()->format().hasAlpha());
}

void MenuBarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor canvas = palette::canvas.resolve();
    if (!isTranslucent()) {
        // Nothing blends the corners with the desktop: they take the panel's own colour rather
        // than showing black.
        painter.fillRect(rect(), canvas);
    }
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(shapes::rounded(area, cornerRadius), canvas);
    shapes::strokeInside(painter, area, {shapes::Outline::Kind::rounded, cornerRadius},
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
    icon_->setToolTip(tr("Brimvale \u00B7 %1 free").arg(label()));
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
