// The shared question before a destructive step: how it is answered by keys and clicks, how it
// shows file names, and the texts the screens share.
#include "common/Confirmation.h"
#include "common/ConfirmationTexts.h"

#include "MessageBoxes.h"
#include "WidgetProbe.h"
#include "app/support/Waiting.h"
#include "design/chrome/ModuleIcon.h"
#include "design/style/ModuleTheme.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using namespace testsupport;

// A window with the question open over it, counting the answers.
struct Asking {
    // The parent the box opens over, laid out by prepare so the box has a shown window to sit on.
    QWidget window;
    int confirmed = 0;
    int declined = 0;
    // Guarded pointer, so closed() counts a box deleted on answering as closed as well as one
    // merely hidden.
    QPointer<QMessageBox> box;

    // The default question gives title, message and destructive button text; the box is opened and
    // events drained so each case acts on a box already on screen.
    explicit Asking(const Confirmation& question = {"Delete 2 Items?", "They go to the Trash.",
                                                    "Delete"}) {
        prepare(window, {400, 300});
        box = openConfirmation(
            &window, question, [this] { ++confirmed; }, [this] { ++declined; });
        drain();
    }
    // True when the box is gone or hidden; either way the question is no longer asked.
    bool closed() const { return box.isNull() || !box->isVisible(); }
};

// Of every way of answering, only Space on the focused destructive button and a mouse click on it
// confirm; Return, even on that focused button, keypad Enter, Escape, Cancel and closing all
// decline. Each case gets a fresh Asking, so its counts start at zero.
TEST(Confirmation, OnlyThePressedDestructiveButtonConfirms) {
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        int confirmed;
    } cases[] = {
        {"Return", [](QMessageBox& box) { pressReturn(box); }, 0},
        {"Return on the focused destructive button",
         [](QMessageBox& box) {
             // Focus is moved first so the key goes to the destructive button itself rather than
             // to the box.
             destructiveButton(box)->setFocus();
             QTest::keyClick(destructiveButton(box), Qt::Key_Return);
         },
         0},
        {"Enter on the keypad",
         [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier); }, 0},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 0},
        {"Cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, 0},
        {"closing the window", [](QMessageBox& box) { box.close(); }, 0},
        {"Space on the focused destructive button",
         [](QMessageBox& box) {
             destructiveButton(box)->setFocus();
             QTest::keyClick(destructiveButton(box), Qt::Key_Space);
         },
         1},
        {"a click on the destructive button",
         [](QMessageBox& box) {
             QAbstractButton* button = destructiveButton(box);
             // Clicks the centre of the button's own rectangle, as a user would.
             QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Asking asking;
        ASSERT_FALSE(asking.box.isNull());
        ASSERT_NE(destructiveButton(*asking.box), nullptr);
        c.answer(*asking.box);
        drain();
        EXPECT_TRUE(asking.closed());
        EXPECT_EQ(asking.confirmed, c.confirmed);
        // Exactly one of the two answers runs, once: for Escape, confirmed is 0 and declined is 1;
        // for a click, confirmed is 1 and declined is 0.
        EXPECT_EQ(asking.declined, 1 - c.confirmed);
    }
}

// A name holding tags must show as written, not as bold text or an image.
TEST(Confirmation, ShowsNamesThatLookLikeMarkupAsTheyAre) {
    const QString name = QStringLiteral("<b>report</b><img src=x>.bin");
    Asking asking({QStringLiteral("Move <i>1</i> file?"), name, QStringLiteral("Move to Trash")});
    ASSERT_FALSE(asking.box.isNull());
    int plain = 0;
    for (const QLabel* label : asking.box->findChildren<QLabel*>()) {
        // Picks out the label showing the message and the label showing the box's text by
        // comparing their texts to what was passed in.
        if (label->text() == name || label->text() == asking.box->text()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            ++plain;
        }
    }
    // Both labels must be found and both must be plain text, so Qt's automatic rich-text detection
    // never applies to them.
    EXPECT_EQ(plain, 2);
}

// The question is the module's: its icon instead of a stock sign, and a message that reads in a
// few lines of a readable width rather than a narrow column.
TEST(Confirmation, ShowsTheModulesIconAndWrapsTheMessageAtAReadableWidth) {
    const QString longMessage = QStringLiteral(
        "Everything in the Trash, on this computer and connected drives, is deleted for good. "
        "This can't be undone.");
    const struct {
        const char* name;
        Module module;
        QString symbol;
        QString message;
    } cases[] = {
        {"the module's own symbol", Module::spaceLens, QString(), longMessage},
        {"a symbol of the question's own", Module::cleanup, QStringLiteral("trash"), longMessage},
        {"a short message", Module::photos, QString(), QStringLiteral("It goes to the Trash.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        ThemeScope::set(&window, theme(c.module));
        prepare(window, {900, 700});
        QPointer<QMessageBox> box = openConfirmation(
            &window, {QStringLiteral("Empty the Trash?"), c.message, "Empty Trash", c.symbol},
            [] {});
        drain();
        ASSERT_FALSE(box.isNull());

        // No stock icon is set; the module's icon reaches the box only through its icon pixmap.
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        ModuleTheme expected = theme(c.module);
        // A symbol given with the question replaces the theme's; an empty one keeps the module's
        // own.
        if (!c.symbol.isEmpty()) {
            expected.symbol = c.symbol;
        }
        const QImage shown = box->iconPixmap().toImage();
        // The expected icon is painted into a transparent image of the shown pixmap's size and
        // format, inset 2 pixels on each side, then compared pixel for pixel; for a 64-pixel
        // pixmap the icon fills the 60 by 60 square at (2, 2).
        QImage painted(shown.size(), shown.format());
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            const qreal side = shown.width();
            paintModuleIcon(painter, QRectF(2, 2, side - 4, side - 4), expected);
        }
        EXPECT_EQ(shown, painted);

        // The informative label found by the object name Qt's message box gives it.
        const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(message, nullptr);
        const int lineHeight = QFontMetrics(message->font()).lineSpacing();
        // The lines the message takes at its width (the box may give the label more height).
        const QMargins margins = message->contentsMargins();
        // Integer division of the content height by the line spacing: 60 pixels of content over
        // 20-pixel lines gives 3.
        const int lines =
            (message->heightForWidth(message->width()) - margins.top() - margins.bottom()) /
            lineHeight;
        // The long message must sit between 400 pixels and confirmationTextWidth wide and take at
        // most three lines; the short one must fit on one line.
        if (c.message == longMessage) {
            EXPECT_GE(message->width(), 400);
            EXPECT_LE(message->width(), confirmationTextWidth);
            EXPECT_LE(lines, 3) << message->width() << " x " << message->height();
        } else {
            EXPECT_EQ(lines, 1) << message->width() << " x " << message->height();
        }
        // Closing and draining before the next case leaves no box open over the following window.
        box->close();
        drain();
    }
}

// Up to three names are joined with commas and a final "and"; past three, the first three are kept
// and the rest counted, so five names end in "and 2 more" and none give an empty text.
TEST(ConfirmationTexts, NamesInBrief) {
    const struct {
        QStringList names;
        QString brief;
    } cases[] = {
        {{}, ""},
        {{"a.jpg"}, "a.jpg"},
        {{"a.jpg", "b.jpg"}, "a.jpg and b.jpg"},
        {{"a.jpg", "b.jpg", "c.jpg"}, "a.jpg, b.jpg and c.jpg"},
        {{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, "a.jpg, b.jpg, c.jpg and 1 more"},
        {{"~/src", "~/Projects", "~/go", "~/Backup", "~/VM"}, "~/src, ~/Projects, ~/go and 2 more"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(confirmationtexts::namesInBrief(c.names).toStdString(), c.brief.toStdString());
    }
}

TEST(ConfirmationTexts, LastCopiesCountsFilesAndNamesThem) {
    // The title counts files, with "file" for one and "files" for more, and the message names
    // them.
    const Confirmation one = confirmationtexts::lastCopies({"report.bin"});
    EXPECT_EQ(one.title.toStdString(), "This moves every copy of 1 file to the Trash");
    EXPECT_TRUE(one.message.contains("report.bin"));
    EXPECT_EQ(one.destructiveButton.toStdString(), "Move to Trash");

    const Confirmation five =
        confirmationtexts::lastCopies({"a.bin", "b.bin", "c.bin", "d.bin", "%1.bin"});
    EXPECT_EQ(five.title.toStdString(), "This moves every copy of 5 files to the Trash");
    EXPECT_TRUE(five.message.contains("a.bin, b.bin, c.bin and 2 more"))
        << five.message.toStdString();
}

} // namespace
} // namespace brimvale
