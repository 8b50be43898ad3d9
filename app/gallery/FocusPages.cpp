// Controls and rows with the keyboard focus, for checking the focus ring in light and dark. Each
// focused control is painted in an active window of its own, as the user sees it.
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
#include "shell/sidebar/Sidebar.h"

#include <QApplication>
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

// `control` painted with the keyboard focus on the module's backdrop, in a window of its own.
QPixmap focusedPicture(QWidget* control, Region region, Module module) {
    const ModuleTheme pageTheme = theme(module);
    ModuleBackdrop host(pageTheme);
    Appearance::adopt(&host);
    ThemeScope::set(&host, pageTheme);
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(control);
    if (region == Region::detail) {
        QPalette tinted = host.palette();
        tinted.setColor(QPalette::Highlight, pageTheme.start.resolve());
        control->setPalette(tinted);
    }
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(host.sizeHint().expandedTo(QSize(control->sizeHint().width() + 32, 0)));
    host.show();
    layout->activate();
    QApplication::setActiveWindow(&host);
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return host.grab();
}

struct Shot {
    QString caption;
    std::function<QWidget*()> make;
    Region region = Region::detail;
};

// Every kind of focusable control of the design system and the shell, focused, with its name.
std::unique_ptr<QWidget> focusedControls() {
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
        const int row = (index / 4) * 2;
        const int column = index % 4;
        auto* picture = new QLabel();
        picture->setPixmap(focusedPicture(shot.make(), shot.region, Module::cleanup));
        auto* caption = new TextView(shot.caption);
        caption->setTextFont(Fonts::system(12));
        caption->setColor(palette::ink2);
        grid->addWidget(picture, row, column, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(caption, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
        ++index;
    }
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);
    return sheet;
}

// The sidebar over an application state of its own.
class SidebarPage final : public AppStatePage {
public:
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
    Sidebar* sidebar_;
};

std::unique_ptr<QWidget> focusedSidebar() {
    auto page = std::make_unique<SidebarPage>();
    Sidebar* sidebar = page->sidebar();
    sidebar->setFixedWidth(240);
    return std::make_unique<FocusOnShow>(std::move(page),
                                         [sidebar] { return sidebar->row(Module::cleanup); });
}

} // namespace

void addFocusPages(Registry& registry) {
    registry.add({QStringLiteral("focus-controls"), {960, 420}, focusedControls, Module::cleanup});
    registry.add({QStringLiteral("focus-sidebar"), {300, 560}, focusedSidebar, Module::smartScan});
}

} // namespace brimvale::gallery
