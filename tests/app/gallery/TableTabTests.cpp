// Every list, table and tree of every gallery page is one Tab stop: Tab and Shift+Tab leave it for
// the next control and never walk its cells, so the controls after a table stay reachable.
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "design/style/Appearance.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

using gallery::Page;

// A view with rows that Tab can reach: the one the keyboard could be trapped in.
bool reachableWithRows(const QAbstractItemView& view) {
    return view.isVisible() && view.isEnabled() && (view.focusPolicy() & Qt::TabFocus) &&
           view.model() != nullptr && view.model()->rowCount() > 0;
}

// Another Tab stop of the window than `view` and its inside.
bool hasOtherStop(QWidget& window, const QAbstractItemView& view) {
    for (QWidget* each : window.findChildren<QWidget*>()) {
        if (each != &view && !view.isAncestorOf(each) && each->isVisible() && each->isEnabled() &&
            (each->focusPolicy() & Qt::TabFocus)) {
            return true;
        }
    }
    return false;
}

TEST(GalleryTableKeys, TabAndShiftTabLeaveEveryTable) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    std::set<QString> kinds;
    for (const Page& page : registry.pages()) {
        const std::unique_ptr<QWidget> shown =
            gallery::show(page, gallery::sizeIn(page, gallery::windowSizes.front()), false);
        QApplication::processEvents();
        QApplication::setActiveWindow(shown.get());
        for (QAbstractItemView* view : shown->findChildren<QAbstractItemView*>()) {
            if (!reachableWithRows(*view) || !hasOtherStop(*shown, *view)) {
                continue;
            }
            const QString where = page.name + QStringLiteral(": ") +
                                  QString::fromLatin1(view->metaObject()->className());
            kinds.insert(QString::fromLatin1(view->metaObject()->className()));
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                view->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(view->hasFocus()) << where.toStdString();
                view->setCurrentIndex(view->model()->index(0, 0));
                const QModelIndex before = view->currentIndex();
                QTest::keyClick(view, key,
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* now = QApplication::focusWidget();
                EXPECT_TRUE(now != view && !view->isAncestorOf(now))
                    << where.toStdString()
                    << (key == Qt::Key_Tab ? " keeps Tab" : " keeps Backtab");
                EXPECT_EQ(view->currentIndex(), before) << where.toStdString();
            }
        }
    }
    // The pages hold the plain tables, the check tables and the lists of the screens.
    EXPECT_TRUE(kinds.contains(QStringLiteral("QTableView")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("brimvale::CheckTableView")));
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
