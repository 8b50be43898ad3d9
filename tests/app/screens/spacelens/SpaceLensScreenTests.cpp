// The Space Lens screen driven through its real widgets, over the real folder-size walk and the
// real removal gate on a fixture home; the question before moving folders of the home folder or
// more than a gigabyte; the list and the chart from the keyboard.
#include "screens/spacelens/SpaceLensScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/SpaceLensModel.h"
#include "screens/spacelens/Breadcrumb.h"
#include "screens/spacelens/ChildRow.h"
#include "screens/spacelens/RootMenuButton.h"
#include "screens/spacelens/Sunburst.h"
#include "screens/spacelens/SymbolMark.h"

#include "FocusProbe.h"
#include "MessageBoxes.h"
#include "WidgetProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/Waiting.h"

#include "core/ByteFormat.h"
#include "core/Paths.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"

#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace brimvale {
namespace {

using namespace testsupport;
using NodePtr = SpaceLensModel::NodePtr;

constexpr std::int64_t MiB = 1'048'576;

// The real walk, held before it answers while a gate is closed, with a volume name of its own.
// Sizes set in `reportedSizes` stand in for the walk's own (and their folders grow with them), for
// sizes no test should write to disk.
class LensEngineWithGate final : public LensEngine {
public:
    Gate release;
    std::atomic<bool> held{false};
    std::map<std::string, std::int64_t> reportedSizes;

    NodePtr scan(const std::string& root, std::int64_t keepThreshold, int maxChildren,
                 const ferrow::ProgressHandler& progress, std::stop_token stop) override {
        if (held) {
            release.wait();
        }
        NodePtr tree = real_->scan(root, keepThreshold, maxChildren, progress, std::move(stop));
        std::vector<NodePtr> pending;
        if (tree) {
            pending.push_back(tree);
        }
        while (!pending.empty()) {
            const NodePtr node = pending.back();
            pending.pop_back();
            if (const auto reported = reportedSizes.find(node->path);
                reported != reportedSizes.end()) {
                const std::int64_t growth = reported->second - node->size;
                for (const auto& above : node->ancestry()) {
                    above->size += growth;
                }
            }
            pending.insert(pending.end(), node->children.begin(), node->children.end());
        }
        return tree;
    }
    std::string homeFolder() override { return real_->homeFolder(); }
    std::string diskFolder() override { return real_->diskFolder(); }
    std::string diskName() override { return "System Disk"; }

private:
    std::shared_ptr<LensEngine> real_ = LensEngine::standard();
};

// Footage (trip 8 MiB, clip 6 MiB, a small note), Papers (report 6 MiB) and a small file in the
// home.
struct ScreenFixture {
    AppFixture fixture;
    std::string footage = fixture.home.path("Footage");
    std::string trip = fixture.home.file("Footage/trip.bin", 8 * MiB);
    std::string clip = fixture.home.file("Footage/clip.bin", 6 * MiB);
    std::string note = fixture.home.file("Footage/note.txt", 2000);
    std::string papers = fixture.home.path("Papers");
    std::string report = fixture.home.file("Papers/report.bin", 6 * MiB);
    std::string tiny = fixture.home.file("tiny.txt", 100);
    std::shared_ptr<LensEngineWithGate> lens = std::make_shared<LensEngineWithGate>();
    std::unique_ptr<AppModel> app = fixture.make([this] {
        EngineServices engines = EngineServices::standard();
        engines.lens = lens;
        return engines;
    }());
    std::optional<std::string> chosenFolder;
    int chooserCalls = 0;
    std::vector<std::string> revealed;
    SpaceLensScreen screen{*app, SpaceLensScreen::Hooks{[this](QWidget*) {
                                                            ++chooserCalls;
                                                            return chosenFolder;
                                                        },
                                                        [this](const std::string& path) {
                                                            revealed.push_back(path);
                                                        }}};

    ScreenFixture() { prepare(screen, QSize(1000, 760)); }

    SpaceLensModel& model() { return app->lens(); }

    void buildMap() {
        QTest::mouseClick(screen.intro()->button(), Qt::LeftButton, {},
                          screen.intro()->button()->rect().center());
        ASSERT_TRUE(waitUntil([this] { return model().phase().isDone(); }));
        QApplication::processEvents();
        ASSERT_NE(screen.content(), nullptr);
        prepare(screen, QSize(1000, 760));
    }

    LensContent& content() { return *screen.content(); }

    // The question shown now. When none was asked the move went ahead: it is waited for, so that
    // the fixture ends with no move under way.
    QMessageBox* question() {
        QMessageBox* box = shownMessageBox();
        if (box == nullptr) {
            EXPECT_TRUE(waitUntil([this] { return app->toast().has_value(); }));
        }
        return box;
    }

    ChildRow* row(const std::string& path) {
        for (ChildRow* r : content().rows()) {
            if (r->child()->path == path) {
                return r;
            }
        }
        return nullptr;
    }

    // The middle of a node's inner-ring segment in the chart shown.
    QPoint segmentPoint(const NodePtr& node) {
        for (const auto& s : content().chart()->segments()) {
            if (s.node == node) {
                const auto band = sunburst::ring(s.depth);
                const QSizeF area = content().chart()->size();
                return sunburst::pointAt((s.start + s.end) / 2,
                                         (band.inner + band.outer) / 2 * sunburst::radius(area),
                                         area)
                    .toPoint();
            }
        }
        ADD_FAILURE() << "no segment for " << node->path;
        return {};
    }

    void hoverChart(QPoint point) {
        QMouseEvent event(QEvent::MouseMove, point, content().chart()->mapToGlobal(point),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(content().chart(), &event);
    }

    void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prepare(screen, QSize(1000, 760));
    }

    QAction* menuEntry(const QString& text) {
        for (QAction* action : screen.rootMenu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }
};

TEST(SpaceLensScreen, BuildsTheMapOfHomeFromTheIntroAndStopsBackToIt) {
    ScreenFixture f;
    EXPECT_EQ(f.screen.currentPage(), f.screen.intro());
    EXPECT_EQ(f.screen.rootButton()->text(), "Home");
    EXPECT_EQ(f.screen.intro()->messageView()->text(),
              "Build a map of Home. Click a segment to open it, then move what you don't need to "
              "the Trash.");
    QStringList entries;
    for (QAction* action : f.screen.rootMenu()->actions()) {
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(entries, (QStringList{"Home", "System Disk", "-", "Choose Folder…"}));

    // A held build shows its progress page; Stop before any map leads back to the intro.
    f.lens->held = true;
    QTest::mouseClick(f.screen.intro()->button(), Qt::LeftButton, {},
                      f.screen.intro()->button()->rect().center());
    ASSERT_TRUE(f.model().phase().isScanning());
    ASSERT_NE(f.screen.scanningView(), nullptr);
    EXPECT_EQ(f.screen.currentPage(), f.screen.scanningView()->parentWidget());
    EXPECT_EQ(f.screen.scanningView()->titleView()->text(), "Measuring Home");
    QTest::mouseClick(f.screen.stopButton(), Qt::LeftButton, {},
                      f.screen.stopButton()->rect().center());
    EXPECT_EQ(f.screen.currentPage(), f.screen.intro());
    f.lens->release.open();
    f.lens->held = false;

    f.buildMap();
    LensContent& content = f.content();
    ASSERT_EQ(content.breadcrumb()->buttons().size(), 1U);
    EXPECT_EQ(content.breadcrumb()->buttons()[0]->text(),
              QString::fromStdString(ferrow::paths::lastComponent(ferrow::paths::home())));
    ASSERT_EQ(content.rows().size(), 2U);
    EXPECT_EQ(content.rows()[0]->child()->path, f.footage);
    EXPECT_EQ(content.centreName()->text(), content.breadcrumb()->buttons()[0]->text());
    EXPECT_FALSE(content.backButton()->isVisible());
    EXPECT_NE(content.smallerItemsRow(), nullptr); // the small note
    EXPECT_FALSE(content.trashButton()->isEnabled());
    EXPECT_EQ(content.summary()->text(), "0 selected · 0 bytes");
}

TEST(SpaceLensScreen, HoverAndClickThroughTheChartAndBackByBreadcrumbAndBack) {
    ScreenFixture f;
    f.buildMap();
    const NodePtr tree = f.model().tree();
    const NodePtr footage = f.row(f.footage)->child();

    // Hovering a segment names it in the centre and hides nothing but Back (absent at the top).
    f.hoverChart(f.segmentPoint(footage));
    EXPECT_EQ(f.model().hovered(), footage);
    EXPECT_EQ(f.content().centreName()->text(), "Footage");
    EXPECT_EQ(f.content().centreSize()->text(),
              QString::fromStdString(ferrow::bytesString(footage->size)));

    // A click opens the folder: the breadcrumb grows, Back shows, the rows are its children.
    const QPoint point = f.segmentPoint(footage);
    QTest::mouseClick(f.content().chart(), Qt::LeftButton, {}, point);
    f.settle();
    EXPECT_EQ(f.model().current(), footage);
    EXPECT_FALSE(f.model().hovered());
    ASSERT_EQ(f.content().breadcrumb()->buttons().size(), 2U);
    EXPECT_EQ(f.content().breadcrumb()->buttons()[1]->text(), "Footage");
    EXPECT_TRUE(f.content().backButton()->isVisible());
    ASSERT_EQ(f.content().rows().size(), 2U);

    // A file row: no chevron, a double click does nothing; its size lines up with the others.
    ChildRow* trip = f.row(f.trip);
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->chevron(), nullptr);
    QTest::mouseDClick(trip, Qt::LeftButton, {}, trip->rect().center());
    f.settle();
    EXPECT_EQ(f.model().current(), footage);
    ChildRow* clip = f.row(f.clip);
    EXPECT_EQ(trip->sizeView()->parentWidget()->mapTo(trip, QPoint()).x(),
              clip->sizeView()->parentWidget()->mapTo(clip, QPoint()).x());

    // Hovering a row highlights it like a segment and hides Back meanwhile.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(f.row(f.trip), &enter);
    EXPECT_EQ(f.model().hovered(), f.row(f.trip)->child());
    EXPECT_FALSE(f.content().backButton()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.row(f.trip), &leave);
    EXPECT_FALSE(f.model().hovered());
    EXPECT_TRUE(f.content().backButton()->isVisible());

    // Back, then down again and up by the breadcrumb.
    QTest::mouseClick(f.content().backButton(), Qt::LeftButton, {},
                      f.content().backButton()->rect().center());
    f.settle();
    EXPECT_EQ(f.model().current(), tree);
    ChildRow* videosRow = f.row(f.footage);
    ASSERT_NE(videosRow->chevron(), nullptr);
    QTest::mouseClick(videosRow->chevron(), Qt::LeftButton, {},
                      videosRow->chevron()->rect().center());
    f.settle();
    EXPECT_EQ(f.model().current(), footage);
    QAbstractButton* top = f.content().breadcrumb()->buttons()[0];
    QTest::mouseClick(top, Qt::LeftButton, {}, top->rect().center());
    f.settle();
    EXPECT_EQ(f.model().current(), tree);
}

TEST(SpaceLensScreen, ChecksAndMovesToTheTrashThenPutBackRestores) {
    ScreenFixture f;
    f.buildMap();
    ChildRow* footage = f.row(f.footage);
    const std::int64_t videosSize = footage->child()->size;
    QTest::mouseClick(footage->checkBox(), Qt::LeftButton, {},
                      f.row(f.footage)->checkBox()->rect().center());
    EXPECT_EQ(f.model().selected(), std::set<std::string>{f.footage});
    EXPECT_EQ(f.content().summary()->text(),
              "1 selected · " + QString::fromStdString(ferrow::bytesString(videosSize)));
    EXPECT_TRUE(f.content().trashButton()->isEnabled());

    // Check All adds the rest of this folder; Uncheck All takes them out again.
    CheckAllPair* checks = f.content().checkButtons();
    QTest::mouseClick(checks->checkAllButton(), Qt::LeftButton, {},
                      checks->checkAllButton()->rect().center());
    EXPECT_EQ(f.model().selected(), (std::set<std::string>{f.footage, f.papers}));
    EXPECT_TRUE(f.row(f.papers)->checkBox()->isChecked());
    QTest::mouseClick(checks->uncheckAllButton(), Qt::LeftButton, {},
                      checks->uncheckAllButton()->rect().center());
    EXPECT_TRUE(f.model().selected().empty());
    EXPECT_FALSE(f.content().trashButton()->isEnabled());

    QTest::mouseClick(f.row(f.footage)->checkBox(), Qt::LeftButton, {},
                      f.row(f.footage)->checkBox()->rect().center());
    PrimaryButton* trash = f.content().trashButton();
    QTest::mouseClick(trash, Qt::LeftButton, {}, trash->capsuleRect().center().toPoint());
    // Footage lies directly in the home folder: the move is asked first.
    QMessageBox* box = f.question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Move this folder to the Trash?");
    ASSERT_NE(destructiveButton(*box), nullptr);
    destructiveButton(*box)->click();
    EXPECT_FALSE(trash->isEnabled()); // until reported
    ASSERT_TRUE(waitUntil([&] { return f.app->toast().has_value(); }));
    f.settle();
    EXPECT_TRUE(f.app->toast()->offersPutBack());
    EXPECT_FALSE(ferrow::paths::exists(f.trip));
    ASSERT_EQ(f.content().rows().size(), 1U);
    EXPECT_EQ(f.content().rows()[0]->child()->path, f.papers);
    EXPECT_EQ(f.content().summary()->text(), "0 selected · 0 bytes");
    // The chart holds Papers and the report inside it, nothing of Footage.
    ASSERT_EQ(f.content().chart()->segments().size(), 2U);
    EXPECT_EQ(f.content().chart()->segments()[0].node->path, f.papers);

    ASSERT_TRUE(waitFor(f.app->putBack(*f.app->toast()->recordID)));
    EXPECT_TRUE(ferrow::paths::exists(f.trip));
    EXPECT_TRUE(ferrow::paths::exists(f.clip));
    // The map shows it again without Scan Again, unchecked.
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return f.content().rows().size() == 2U;
    }));
    f.settle();
    EXPECT_EQ(f.content().rows()[0]->child()->path, f.footage);
    EXPECT_EQ(f.content().rows()[0]->child()->size, videosSize);
    EXPECT_FALSE(f.content().rows()[0]->checkBox()->isChecked());
    EXPECT_EQ(f.content().chart()->segments()[0].node->path, f.footage);
    EXPECT_EQ(f.content().summary()->text(), "0 selected · 0 bytes");
}

// A modal dialog over the window (a file chooser, an alert) takes the pointer without the chart
// always hearing it leave; once closed, no segment stays shown as hovered.
TEST(SpaceLensScreen, AModalDialogClearsTheHover) {
    ScreenFixture f;
    f.buildMap();
    f.screen.activateWindow();
    const NodePtr footage = f.row(f.footage)->child();
    f.hoverChart(f.segmentPoint(footage));
    ASSERT_EQ(f.model().hovered(), footage);

    QDialog dialog(&f.screen);
    dialog.setModal(true);
    QTimer::singleShot(50, &dialog, &QDialog::reject);
    dialog.exec();
    QApplication::processEvents();
    EXPECT_FALSE(f.model().hovered());
    EXPECT_EQ(f.content().centreName()->text(), f.content().breadcrumb()->buttons()[0]->text());

    // The same when the window merely goes inactive, and when a dialog blocks it.
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowBlocked}) {
        f.hoverChart(f.segmentPoint(footage));
        ASSERT_EQ(f.model().hovered(), footage);
        QEvent event(type);
        QApplication::sendEvent(f.content().chart(), &event);
        EXPECT_FALSE(f.model().hovered()) << type;
    }
}

TEST(SpaceLensScreen, MovingFoldersOfTheHomeFolderAsksWithTheirListAndTotal) {
    ScreenFixture f;
    for (const char* folder : {"src", "go", "Backup"}) {
        f.fixture.home.file(std::string(folder) + "/data.bin", 6 * MiB);
    }
    f.buildMap();
    CheckAllPair* checks = f.content().checkButtons();
    QTest::mouseClick(checks->checkAllButton(), Qt::LeftButton, {},
                      checks->checkAllButton()->rect().center());
    const std::set<std::string> checked = f.model().selected();
    ASSERT_EQ(checked.size(), 5U);
    PrimaryButton* trash = f.content().trashButton();
    QTest::mouseClick(trash, Qt::LeftButton, {}, trash->capsuleRect().center().toPoint());

    QMessageBox* box = f.question();
    ASSERT_NE(box, nullptr) << "five folders of the home folder went in two clicks";
    EXPECT_EQ(box->text(), "Move these folders to the Trash?");
    const QString listed = box->informativeText();
    int named = 0;
    for (const char* folder : {"Footage", "Papers", "src", "go", "Backup"}) {
        named += listed.contains(QStringLiteral("~/") + folder) ? 1 : 0;
    }
    EXPECT_EQ(named, 3) << listed.toStdString();
    EXPECT_TRUE(listed.contains("and 2 more")) << listed.toStdString();
    EXPECT_TRUE(listed.contains(
        "Total: " + QString::fromStdString(ferrow::bytesString(f.model().selectedSize()))))
        << listed.toStdString();
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));

    box->button(QMessageBox::Cancel)->click();
    f.settle();
    EXPECT_EQ(shownMessageBox(), nullptr);
    for (const std::string& path : checked) {
        EXPECT_TRUE(ferrow::paths::exists(path)) << path;
    }
    EXPECT_TRUE(f.fixture.home.trashContents().empty());
    EXPECT_EQ(f.model().selected(), checked);
    EXPECT_TRUE(f.content().trashButton()->isEnabled());
}

// In a chosen folder, below the home folder's own: a move of more than a gigabyte (counted in
// thousands, as sizes are shown) asks, a smaller one goes at once.
TEST(SpaceLensScreen, InAChosenFolderOnlyAMoveOfMoreThanAGigabyteAsks) {
    ScreenFixture f;
    f.lens->reportedSizes = {{f.trip, 600'000'000}, {f.clip, 400'000'001}};
    f.chosenFolder = f.footage;
    f.menuEntry("Choose Folder…")->trigger();
    ASSERT_TRUE(waitUntil([&] { return f.model().phase().isDone(); }));
    f.settle();
    CheckAllPair* checks = f.content().checkButtons();
    QTest::mouseClick(checks->checkAllButton(), Qt::LeftButton, {},
                      checks->checkAllButton()->rect().center());
    ASSERT_EQ(f.model().selected(), (std::set<std::string>{f.trip, f.clip}));
    ASSERT_EQ(f.model().selectedSize(), 1'000'000'001);

    PrimaryButton* trash = f.content().trashButton();
    QTest::mouseClick(trash, Qt::LeftButton, {}, trash->capsuleRect().center().toPoint());
    QMessageBox* box = f.question();
    ASSERT_NE(box, nullptr) << "more than a gigabyte went without a question";
    EXPECT_EQ(box->text(), "Move these items to the Trash?");
    EXPECT_TRUE(box->informativeText().contains("~/Footage/trip.bin"))
        << box->informativeText().toStdString();
    EXPECT_TRUE(box->informativeText().contains("~/Footage/clip.bin"));
    box->button(QMessageBox::Cancel)->click();
    f.settle();
    EXPECT_TRUE(ferrow::paths::exists(f.trip));
    EXPECT_TRUE(ferrow::paths::exists(f.clip));

    // The trip alone is 600 MB: moved without a question.
    QTest::mouseClick(f.row(f.clip)->checkBox(), Qt::LeftButton, {},
                      f.row(f.clip)->checkBox()->rect().center());
    ASSERT_EQ(f.model().selected(), std::set<std::string>{f.trip});
    trash = f.content().trashButton();
    QTest::mouseClick(trash, Qt::LeftButton, {}, trash->capsuleRect().center().toPoint());
    EXPECT_EQ(shownMessageBox(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return f.app->toast().has_value(); }));
    f.settle();
    EXPECT_FALSE(ferrow::paths::exists(f.trip));
    EXPECT_TRUE(ferrow::paths::exists(f.clip));
}

TEST(SpaceLensScreen, TheRootMenuRebuildsAndAChosenFolderIsMapped) {
    ScreenFixture f;
    f.buildMap();
    QTest::mouseClick(f.row(f.footage)->checkBox(), Qt::LeftButton, {},
                      f.row(f.footage)->checkBox()->rect().center());

    // Home again: a new build that clears the checks.
    f.lens->held = true;
    f.menuEntry("Home")->trigger();
    EXPECT_TRUE(f.model().phase().isScanning());
    EXPECT_TRUE(f.model().selected().empty());
    f.lens->release.open();
    f.lens->held = false;
    ASSERT_TRUE(waitUntil([&] { return f.model().phase().isDone(); }));

    // A cancelled chooser leaves everything as it was.
    const NodePtr tree = f.model().tree();
    f.menuEntry("Choose Folder…")->trigger();
    EXPECT_EQ(f.chooserCalls, 1);
    EXPECT_TRUE(f.model().phase().isDone());
    EXPECT_EQ(f.model().tree(), tree);
    EXPECT_EQ(f.screen.rootButton()->text(), "Home");

    f.chosenFolder = f.papers;
    f.menuEntry("Choose Folder…")->trigger();
    ASSERT_TRUE(waitUntil([&] { return f.model().phase().isDone(); }));
    f.settle();
    EXPECT_EQ(f.screen.rootButton()->text(), "Papers");
    ASSERT_EQ(f.content().breadcrumb()->buttons().size(), 1U);
    EXPECT_EQ(f.content().breadcrumb()->buttons()[0]->text(), "Papers");
    EXPECT_EQ(f.content().smallerItemsRow(), nullptr); // the report covers the folder

    // A folder that cannot be read ends on the failure page with its path.
    const std::string gone = f.fixture.home.path("Gone");
    f.chosenFolder = gone;
    f.menuEntry("Choose Folder…")->trigger();
    ASSERT_TRUE(waitUntil([&] { return f.model().phase().isFailed(); }));
    EXPECT_EQ(f.screen.currentPage(), f.screen.failure());
    EXPECT_EQ(f.screen.failure()->messageView()->text(),
              QString::fromStdString("Could not read " + gone + "."));
}

// The keys of the folder's list: one Tab stop moved with the arrows, Space checks, Return goes
// into a folder (shows a file in its folder), the Menu key opens the row's menu and Backspace
// goes up with the keyboard back on the folder just left.
TEST(SpaceLensKeys, TheListMovesChecksOpensAndGoesUp) {
    ScreenFixture f;
    f.buildMap();
    QApplication::setActiveWindow(&f.screen);
    const NodePtr tree = f.model().tree();
    const auto tabStops = [&f] {
        std::vector<std::string> stops;
        for (ChildRow* row : f.content().rows()) {
            if (row->checkBox()->focusPolicy() & Qt::TabFocus) {
                stops.push_back(row->child()->path);
            }
        }
        return stops;
    };
    EXPECT_EQ(tabStops(), std::vector<std::string>{f.footage});
    const auto focused = [&f](const std::string& path) {
        return QApplication::focusWidget() == f.row(path)->checkBox();
    };
    f.row(f.footage)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focused(f.footage));
    // The row the keyboard is on shows as hovered: the centre names it.
    EXPECT_EQ(f.model().hovered(), f.row(f.footage)->child());
    EXPECT_EQ(f.content().centreName()->text(), "Footage");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(focused(f.papers));
    EXPECT_EQ(tabStops(), std::vector<std::string>{f.papers});
    EXPECT_EQ(f.content().centreName()->text(), "Papers");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // sideways: stays
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the last row: stays
    EXPECT_TRUE(focused(f.papers));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(f.model().selected(), std::set<std::string>{f.papers});
    EXPECT_TRUE(f.content().trashButton()->isEnabled());
    EXPECT_EQ(f.content().summary()->text(),
              "1 selected · " + QString::fromStdString(ferrow::bytesString(6 * MiB)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(f.model().selected().empty());
    EXPECT_FALSE(f.content().trashButton()->isEnabled());

    // Into Footage: the keyboard lands on its first row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.model().current()->path, f.footage);
    ASSERT_TRUE(focused(f.trip));

    // A file: Return shows it in its folder; the Menu key opens its menu under the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.revealed, std::vector<std::string>{f.trip});
    EXPECT_EQ(f.model().current()->path, f.footage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Show in Folder");
    const QRect row(f.row(f.trip)->mapToGlobal(QPoint()), f.row(f.trip)->size());
    EXPECT_TRUE(row.adjusted(0, 0, 0, 2).contains(menu->pos()));
    menu->close();

    // Backspace: up to the top, the keyboard on Footage again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    f.settle();
    EXPECT_EQ(f.model().current(), tree);
    EXPECT_TRUE(focused(f.footage));
    // Backspace at the top stays there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    f.settle();
    EXPECT_EQ(f.model().current(), tree);

    // The row with the keyboard shows the ring along it.
    ChildRow* papers = f.row(f.papers);
    EXPECT_GE(accentPixelsAddedByFocus(f.screen, *papers), 2 * papers->width() - 40);
}

// The keys of the chart: Left and Right around a ring, Down out and Up in, Return opens the
// focused segment, Backspace goes up; the segment the keyboard is on shows as hovered, carries
// the ring and is what the chart's accessible name says.
TEST(SpaceLensKeys, TheChartMovesBetweenSegmentsAndOpensThem) {
    ScreenFixture f;
    f.buildMap();
    QApplication::setActiveWindow(&f.screen);
    Sunburst* chart = f.content().chart();
    EXPECT_EQ(chart->accessibleName(), "Map of " + f.content().breadcrumb()->buttons()[0]->text());
    chart->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chart->hasFocus());
    const auto on = [&f](const std::string& path) {
        const NodePtr node = f.content().chart()->focusedNode();
        return node && node->path == path && f.model().hovered() == node;
    };
    EXPECT_TRUE(on(f.footage));
    EXPECT_EQ(f.content().centreName()->text(), "Footage");

    struct Step {
        Qt::Key key;
        std::string on;
        QString centre;
    };
    const std::vector<Step> steps{
        {Qt::Key_Right, f.papers, "Papers"}, {Qt::Key_Right, f.footage, "Footage"},
        {Qt::Key_Left, f.papers, "Papers"},  {Qt::Key_Down, f.report, "report.bin"},
        {Qt::Key_Right, f.trip, "trip.bin"}, // round the outer ring, across folders
        {Qt::Key_Right, f.clip, "clip.bin"}, {Qt::Key_Up, f.footage, "Footage"},
        {Qt::Key_Up, f.footage, "Footage"}, // the inner ring is the last one in
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        QTest::keyClick(chart, steps[i].key);
        EXPECT_TRUE(on(steps[i].on)) << "step " << i;
        EXPECT_EQ(f.content().centreName()->text(), steps[i].centre) << "step " << i;
    }
    // The chart's accessible name is the focused segment's name and size: a screen reader hears
    // it change with each step.
    const NodePtr footage = f.row(f.footage)->child();
    EXPECT_EQ(chart->accessibleName(),
              "Footage, " + QString::fromStdString(ferrow::bytesString(footage->size)));
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Down);
    EXPECT_EQ(chart->accessibleName(),
              "report.bin, " + QString::fromStdString(ferrow::bytesString(6 * MiB)));
    QTest::keyClick(chart, Qt::Key_Up);
    QTest::keyClick(chart, Qt::Key_Left);
    // Away from the chart it is the map of the folder again.
    chart->clearFocus();
    EXPECT_EQ(chart->accessibleName(), "Map of " + f.content().breadcrumb()->buttons()[0]->text());

    // The ring is drawn round the focused segment.
    EXPECT_GE(accentPixelsAddedByFocus(f.screen, *chart), 150);

    // Return on a file of the outer ring opens its folder, as a click does; the keyboard stays
    // in the new chart.
    QTest::keyClick(chart, Qt::Key_Down);
    ASSERT_TRUE(on(f.trip));
    QTest::keyClick(chart, Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.model().current()->path, f.footage);
    chart = f.content().chart();
    EXPECT_TRUE(chart->hasFocus());
    EXPECT_TRUE(on(f.trip));

    // Backspace goes up with the keyboard on the folder just left; Return opens a folder.
    QTest::keyClick(chart, Qt::Key_Backspace);
    f.settle();
    EXPECT_EQ(f.model().current(), f.model().tree());
    chart = f.content().chart();
    EXPECT_TRUE(chart->hasFocus());
    EXPECT_TRUE(on(f.footage));
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.model().current()->path, f.papers);
}

} // namespace
} // namespace brimvale
