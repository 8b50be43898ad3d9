#include "WidgetProbe.h"

#include "design/style/ModuleTheme.h"
#include "design/style/Motion.h"
#include "design/style/Palette.h"
#include "design/surfaces/GlassCard.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brimvale {
namespace {

using testsupport::grab;
using testsupport::over;
using testsupport::pixelAt;
using testsupport::prepare;

// A plain white host under a module theme, so translucent looks can be computed.
struct Host {
    QWidget widget;
    explicit Host(Module module) {
        testsupport::fillBackground(widget, Qt::white);
        ThemeScope::set(&widget, theme(module));
        auto* layout = new QHBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    template <typename W> W* add(W* child) {
        widget.layout()->addWidget(child);
        return child;
    }
};

TEST(PrimaryButtonTest, FillFollowsThemeOrDestructiveRedWithCapsuleGeometry) {
    Host host(Module::cleanup);
    auto* button = host.add(new PrimaryButton(QStringLiteral("Clean")));
    prepare(host.widget, QSize(240, 90));
    const QRectF capsule = button->capsuleRect();
    EXPECT_DOUBLE_EQ(capsule.height(), 34);
    const QPointF origin = button->geometry().topLeft();
    // Just inside the left end, at mid height: the gradient's start side; off the label.
    const QPointF leftEnd = origin + QPointF(capsule.left() + 10, capsule.center().y());
    const QImage normal = grab(host.widget);
    EXPECT_PRED3(colorsClose, pixelAt(normal, leftEnd), theme(Module::cleanup).start.resolve(), 40);

    button->setDestructive(true);
    const QColor red = pixelAt(grab(host.widget), leftEnd);
    EXPECT_GT(red.red(), 180);
    EXPECT_LT(red.green(), 90);
}

TEST(PrimaryButtonTest, DisabledIsFadedAndWithoutGlow) {
    Host host(Module::cleanup);
    auto* button = host.add(new PrimaryButton(QStringLiteral("Clean")));
    prepare(host.widget, QSize(240, 90));
    const QRectF capsule = button->capsuleRect().translated(button->geometry().topLeft());
    const QPointF below(capsule.center().x(), capsule.bottom() + 5); // in the glow
    const QPointF leftEnd(capsule.left() + 10, capsule.center().y());
    const QImage enabled = grab(host.widget);
    EXPECT_LT(pixelAt(enabled, below).green(), 250); // tinted by the glow

    button->setEnabled(false);
    const QImage disabled = grab(host.widget);
    EXPECT_PRED3(colorsClose, pixelAt(disabled, below), QColor(Qt::white), 1);
    QColor faded = pixelAt(enabled, leftEnd);
    faded.setAlphaF(0.4f);
    EXPECT_PRED3(colorsClose, pixelAt(disabled, leftEnd), over(faded, Qt::white), 12);
}

TEST(PrimaryButtonTest, OnlyTheCapsuleTakesClicksAndLayoutsSeeOnlyTheCapsule) {
    Host host(Module::photos);
    auto* button = host.add(new PrimaryButton(QStringLiteral("Delete")));
    prepare(host.widget, QSize(240, 90));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2)); // in the glow's room
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->capsuleRect().center().toPoint());
    EXPECT_EQ(clicked.count(), 1);
    // The layout gives the host the capsule's height; the glow's room overlaps around it.
    EXPECT_EQ(host.widget.sizeHint().height(), 34);

    // In a column, the capsule (not the widget) lines up with its neighbours' leading edge.
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* stacked = new PrimaryButton(QStringLiteral("Clean"));
    layout->addWidget(stacked);
    layout->addWidget(new QWidget());
    prepare(column);
    EXPECT_EQ(stacked->geometry().left() + stacked->capsuleRect().left(), 20);
}

TEST(PrimaryButtonTest, PressedIsSmallerAndDimmer) {
    Host host(Module::cleanup);
    auto* button = host.add(new PrimaryButton(QStringLiteral("Clean")));
    prepare(host.widget, QSize(240, 90));
    const QRectF capsule = button->capsuleRect().translated(button->geometry().topLeft());
    // 1 point inside the left end: covered at full size, uncovered at 97 %.
    const QPointF edge(capsule.left() + 1.5, capsule.center().y());
    const QColor full = pixelAt(grab(host.widget), edge);
    EXPECT_PRED3(colorsClose, full, theme(Module::cleanup).start.resolve(), 40);
    button->setDown(true);
    EXPECT_GT(testsupport::colorDistance(pixelAt(grab(host.widget), edge), full), 40);
}

TEST(SecondaryButtonTest, PressedIsThreeQuartersOpaqueAtTheSameSize) {
    Host host(Module::cleanup);
    auto* button = host.add(new SecondaryButton(QStringLiteral("Review")));
    prepare(host.widget, QSize(240, 90));
    EXPECT_EQ(button->height(), 32);
    const QPointF edge = button->geometry().topLeft() + QPointF(button->width() / 2.0, 0.5);
    const QColor border = pixelAt(grab(host.widget), edge);
    EXPECT_LT(border.red(), 250); // the faint border along the top
    button->setDown(true);
    const QColor pressed = pixelAt(grab(host.widget), edge);
    EXPECT_GT(pressed.red(), border.red()); // lighter, not gone
    EXPECT_LT(pressed.red(), 255);
    EXPECT_EQ(button->height(), 32);
}

TEST(ScanButtonTest, CircleIsTheHitAreaAndTheDiscIsThemed) {
    Host host(Module::spaceLens);
    auto* button = host.add(new ScanButton(QStringLiteral("Scan")));
    prepare(host.widget, QSize(260, 240));
    EXPECT_EQ(button->buttonRect().size(), QSizeF(160, 160));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const QRectF circle = button->buttonRect();
    QTest::mouseClick(button, Qt::LeftButton, {}, (circle.topLeft() + QPointF(8, 8)).toPoint());
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, circle.center().toPoint());
    EXPECT_EQ(clicked.count(), 1);

    // Near the disc's bottom-right edge the gradient's end colour shows (no gloss there).
    const QPointF origin = button->geometry().topLeft();
    const QPointF lowerRight = origin + circle.center() + QPointF(30, 30);
    EXPECT_PRED3(colorsClose, pixelAt(grab(host.widget), lowerRight),
                 theme(Module::spaceLens).end.resolve(), 45);
    // Motion is off: the ring rests at its start.
    EXPECT_DOUBLE_EQ(button->pulsePhase(), 0);
}

TEST(ScanButtonTest, PressShrinksTheWholeButton) {
    ScanButton button(QStringLiteral("Scan"));
    prepare(button);
    button.setDown(true);
    emit button.pressed();
    EXPECT_DOUBLE_EQ(button.pressScale(), 0.95);
    emit button.released();
    EXPECT_DOUBLE_EQ(button.pressScale(), 1.0);
}

// A label with a long word steps down in size until it fits the disc's inner part. Painting
// clips the label to its 104 points: a word that ran past them lost its first and last letters,
// so no white stroke may touch the edges of that width.
TEST(ScanButtonTest, LongLabelsShowWholeInsideTheDisc) {
    for (const char* label : {"Scan", "Scan Applications", "Scan Cloud Storage", "Build Map"}) {
        SCOPED_TRACE(label);
        ScanButton button(QString::fromLatin1(label));
        prepare(button);
        EXPECT_FALSE(button.isLabelTruncated());
        const QImage picture = grab(button);
        const QPointF centre = button.buttonRect().center();
        int whiteAtTheEdges = 0;
        for (qreal dy = -30; dy <= 30; dy += 1) {
            for (const qreal dx : {-51.5, -50.5, 50.5, 51.5}) {
                const QColor pixel = pixelAt(picture, centre + QPointF(dx, dy));
                whiteAtTheEdges += pixel.lightnessF() > 0.85f ? 1 : 0;
            }
        }
        EXPECT_EQ(whiteAtTheEdges, 0);
    }
    EXPECT_TRUE(
        ScanButton(QStringLiteral("Supercalifragilisticexpialidocious")).isLabelTruncated());
}

// Motion on for a test's length; the widget tests run with it off.
struct MotionOn {
    MotionOn() { Motion::setEnabled(true); }
    ~MotionOn() { Motion::setEnabled(false); }
    MotionOn(const MotionOn&) = delete;
    MotionOn& operator=(const MotionOn&) = delete;
};

// The regions of the paint events a widget receives.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

// A window holding a start button.
struct PulseWindow {
    QWidget window;
    ScanButton* button = new ScanButton(QStringLiteral("Scan"));

    PulseWindow() {
        ThemeScope::set(&window, theme(Module::smartScan));
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(button);
        window.resize(260, 240);
    }
    // Shows the window and makes it the active one (the off-screen platform does not activate a
    // window shown again by itself).
    bool activate() {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window) && button->isActiveWindow();
    }
};

bool pulseStops(const ScanButton& button, int timeout = 2000) {
    return QTest::qWaitFor([&button] { return !button.isPulsing(); }, timeout) &&
           button.pulsePhase() == 0;
}

TEST(ScanButtonPulseTest, PulsesOnlyWhileShownInTheActiveWindowWithMotionOn) {
    const MotionOn motion;
    PulseWindow w;
    ASSERT_TRUE(w.activate());
    EXPECT_TRUE(w.button->isPulsing());
    QWidget other;
    other.resize(100, 100);
    struct Case {
        const char* what;
        std::function<void()> stop;
        std::function<void()> resume;
    };
    const Case cases[] = {
        {"another window active",
         [&] {
             other.show();
             other.activateWindow();
             QApplication::setActiveWindow(&other);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         },
         [&] {
             other.hide();
             ASSERT_TRUE(w.activate());
         }},
        {"window hidden", [&] { w.window.hide(); }, [&] { ASSERT_TRUE(w.activate()); }},
        {"button hidden with its page", [&] { w.button->hide(); }, [&] { w.button->show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.stop();
        EXPECT_TRUE(pulseStops(*w.button));
        c.resume();
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.button->isPulsing(); }, 2000));
    }
    // Motion switched off while pulsing: the ring goes back to rest.
    Motion::setEnabled(false);
    EXPECT_TRUE(pulseStops(*w.button));
}

// A page left open costs nothing: after its beats the ring rests and nothing repaints, until the
// pointer comes over the button.
TEST(ScanButtonPulseTest, BeatsThenRestsUntilThePointerComesOver) {
    const MotionOn motion;
    PulseWindow w;
    const PaintRegions paints(*w.button);
    ASSERT_TRUE(w.activate());
    EXPECT_TRUE(w.button->isPulsing());
    EXPECT_TRUE(pulseStops(*w.button, ScanButton::beats * ScanButton::beatMilliseconds + 2000));
    QTest::qWait(100); // the ring painted at rest
    const std::size_t resting = paints.regions.size();
    QTest::qWait(300);
    EXPECT_EQ(paints.regions.size(), resting);

    const QPointF inside = w.button->buttonRect().center();
    QEnterEvent enter(inside, inside, w.button->mapToGlobal(inside));
    QApplication::sendEvent(w.button, &enter);
    EXPECT_TRUE(w.button->isPulsing());
}

TEST(ScanButtonPulseTest, NeverPulsesWithMotionOff) {
    PulseWindow w;
    ASSERT_TRUE(w.activate());
    QTest::qWait(100);
    EXPECT_FALSE(w.button->isPulsing());
    EXPECT_EQ(w.button->pulsePhase(), 0);
}

TEST(ScanButtonPulseTest, FramesAfterTheFirstRepaintOnlyTheRingsSquare) {
    const MotionOn motion;
    PulseWindow w;
    const PaintRegions paints(*w.button);
    ASSERT_TRUE(w.activate());
    // The first paints show the whole button; the frames of the pulse follow.
    ASSERT_TRUE(QTest::qWaitFor([&paints] { return !paints.regions.empty(); }, 2000));
    QTest::qWait(100);
    const std::size_t first = paints.regions.size();
    ASSERT_TRUE(
        QTest::qWaitFor([&paints, first] { return paints.regions.size() >= first + 5; }, 3000));
    const QRect ring = w.button->ringRect();
    EXPECT_TRUE(w.button->rect().contains(ring));
    EXPECT_NE(ring, w.button->rect());
    for (std::size_t i = first; i < paints.regions.size(); ++i) {
        EXPECT_TRUE((paints.regions[i] - QRegion(ring)).isEmpty())
            << "frame " << i << " repaints " << paints.regions[i].boundingRect().width() << "x"
            << paints.regions[i].boundingRect().height();
    }
}

// The disc is painted once into a picture: a new theme or label paints it again.
TEST(ScanButtonTest, TheDiscFollowsTheThemeOnceCached) {
    Host host(Module::spaceLens);
    auto* button = host.add(new ScanButton(QStringLiteral("Scan")));
    prepare(host.widget, QSize(260, 240));
    const QPointF lowerRight =
        button->geometry().topLeft() + button->buttonRect().center() + QPointF(30, 30);
    EXPECT_PRED3(colorsClose, pixelAt(grab(host.widget), lowerRight),
                 theme(Module::spaceLens).end.resolve(), 45);
    ThemeScope::set(&host.widget, theme(Module::cleanup));
    EXPECT_PRED3(colorsClose, pixelAt(grab(host.widget), lowerRight),
                 theme(Module::cleanup).end.resolve(), 45);
}

TEST(CardTest, CardSpansTheWidthWithItsShadowInsideTheWidget) {
    GlassCard card(16);
    auto* content = new QWidget();
    content->setFixedSize(50, 20);
    card.setContent(content);
    prepare(card, QSize(300, 120));
    const QRectF inner = card.cardRect();
    EXPECT_DOUBLE_EQ(inner.width(),
                     300 - glassCardShadowMargins().left() - glassCardShadowMargins().right());
    EXPECT_EQ(content->geometry().left(), static_cast<int>(inner.left()) + 16);
    EXPECT_EQ(content->geometry().top(), static_cast<int>(inner.top()) + 16);
}

} // namespace
} // namespace brimvale
