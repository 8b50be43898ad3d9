// A text view tells when it shows less than all of its text: elided, wrapped past its height,
// running past a line, or cut by an ancestor's edge; text that merely scrolls is whole.
#include "WidgetProbe.h"

#include "design/style/Fonts.h"
#include "design/text/TextView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::prepare;

const QString sentence = QStringLiteral("Caches that apps rebuild on their own when needed");

TEST(TextViewTruncation, ElidedWrappedPastItsHeightOrPastALine) {
    const int lineHeight = QFontMetrics(Fonts::system(13)).height();
    const struct {
        const char* name;
        QString text;
        bool wrap;
        QSize size; // height 0: the height the text asks for at the width
        int maximumTextWidth;
        bool truncated;
    } cases[] = {
        {"one line with room", QStringLiteral("Scan"), false, {200, lineHeight}, 0, false},
        {"one line elided", sentence, false, {80, lineHeight}, 0, true},
        {"one line within its maximum width", sentence, false, {600, lineHeight}, 120, true},
        {"one line lower than the font",
         QStringLiteral("Scan"),
         false,
         {200, lineHeight / 2},
         0,
         true},
        {"wrapped at the height it asks for", sentence, true, {120, 0}, 0, false},
        {"wrapped onto more lines than it holds", sentence, true, {120, lineHeight}, 0, true},
        {"a word longer than the line",
         QStringLiteral("Supercalifragilisticexpialidocious"),
         true,
         {60, 0},
         0,
         true},
        {"empty", QString(), false, {0, 0}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* view = new TextView(c.text, &window);
        view->setTextFont(Fonts::system(13));
        view->setWordWrap(c.wrap);
        if (c.maximumTextWidth > 0) {
            view->setMaximumTextWidth(c.maximumTextWidth);
        }
        const int height =
            c.size.height() > 0 ? c.size.height() : view->heightForWidth(c.size.width());
        view->setGeometry(0, 0, c.size.width(), height);
        prepare(window, {700, 300});
        EXPECT_EQ(view->isTruncated(), c.truncated);
    }
}

TEST(TextViewTruncation, CutByAnAncestorsEdgeUnlessItScrolls) {
    QWidget window;
    auto* box = new QWidget(&window);
    box->setGeometry(0, 0, 100, 40);
    auto* view = new TextView(QStringLiteral("Reveal in Files"), box);
    view->setTextFont(Fonts::system(13));
    view->setGeometry(40, 0, view->sizeHint().width(), view->sizeHint().height());
    prepare(window, {400, 200});
    EXPECT_TRUE(view->isTruncated());
    view->move(0, 0);
    EXPECT_FALSE(view->isTruncated());
    // Right-aligned in a wide view reaching past the box's left edge, the text itself lies
    // within the box.
    ASSERT_LT(view->sizeHint().width(), box->width());
    view->setGeometry(box->width() - 300, 0, 300, view->sizeHint().height());
    view->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(view->isTruncated());

    QScrollArea scroll(&window);
    scroll.setGeometry(0, 60, 200, 60);
    auto* content = new QWidget;
    content->resize(200, 600);
    auto* below = new TextView(QStringLiteral("Far down the list"), content);
    below->setGeometry(0, 500, 180, below->sizeHint().height());
    scroll.setWidget(content);
    scroll.show();
    QApplication::processEvents();
    EXPECT_FALSE(below->isTruncated());
}

// A wrapped text in a row beside a button, the row as wide as a settings card: the row's layout
// gives the text the height it hints, which must be that of all its lines at its width.
TEST(TextViewTruncation, WrappedTextInARowHoldsEveryLine) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = new TextView(QStringLiteral("Saved only on this computer, in "
                                             "~/.local/share/Brimvale/crashes. Nothing is sent "
                                             "anywhere."));
    text->setTextFont(Fonts::system(11));
    text->setWordWrap(true);
    line->addWidget(text, 1);
    auto* button = new QPushButton(QStringLiteral("Open Folder"));
    line->addWidget(button);
    column->addWidget(row);
    column->addStretch(1);
    prepare(window, {380, 200});
    QApplication::processEvents();
    ASSERT_GT(text->heightForWidth(text->width()), QFontMetrics(text->font()).height());
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_FALSE(text->isTruncated());
}

} // namespace
} // namespace brimvale
