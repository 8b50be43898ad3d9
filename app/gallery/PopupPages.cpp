// The windows the application opens over its own: a context menu, a combo box's open list and
// the confirmations, each captured as it shows, on a page of its own. They take the design
// palette of the appearance in force (see StockPalettes.h), so the dark pictures must be dark.
#include "common/Confirmation.h"
#include "design/style/ModuleTheme.h"
#include "gallery/Registry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>

namespace brimvale::gallery {
namespace {

// Shows a picture of a window taken while it was open, at the top left of the page.
class Capture : public QWidget {
public:
    explicit Capture(QPixmap picture, QWidget* parent = nullptr)
        : QWidget(parent), picture_(std::move(picture)) {}
    QSize sizeHint() const override { return picture_.deviceIndependentSize().toSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(QPoint(0, 0), picture_);
    }

private:
    QPixmap picture_;
};

// The page: the widget the window opened over, with the picture of the window beside it.
std::unique_ptr<QWidget> pageWith(QWidget* opener, const QPixmap& picture) {
    auto page = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(page.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    if (opener != nullptr) {
        opener->setParent(page.get());
        row->addWidget(opener, 0, Qt::AlignTop);
        opener->show();
    }
    row->addWidget(new Capture(picture), 0, Qt::AlignTop);
    row->addStretch(1);
    return page;
}

// A row's context menu as the map's and the lists' are: the usual commands, one unavailable,
// and the removal after a separator.
std::unique_ptr<QWidget> contextMenu() {
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.addAction(QStringLiteral("Reveal in Files"));
    menu.addAction(QStringLiteral("Copy Path"))->setEnabled(false);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move to Trash"));
    menu.setActiveAction(menu.actions().at(1));
    menu.setAttribute(Qt::WA_DontShowOnScreen);
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    const QPixmap picture = menu.grab();
    menu.hide();
    return pageWith(nullptr, picture);
}

// The appearance choice of the settings with its list open.
std::unique_ptr<QWidget> comboList() {
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
    combo->setCurrentIndex(2);
    combo->setAttribute(Qt::WA_DontShowOnScreen);
    combo->show();
    combo->showPopup();
    QApplication::processEvents();
    QWidget* list = combo->view()->window();
    const QPixmap picture = list->grab();
    combo->hidePopup();
    combo->hide();
    combo->setAttribute(Qt::WA_DontShowOnScreen, false);
    return pageWith(combo, picture);
}

// A confirmation as a module screen opens it, over a window in the module's theme.
std::unique_ptr<QWidget> confirmation(Module module, const Confirmation& question) {
    QWidget window;
    ThemeScope::set(&window, theme(module));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(900, 600);
    window.show();
    const QPointer<QMessageBox> box = openConfirmation(&window, question, [] {});
    QApplication::processEvents();
    const QPixmap picture = box->grab();
    box->close();
    QApplication::processEvents();
    return pageWith(nullptr, picture);
}

} // namespace

void addPopupPages(Registry& registry) {
    registry.add(
        {QStringLiteral("popup-context-menu"), {420, 260}, contextMenu, Module::spaceLens});
    registry.add({QStringLiteral("popup-combo-list"), {420, 200}, comboList});
    registry.add({QStringLiteral("dialog-move-to-trash"), {700, 260}, [] {
                      return confirmation(
                          Module::clutter,
                          {QStringLiteral("This moves every copy of 2 files to the Trash"),
                           QStringLiteral("No copy of holiday.mov and report.pdf stays on this "
                                          "computer. You can put them back from the Trash."),
                           QStringLiteral("Move to Trash")});
                  }});
    registry.add({QStringLiteral("dialog-empty-trash"), {700, 260}, [] {
                      return confirmation(
                          Module::smartScan,
                          {QStringLiteral("Empty the Trash?"),
                           QStringLiteral("214 items · 1.3 GB will be deleted for good, on this "
                                          "computer and connected drives. This can't be undone."),
                           QStringLiteral("Empty Trash"), QStringLiteral("trash")});
                  }});
}

} // namespace brimvale::gallery
