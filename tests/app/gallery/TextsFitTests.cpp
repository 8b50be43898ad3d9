// The texts that used to be cut, on the gallery's pages where the window is its default size
// (1180 x 760) and its smallest (980 x 640): the rule titles of the Cleanup list, the failure
// toast, the reason the pictures folder cannot be read, and a folder name holding a newline.
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "cleanup/CleanupResults.h"
#include "cleanup/ItemPane.h"
#include "cleanup/RuleList.h"
#include "design/style/Appearance.h"
#include "design/text/TextView.h"
#include "screens/photos/PhotosScreen.h"
#include "shell/toast/ToastView.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QSplitter>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using gallery::Page;

// Returns the registered page with this exact name. Throwing when none matches makes a renamed or
// dropped page fail the test with its name, instead of leaving the caller with no page to use.
const Page& pageNamed(const gallery::Registry& registry, const QString& name) {
    for (const Page& page : registry.pages()) {
        if (page.name == name) {
            return page;
        }
    }
    throw std::runtime_error("no gallery page " + name.toStdString());
}

// Formats a window size for failure messages: QSize(980, 640) becomes "980 x 640".
std::string sizeName(QSize window) {
    return std::to_string(window.width()) + " x " + std::to_string(window.height());
}

// The page laid out as the window of that size shows it.
std::unique_ptr<QWidget> shownIn(const Page& page, QSize window) {
    // The page is shown at the size gallery::sizeIn gives for this window. processEvents then lets
    // posted events, such as pending layout requests, run, so geometry and truncation are settled
    // before any test reads them.
    std::unique_ptr<QWidget> shown = gallery::show(page, gallery::sizeIn(page, window), false);
    QCoreApplication::processEvents();
    return shown;
}

// For both window sizes, every rule title of the Cleanup list is whole, the list is at least as
// wide as it wants, and the item pane beside it keeps at least its minimum width inside the split
// view.
TEST(GalleryTextsFit, RuleTitlesShowWholeAndTheItemPaneKeepsItsRoom) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    const Page& page = pageNamed(registry, QStringLiteral("cleanup-results"));
    // Each window size gets a freshly shown page, so one size's layout never carries into the
    // next.
    for (const QSize window : gallery::windowSizes) {
        const auto shown = shownIn(page, window);
        auto* results = shown->findChild<CleanupResults*>();
        ASSERT_NE(results, nullptr);
        const RuleList* list = results->ruleList();
        QStringList titles;
        // Every TextView under the rule list counts as a title here, and each must be untruncated.
        // The texts are also gathered so the next checks can find the longest titles among them.
        for (const auto* text : list->findChildren<const TextView*>()) {
            titles << text->text();
            EXPECT_FALSE(text->isTruncated())
                << "\"" << text->text().toStdString() << "\" in " << sizeName(window);
        }
        // The longest titles of the catalogue are among those listed.
        EXPECT_TRUE(titles.contains(QStringLiteral("npm, pnpm & Yarn caches")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Command-line tool caches")));
        // fittingWidth is the width the list asks for. The list may be wider than that but never
        // narrower.
        EXPECT_GE(list->width(), list->fittingWidth()) << sizeName(window);
        // Within the split view, beside an item pane of its least width or more.
        const QSplitter* split = results->split();
        // The pane's geometry is relative to its parent, and it is compared with the splitter's
        // own rect. Its right edge must not pass the splitter's right edge.
        EXPECT_GE(results->itemPane()->width(), results->itemPane()->minimumWidth());
        EXPECT_LE(results->itemPane()->geometry().right(), split->rect().right());
        // The splitter's origin is mapped into the shown widget's coordinates, so the whole
        // splitter, not only its top-left corner, must lie inside the page.
        EXPECT_TRUE(
            shown->rect().contains(QRect(split->mapTo(shown.get(), QPoint(0, 0)), split->size())))
            << sizeName(window);
    }
    // Puts the appearance override back to the light scheme before the next test runs.
    Appearance::setOverride(Appearance::Scheme::light);
}

TEST(GalleryTextsFit, TheFailureToastStaysInsideTheWindowAndShowsItsWholeMessage) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    const Page& page = pageNamed(registry, QStringLiteral("shell-error-toast"));
    for (const QSize window : gallery::windowSizes) {
        const auto shown = shownIn(page, window);
        auto* toast = shown->findChild<ToastView*>();
        ASSERT_NE(toast, nullptr);
        ASSERT_TRUE(toast->isVisible());
        // The toast's parent widget is the area that the capsule and the close button must stay
        // inside.
        const QWidget* area = toast->parentWidget();
        // capsuleRect is fractional and in the toast's own coordinates. toAlignedRect rounds it
        // outward to whole pixels, and translating by pos moves it into the parent's coordinates.
        // For example, (0.5, 0, 100 x 30) at a toast position of (20, 40) becomes (20, 40, 101 x
        // 30).
        const QRect capsule = toast->capsuleRect().toAlignedRect().translated(toast->pos());
        EXPECT_TRUE(area->rect().contains(capsule)) << sizeName(window);
        const QWidget* close = toast->closeButton();
        // The close button is mapped into the area's coordinates the same way, so a button pushed
        // past the window's edge fails even when the capsule fits.
        EXPECT_TRUE(area->rect().contains(QRect(close->mapTo(area, QPoint(0, 0)), close->size())))
            << sizeName(window);
        EXPECT_FALSE(toast->messageView()->isTruncated()) << sizeName(window);
        // The ending of the expected message must be present in full, so a shortened or different
        // message fails as well as a truncated one.
        EXPECT_TRUE(toast->messageView()->text().endsWith(QStringLiteral("another program")));
    }
    Appearance::setOverride(Appearance::Scheme::light);
}

TEST(GalleryTextsFit, TheReasonThePicturesCannotBeReadShowsWhole) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    const Page& page = pageNamed(registry, QStringLiteral("photos-access-unreadable"));
    for (const QSize window : gallery::windowSizes) {
        const auto shown = shownIn(page, window);
        auto* screen = shown->findChild<PhotosScreen*>();
        ASSERT_NE(screen, nullptr);
        const TextView* reason = screen->accessMessage();
        ASSERT_TRUE(reason->isVisible());
        EXPECT_TRUE(reason->text().contains(QStringLiteral("the folder's owner")));
        EXPECT_FALSE(reason->isTruncated()) << sizeName(window);
        // The message must be at least as tall as heightForWidth asks for at its current width, so
        // every wrapped line has room, not only the first.
        EXPECT_GE(reason->height(), reason->heightForWidth(reason->width())) << sizeName(window);
    }
    Appearance::setOverride(Appearance::Scheme::light);
}

TEST(GalleryTextsFit, AFolderNameWithANewlineShowsOnOneLineInSpaceLens) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    const Page& page = pageNamed(registry, QStringLiteral("spacelens-folder"));
    for (const QSize window : gallery::windowSizes) {
        const auto shown = shownIn(page, window);
        const TextView* name = nullptr;
        // The loop keeps the last TextView whose text contains "clips". If no text matches, name
        // stays null and the assertion below stops the test.
        for (const auto* text : shown->findChildren<const TextView*>()) {
            if (text->text().contains(QStringLiteral("clips"))) {
                name = text;
            }
        }
        ASSERT_NE(name, nullptr) << sizeName(window);
        // The newline in the folder name is shown as the character U+21B5, so the name stays on
        // one line.
        EXPECT_EQ(name->text(), QStringLiteral("Old\u21B5clips"));
        // The check confirms the view's font has a glyph for U+21B5, so the character is drawn
        // rather than left as a missing glyph.
        EXPECT_TRUE(QFontMetrics(name->font()).inFont(QChar(0x21B5)));
        EXPECT_FALSE(name->isTruncated()) << sizeName(window);
    }
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
