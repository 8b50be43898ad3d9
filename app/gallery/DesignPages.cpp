/*
 * Builds the gallery's design pages, each a factory that returns a newly made widget showing one
 * part of the design system (palette, symbols, module icons, buttons, cards, headers, intros,
 * scanning states, charts and result widgets) in its usual and edge states. The helpers row and
 * column wrap widgets in a box that owns them and return it as a unique_ptr, so a caller can
 * release() it into a larger layout. addDesignPages registers every factory under a name with a
 * picture size and, for some pages, a Module.
 */
#include "design/chrome/FlowChips.h"
#include "design/chrome/ModuleHeader.h"
#include "design/chrome/ModuleIcon.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/Ring.h"
#include "design/progress/ScanningView.h"
#include "design/progress/StorageBar.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAllButtons.h"
#include "design/results/EmptyResult.h"
#include "design/results/FileIcon.h"
#include "design/results/SafetyBadge.h"
#include "design/results/SizeText.h"
#include "design/results/UnreadableBanner.h"
#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/surfaces/GlassCard.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "gallery/Registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale::gallery {

namespace {

using WidgetPtr = std::unique_ptr<QWidget>;

// A row of widgets, left-aligned.
WidgetPtr row(std::initializer_list<QWidget*> widgets, int spacing = 12) {
    // The box goes back owned by the caller. The layout is parented to it, and addWidget reparents
    // each widget into the box, so a single release() hands the whole row to an outer layout.
    auto box = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(box.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    }
    // The trailing stretch takes the spare width, so the widgets stay packed at the left instead
    // of spreading over the row.
    layout->addStretch(1);
    return box;
}

// Widgets stacked top to bottom.
WidgetPtr column(std::initializer_list<QWidget*> widgets, int spacing = 12) {
    auto box = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(box.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    // Same trailing stretch as in row, here keeping the widgets at the top when the page is taller
    // than they need.
    layout->addStretch(1);
    return box;
}

// Small secondary-ink label that the pages share for names and notes; the caller holds the
// returned view until it is placed in a layout.
TextView* caption(const QString& text) {
    auto* view = new TextView(text);
    view->setTextFont(Fonts::system(12.5));
    view->setColor(palette::ink2);
    return view;
}

// Every palette colour as a swatch with its name.
class Swatches : public QWidget {
public:
    // Lays the 12 colours out six to a row on a 110 × 90 pitch: index 7 lands in column 1, row 1,
    // at (110, 90). Each 100 × 80 cell holds a rounded swatch 58 high and, below it, the name in
    // the band from 60 to 80.
    void paintEvent(QPaintEvent*) override {
        const std::vector<std::pair<const char*, ColorPair>> colours{
            {"amber", palette::amber},         {"amberInk", palette::amberInk},
            {"amberSoft", palette::amberSoft}, {"amberText", palette::amberText},
            {"discard", palette::discard},     {"keep", palette::keep},
            {"canvas", palette::canvas},       {"sunk", palette::sunk},
            {"line", palette::line},           {"ink2", palette::ink2},
            {"ink3", palette::ink3},           {"neutralSegment", palette::neutralSegment}};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(Fonts::system(11));
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const QRectF cell(static_cast<qreal>(i % 6) * 110, static_cast<qreal>(i / 6) * 90, 100,
                              80);
            // Every swatch gets a one-pixel outline in the line colour, so pale colours still show
            // their edge against the page.
            painter.setPen(QPen(palette::line.resolve(), 1));
            painter.setBrush(colours[i].second.resolve());
            painter.drawRoundedRect(cell.adjusted(0, 0, 0, -22), 8, 8);
            painter.setPen(palette::ink2.resolve());
            painter.drawText(cell.adjusted(0, 60, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(colours[i].first));
        }
    }
};

// Every symbol of the catalogue with its name, in the primary text colour and in a gradient.
class SymbolSheet : public QWidget {
public:
    // Eight symbols to a row on a 118 × 64 pitch. Each symbol is drawn twice at 26 × 26: at x + 4
    // in the flat primary text colour and at x + 36 in the gradient of the theme in scope. Its
    // name goes underneath, from y + 34.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(Fonts::system(9));
        const auto& entries = Symbols::catalogue();
        // The theme is looked up from this widget, so the gradient is whichever theme the
        // surrounding scope sets.
        const ModuleTheme themed = ThemeScope::of(this);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QRectF cell(static_cast<qreal>(i % 8) * 118, static_cast<qreal>(i / 8) * 64, 112,
                              58);
            Symbols::paint(painter, QRectF(cell.left() + 4, cell.top() + 4, 26, 26),
                           entries[i].name, palette::primaryText.resolve());
            Symbols::paint(painter, QRectF(cell.left() + 36, cell.top() + 4, 26, 26),
                           entries[i].name, themed.gradient(), QFont::DemiBold);
            painter.setPen(palette::ink2.resolve());
            painter.drawText(QRectF(cell.left(), cell.top() + 34, cell.width(), 20),
                             Qt::AlignLeft | Qt::AlignVCenter, entries[i].name);
        }
    }
};

// One grid column per module, in allCases order, with three rows each: the icon at 64, the same
// icon at 46, and the module title centred under them.
WidgetPtr moduleIcons() {
    auto box = std::make_unique<QWidget>();
    auto* layout = new QGridLayout(box.get());
    layout->setHorizontalSpacing(18);
    int column = 0;
    for (const Module module : modules::allCases) {
        layout->addWidget(new ModuleIcon(theme(module), 64), 0, column, Qt::AlignCenter);
        layout->addWidget(new ModuleIcon(theme(module), 46), 1, column, Qt::AlignCenter);
        auto* name = caption(title(module));
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name, 2, column, Qt::AlignCenter);
        ++column;
    }
    return box;
}

// Shows each button kind in its states: normal, held down with setDown(true), and disabled, plus a
// primary button built with true as its second argument. The pressed and disabled buttons need
// their setter calls, so they are made before the rows.
WidgetPtr buttons() {
    auto* disabledPrimary = new PrimaryButton(QStringLiteral("Clean 2.4 GB"));
    disabledPrimary->setEnabled(false);
    auto* pressedPrimary = new PrimaryButton(QStringLiteral("Pressed"));
    pressedPrimary->setDown(true);
    auto* pressedSecondary = new SecondaryButton(QStringLiteral("Pressed"));
    pressedSecondary->setDown(true);
    auto* disabledSecondary = new SecondaryButton(QStringLiteral("Disabled"));
    disabledSecondary->setEnabled(false);
    // Sits next to the short Scan so the two lengths of text can be compared.
    auto* longScan = new ScanButton(QStringLiteral("Scan Large & Old Files"));
    auto top = row({new PrimaryButton(QStringLiteral("Clean 2.4 GB")), pressedPrimary,
                    disabledPrimary, new PrimaryButton(QStringLiteral("Delete"), true)});
    auto middle =
        row({new SecondaryButton(QStringLiteral("Review")), pressedSecondary, disabledSecondary});
    auto bottom = row({new ScanButton(QStringLiteral("Scan")), longScan}, 24);
    // Each release() passes ownership of a row box into the column, which then owns all three.
    return column({top.release(), middle.release(), bottom.release()});
}

// A small card holding one caption and a larger card holding a column. The inner column reaches
// setContent through release(), so the card takes it over.
WidgetPtr cards() {
    auto* small = new GlassCard(16);
    small->setContent(caption(QStringLiteral("A card with padding 16")));
    auto* large = new GlassCard(24);
    auto inner = column({new PrimaryButton(QStringLiteral("Inside a card")),
                         caption(QStringLiteral("Cards stretch to the full width."))});
    large->setContent(inner.release());
    return column({small, large}, 8);
}

// One header with its flag true and an accessory button, one with the flag false and no accessory,
// stacked 28 apart.
WidgetPtr header() {
    auto* withIcon =
        new ModuleHeader(QStringLiteral("Cleanup"), QStringLiteral("12.4 GB of junk in 38 places"),
                         true, new SecondaryButton(QStringLiteral("Scan Again")));
    auto* withoutIcon =
        new ModuleHeader(QStringLiteral("Large & Old Files"),
                         QStringLiteral("Files over 50 MB or untouched for a year"), false);
    return column({withIcon, withoutIcon}, 28);
}

// The clutter intro takes a fixed symbol name instead of its theme's symbol. The description,
// feature list and button title are the same text for every module, so only the symbol and the
// title change between intro pages.
WidgetPtr intro(Module module) {
    const QString symbol =
        module == Module::clutter ? QStringLiteral("doc.badge.ellipsis") : theme(module).symbol;
    return std::make_unique<ModuleIntro>(
        symbol, title(module),
        QStringLiteral("Finds caches, logs, leftovers of developer tools and other files that "
                       "are safe to remove, and moves them to the Trash."),
        QStringList{QStringLiteral("Caches and logs"), QStringLiteral("Developer leftovers"),
                    QStringLiteral("Old installers"), QStringLiteral("Package downloads"),
                    QStringLiteral("Flatpak and Snap caches"),
                    QStringLiteral("Trash on every disk")},
        QStringLiteral("Scan"));
}

// Passes the optional progress straight to the view. The registrations below call it with nothing,
// with a fraction and a label, and with no fraction but a long message.
WidgetPtr scanning(std::optional<ferrow::ScanProgress> progress) {
    auto view = std::make_unique<ScanningView>(QStringLiteral("Scanning for junk"));
    view->setProgress(std::move(progress));
    return view;
}

WidgetPtr charts() {
    // The three fractions add up to 0.71, which is what the centre caption states; the remaining
    // 0.29 of the ring has no segment.
    const Ring::Fraction apps{0.32, theme(Module::applications).start};
    const Ring::Fraction photos{0.21, theme(Module::photos).start};
    const Ring::Fraction other{0.18, palette::neutralSegment};
    auto* centre = caption(QStringLiteral("71 %"));
    auto* ring = new Ring({apps, photos, other}, 14, centre);
    ring->setFixedSize(140, 140);
    // A ring with no fractions and no centre widget, for the empty case.
    auto* empty = new Ring({}, 10);
    empty->setFixedSize(80, 80);
    auto ringsRow = row({ring, empty}, 32);

    // The segments add up to 360.1e9 of the 500e9 total. The 1e8 clutter segment is 0.02 % of the
    // bar, so the page shows how a very thin segment is drawn.
    const double total = 500e9;
    auto* bar = new StorageBar({{QUuid::createUuid(), 120e9, theme(Module::cleanup).start},
                                {QUuid::createUuid(), 60e9, theme(Module::photos).start},
                                {QUuid::createUuid(), 1e8, theme(Module::clutter).start},
                                {QUuid::createUuid(), 180e9, palette::neutralSegment}},
                               total, 10);
    // No segments and a total of zero, the edge case where the bar has nothing to divide.
    auto* emptyBar = new StorageBar({}, 0, 8);
    return column({ringsRow.release(), caption(QStringLiteral("Storage bar")), bar,
                   caption(QStringLiteral("Empty storage bar")), emptyBar});
}

// Gathers the result widgets: the three safety levels, two sizes, file icons by type, check-all
// buttons in three selection states, the unreadable-folders banner and an action bar.
WidgetPtr results() {
    auto badges =
        row({new SafetyBadge(ferrow::Safety::safe), new SafetyBadge(ferrow::Safety::review),
             new SafetyBadge(ferrow::Safety::careful)},
            8);
    auto* size = new SizeText(2'431'000'000, QFont::DemiBold);
    size->setFont(Fonts::system(15));
    // A negative byte count, to show how SizeText handles a value below zero.
    auto* zero = new SizeText(-5, QFont::Normal);
    zero->setFont(Fonts::system(12.5));
    auto sizes = row({caption(QStringLiteral("Sizes:")), size, zero}, 10);
    // Icons chosen by file name: five common extensions, the root folder, and an unknown extension
    // at the smaller size of 16.
    auto icons = row({new FileIcon(QStringLiteral("/tmp/report.pdf"), 32),
                      new FileIcon(QStringLiteral("/tmp/photo.jpg"), 32),
                      new FileIcon(QStringLiteral("/tmp/archive.zip"), 32),
                      new FileIcon(QStringLiteral("/tmp/notes.txt"), 32),
                      new FileIcon(QStringLiteral("/tmp/movie.mp4"), 32),
                      new FileIcon(QStringLiteral("/"), 32),
                      new FileIcon(QStringLiteral("/tmp/unknown.zzqq"), 16)},
                     10);
    // Three CheckAllButtons follow. The first is built from {a, b} and a list {a, b, c} with only
    // a selected, the second from {a} with a selected, and the third from nothing at all.
    auto* checks = new CheckAllButtons(
        {QStringLiteral("a"), QStringLiteral("b")},
        QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    checks->setSelection({QStringLiteral("a")});
    auto* allChecked = new CheckAllButtons({QStringLiteral("a")});
    allChecked->setSelection({QStringLiteral("a")});
    auto* none = new CheckAllButtons({});
    auto checkRow = row({checks, allChecked, none}, 24);
    auto* summary = new TextView(QStringLiteral("3 items selected · 2.4 GB"));
    auto actions = row({new SecondaryButton(QStringLiteral("Review")),
                        new PrimaryButton(QStringLiteral("Move to Trash"))},
                       10);
    // The bar takes the summary text and the actions row; the row's box passes to it by release().
    auto* bar = new ActionBar(summary, actions.release());
    auto* banner = new UnreadableBanner;
    // The text ends with an ellipsis after two folders, the form a shortened list takes.
    banner->setText(QStringLiteral("Brimvale can't read some of the folders it looks in, so what "
                                   "they hold is not listed. 3 folders Brimvale can't read: "
                                   "~/Private, /var/log/journal, \u2026."));
    return column(
        {badges.release(), sizes.release(), icons.release(), checkRow.release(), banner, bar});
}

} // namespace

// Each registration gives a page name, its picture size and a factory, and some also give a
// Module. The lambdas and helpers build new widgets on every call.
void addDesignPages(Registry& registry) {
    registry.add(
        {QStringLiteral("palette"), {700, 220}, [] { return std::make_unique<Swatches>(); }});
    registry.add(
        {QStringLiteral("symbols"), {980, 500}, [] { return std::make_unique<SymbolSheet>(); }});
    registry.add({QStringLiteral("module-icons"), {760, 200}, moduleIcons});
    registry.add({QStringLiteral("buttons"), {760, 400}, buttons, Module::cleanup});
    registry.add({QStringLiteral("cards"), {600, 260}, cards, Module::spaceLens});
    registry.add({QStringLiteral("module-header"), {760, 200}, header, Module::cleanup});
    // Three intro pages, each named module-intro- followed by the module's raw value. The module
    // is captured by value, so each lambda keeps its own.
    for (const Module module : {Module::cleanup, Module::clutter, Module::photos}) {
        registry.add({QStringLiteral("module-intro-") + rawValue(module),
                      {900, 700},
                      [module] { return intro(module); },
                      module});
    }
    // No progress at all: the view before the first report.
    registry.add({QStringLiteral("scanning-starting"),
                  {600, 420},
                  [] { return scanning(std::nullopt); },
                  Module::cleanup});
    registry.add({QStringLiteral("scanning-determinate"),
                  {600, 420},
                  [] {
                      // A known fraction of 0.62 with a short label.
                      return scanning(ferrow::ScanProgress{0.62, "Caches"});
                  },
                  Module::spaceLens});
    registry.add({QStringLiteral("scanning-long-message"),
                  {600, 420},
                  [] {
                      // No fraction but a long path, for how the view handles a message wider than
                      // the page.
                      return scanning(ferrow::ScanProgress{
                          std::nullopt,
                          "1,204,511 files · .cache/bazel/_bazel_alex/4f1c2e9a/execroot/"
                          "SomeVeryLongProjectName-abcdefghijklmnop/bazel-out/"
                          "k8-fastbuild/bin"});
                  },
                  Module::photos});
    registry.add({QStringLiteral("charts"), {600, 300}, charts});
    // The empty state for a search that finds nothing.
    registry.add({QStringLiteral("empty-result"),
                  {600, 300},
                  [] {
                      return std::make_unique<EmptyResult>(
                          QStringLiteral("No duplicates found"),
                          QStringLiteral("Every file in the folders you chose is one of a kind."));
                  },
                  Module::clutter});
    registry.add({QStringLiteral("results"), {760, 560}, results, Module::cleanup});
}

} // namespace brimvale::gallery
