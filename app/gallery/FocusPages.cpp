// Controls and rows with the keyboard focus, for checking the focus ring in light and dark. Each
// focused control is painted in an active window of its own, as the user sees it: buttons, sidebar
// rows, the current row of a file table and the focused segment of the Space Lens map.
#include "design/chrome/ModuleBackdrop.h"
#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/FocusOnShow.h"
#include "gallery/Registry.h"
#include "models/modules/ClutterModel.h"
#include "screens/clutter/ClutterTable.h"
#include "screens/common/CheckTableModel.h"
#include "screens/common/CheckTableView.h"
#include "screens/spacelens/Sunburst.h"
#include "shell/sidebar/Sidebar.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace brimvale::gallery {
namespace {

// Where a control lives: the detail column (its accent is the module theme's start colour) or
// the sidebar (the window's amber).
enum class Region { detail, sidebar };

// `control` painted with the keyboard focus on the module's backdrop, in a window of its own;
// `focused` runs once it has the focus (to move the keyboard on inside it).
QPixmap focusedPicture(QWidget* control, Region region, Module module,
                       const std::function<void()>& focused = {}) {
    // Builds a window around the control, focuses it and grabs it. The host is a local and the
    // layout reparents the control into it, so the control is destroyed when this function
    // returns. Only the returned pixmap survives, and callers must not keep the control pointer.
    const ModuleTheme pageTheme = theme(module);
    ModuleBackdrop host(pageTheme);
    Appearance::adopt(&host);
    ThemeScope::set(&host, pageTheme);
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(control);
    // Detail controls get a palette whose Highlight is the module theme's start colour. Sidebar
    // controls keep the host's palette, so their focus uses the window's amber.
    if (region == Region::detail) {
        QPalette tinted = host.palette();
        tinted.setColor(QPalette::Highlight, pageTheme.start.resolve());
        control->setPalette(tinted);
    }
    // Stops show() from putting a window on screen while the widget still becomes visible, so it
    // can be laid out, focused and grabbed.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    // The host is at least the control's width plus the 16-pixel margins on both sides: a control
    // whose hint is 200 wide gives a host at least 232 wide.
    host.resize(host.sizeHint().expandedTo(QSize(control->sizeHint().width() + 32, 0)));
    host.show();
    // The layout is applied now so the control has its final geometry before it is focused and
    // grabbed.
    layout->activate();
    // Focus is painted as the user sees it only in an active window, so the host is made active
    // before setFocus.
    QApplication::setActiveWindow(&host);
    control->setFocus(Qt::TabFocusReason);
    // The callback runs after the focus is set, so what it moves (a current row, a focused
    // segment) happens inside a control that already has the focus.
    if (focused) {
        focused();
    }
    // Handles the pending events from show, focus and the callback before grab renders the host.
    QApplication::processEvents();
    return host.grab();
}

// One picture of focusedControls: its caption, a factory for a new control, and the region that
// picks its highlight colour, detail unless stated.
struct Shot {
    QString caption;
    std::function<QWidget*()> make;
    Region region = Region::detail;
};

// Every kind of focusable control of the design system and the shell, focused, with its name.
std::unique_ptr<QWidget> focusedControls() {
    // Seven shots: five buttons and two sidebar rows, one selected with a badge and one plain. The
    // rows are fixed at 220 wide.
    const std::vector<Shot> shots{
        {QStringLiteral("Primary"),
         [] { return new PrimaryButton(QStringLiteral("Clean 2.4 GB")); }},
        {QStringLiteral("Destructive"),
         [] { return new PrimaryButton(QStringLiteral("Delete"), true); }},
        {QStringLiteral("Secondary"), [] { return new SecondaryButton(QStringLiteral("Review")); }},
        {QStringLiteral("With symbol"),
         [] {
             auto* button = new SecondaryButton(QStringLiteral("Put Back"));
             button->setSymbol(QStringLiteral("arrow.uturn.backward.circle"));
             return button;
         }},
        {QStringLiteral("Scan"), [] { return new ScanButton(QStringLiteral("Scan")); }},
        {QStringLiteral("Sidebar row, selected"),
         [] {
             auto* row = new SidebarRow(Module::cleanup);
             row->setChecked(true);
             row->setBadge(1'900'000'000);
             row->setFixedWidth(220);
             return row;
         },
         Region::sidebar},
        {QStringLiteral("Sidebar row"),
         [] {
             auto* row = new SidebarRow(Module::photos);
             row->setFixedWidth(220);
             return row;
         },
         Region::sidebar},
    };
    auto sheet = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(sheet.get());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    int index = 0;
    for (const auto& shot : shots) {
        // Four pictures to a grid row, each taking a picture row with a caption row below it:
        // index 5 gives column 1, rows 2 and 3.
        const int row = (index / 4) * 2;
        const int column = index % 4;
        auto* picture = new QLabel();
        // focusedPicture uses up the control that the shot makes and keeps only its pixmap.
        picture->setPixmap(focusedPicture(shot.make(), shot.region, Module::cleanup));
        auto* caption = new TextView(shot.caption);
        caption->setTextFont(Fonts::system(12));
        caption->setColor(palette::ink2);
        grid->addWidget(picture, row, column, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(caption, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
        ++index;
    }
    // Seven shots use rows 0 to 3 and columns 0 to 3. The stretch on row 4 and column 4 takes the
    // spare space, so the pictures stay at the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);
    return sheet;
}

// The sidebar over an application state of its own.
class SidebarPage final : public AppStatePage {
public:
    // Starts from the standard engines with the system engine swapped for the fixed one, so the
    // sidebar shows the same figures on every machine. The sidebar is placed before the selection
    // is set to cleanup.
    SidebarPage() : AppStatePage(engines()) {
        sidebar_ = new Sidebar(app());
        place(sidebar_);
        app().setSelection(Module::cleanup);
    }
    Sidebar* sidebar() const { return sidebar_; }

private:
    static EngineServices engines() {
        EngineServices engines = EngineServices::standard();
        engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
        return engines;
    }
    // Kept so focusedSidebar can reach the rows after construction.
    Sidebar* sidebar_;
};

// The sidebar here is live, not a pixmap: FocusOnShow focuses the cleanup row each time the page
// is shown. The captured pointer stays valid because the page holding the sidebar becomes a child
// of the FocusOnShow.
std::unique_ptr<QWidget> focusedSidebar() {
    auto page = std::make_unique<SidebarPage>();
    Sidebar* sidebar = page->sidebar();
    sidebar->setFixedWidth(240);
    return std::make_unique<FocusOnShow>(std::move(page),
                                         [sidebar] { return sidebar->row(Module::cleanup); });
}

// A picture over its caption, placed in a grid cell.
void addCaptioned(QGridLayout* grid, int row, int column, const QPixmap& picture,
                  const QString& caption) {
    auto* shown = new QLabel();
    shown->setPixmap(picture);
    auto* text = new TextView(caption);
    text->setTextFont(Fonts::system(12));
    text->setColor(palette::ink2);
    grid->addWidget(shown, row, column, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(text, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
}

// Modified and accessed are both set to daysAgo days before now, so 40 goes back 960 hours. The
// path sits under the home folder.
ferrow::ClutterFile largeFile(const std::string& name, std::int64_t size, int daysAgo) {
    const auto then = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
    return {.url = QDir::homePath().toStdString() + "/" + name,
            .size = size,
            .modified = then,
            .accessed = then};
}

// A folder of the map: two folders with children of their own and a file.
std::shared_ptr<ferrow::SpaceNode> mapFolder() {
    // Builds the tree from the top down. Each node records its parent and is appended to the
    // parent's children, so the returned root holds the whole tree. Sizes are set directly and are
    // not sums: the home's 60 GB is 4 GB more than its three children.
    constexpr std::int64_t GB = 1'000'000'000;
    const auto node = [](const std::string& path, std::int64_t size, bool folder,
                         const std::shared_ptr<ferrow::SpaceNode>& parent) {
        auto made = std::make_shared<ferrow::SpaceNode>(path, folder);
        made->size = size;
        made->parent = parent;
        if (parent) {
            parent->children.push_back(made);
        }
        return made;
    };
    auto home = node("/home/ada", 60 * GB, true, nullptr);
    auto videos = node("/home/ada/Videos", 30 * GB, true, home);
    node("/home/ada/Videos/Trip", 18 * GB, true, videos);
    node("/home/ada/Videos/Recordings", 9 * GB, true, videos);
    auto projects = node("/home/ada/Projects", 18 * GB, true, home);
    node("/home/ada/Projects/atlas", 10 * GB, true, projects);
    node("/home/ada/Projects/photon", 6 * GB, true, projects);
    // Children keep the order they were added in: Videos is index 0, Projects index 1 and the file
    // index 2. focusedRowsAndSegments relies on this order.
    node("/home/ada/backup.tar.gz", 8 * GB, false, home);
    return home;
}

// The current row of a file table and the focused segment of the map, with the keyboard focus.
std::unique_ptr<QWidget> focusedRowsAndSegments() {
    auto sheet = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(sheet.get());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);

    // The table's checks are an application state's: one made for the picture.
    AppStatePage state(EngineServices::standard());
    constexpr std::int64_t MB = 1'000'000;
    // The table reads its checks from this local state. The state lives until the function
    // returns, which is after the picture below has been taken.
    auto* table =
        new ClutterTable(state.app().clutter(), {largeFile("Videos/trip.mov", 4200 * MB, 40),
                                                 largeFile("Downloads/ubuntu.iso", 5100 * MB, 90),
                                                 largeFile("Documents/scans.pdf", 1300 * MB, 12)});
    table->setFixedSize(560, 170);
    CheckTableView* view = table->view();
    // With the view as focus proxy, the setFocus that focusedPicture gives the table lands on the
    // view.
    table->setFocusProxy(view);
    addCaptioned(grid, 0, 0,
                 focusedPicture(table, Region::detail, Module::clutter,
                                [view] {
                                    // Row 1 is the second file; the index in checkColumn makes it
                                    // the current row.
                                    view->setCurrentIndex(
                                        view->model()->index(1, CheckTableModel::checkColumn));
                                }),
                 QStringLiteral("Table, second row current"));

    const auto folder = mapFolder();
    auto* chart = new Sunburst();
    chart->setFixedSize(260, 260);
    chart->setNode(folder);
    // Projects is a child of the root, so its segment is on the inner ring; trip, below, is a
    // grandchild and sits on the outer ring.
    const auto projects = folder->children[1];
    addCaptioned(grid, 0, 1,
                 focusedPicture(chart, Region::detail, Module::spaceLens,
                                [chart, projects] {
                                    // The segment is both focused and hovered in the picture.
                                    chart->setFocusedNode(projects);
                                    chart->setHovered(projects);
                                }),
                 QStringLiteral("Map, inner segment focused"));
    // A second chart is needed because the first was destroyed with its host window once its
    // picture was grabbed.
    auto* outer = new Sunburst();
    outer->setFixedSize(260, 260);
    outer->setNode(folder);
    const auto trip = folder->children[0]->children[0];
    addCaptioned(grid, 0, 2,
                 focusedPicture(outer, Region::detail, Module::spaceLens,
                                [outer, trip] {
                                    outer->setFocusedNode(trip);
                                    outer->setHovered(trip);
                                }),
                 QStringLiteral("Map, outer segment focused"));
    // One row of three pictures; the stretches on row 2 and column 3 keep them at the top left.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return sheet;
}

} // namespace

// Three pages, each registered with a Module: the control sheet, the live sidebar, and the rows
// and segments.
void addFocusPages(Registry& registry) {
    registry.add({QStringLiteral("focus-controls"), {960, 420}, focusedControls, Module::cleanup});
    registry.add({QStringLiteral("focus-sidebar"), {300, 560}, focusedSidebar, Module::smartScan});
    registry.add(
        {QStringLiteral("focus-rows"), {1200, 360}, focusedRowsAndSegments, Module::clutter});
}

} // namespace brimvale::gallery
