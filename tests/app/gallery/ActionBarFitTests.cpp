// The summary of a results view's bottom bar wraps in a small window, and the bar grows to hold
// it whole: every line of the Leftovers pane's note shows, at the smallest window width too.
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "design/results/ActionBar.h"
#include "design/style/Appearance.h"
#include "design/text/TextView.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ActionBarFit, TheLeftoversNoteShowsWholeAtEitherWindowSize) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    const auto page = std::ranges::find(registry.pages(), QStringLiteral("applications-leftovers"),
                                        &gallery::Page::name);
    ASSERT_NE(page, registry.pages().end());
    for (const QSize window : gallery::windowSizes) {
        SCOPED_TRACE(window.width());
        const auto shown = gallery::show(*page, gallery::sizeIn(*page, window), false);
        const auto* bar = shown->findChild<ActionBar*>();
        ASSERT_NE(bar, nullptr);
        const TextView* note = nullptr;
        for (const auto* text : bar->findChildren<TextView*>()) {
            if (text->text().startsWith(QStringLiteral("Files from apps"))) {
                note = text;
            }
        }
        ASSERT_NE(note, nullptr);
        // As first laid out (the picture the gallery takes), then once the layouts that asked to
        // be done again have been: the note's lines at its width fit in its own box, and the box
        // in the bar.
        for (const bool settled : {false, true}) {
            SCOPED_TRACE(settled ? "settled" : "first layout");
            if (settled) {
                QCoreApplication::processEvents();
            }
            EXPECT_GE(note->height(), note->heightForWidth(note->width()));
            const QRect inBar(note->mapTo(bar, QPoint(0, 0)), note->size());
            EXPECT_TRUE(bar->rect().contains(inBar))
                << "note " << inBar.y() << "+" << inBar.height() << " in a bar of "
                << bar->height();
        }
    }
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
