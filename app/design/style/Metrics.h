#pragma once

#include <QtGlobal>

// The interface's layout values in logical pixels: gaps and margins, corner radii and type
// sizes. A name tells the role a value plays; where several roles share a value, each has its
// own name, so that one can change without moving the others.
namespace brimvale::metrics {

// Gaps between neighbours and margins inside containers.
namespace space {

// The spacing scale. A role whose value is a step of it is written as that step; a gap or margin
// that has no role below takes a step directly.
inline constexpr int xxs = 2;
inline constexpr int xs = 4;
inline constexpr int s = 6;
inline constexpr int m = 8;
inline constexpr int l = 10;
inline constexpr int xl = 12;

// A one-pixel line, or the least gap between two text lines.
inline constexpr int hairline = 1;
// Between the lines of one text block, the rows of a dense list.
inline constexpr int lineGap = xxs;
// Between a header's title and its subtitle.
inline constexpr int titleGap = 3;
// Between a label and the value, line or bar it heads.
inline constexpr int labelGap = xs;
// Between a control's symbol and its label.
inline constexpr int symbolGap = 5;
// Between small neighbours: chips, a pair of buttons, short lines.
inline constexpr int smallGap = s;
// Between buttons in a row, between blocks of text in a column.
inline constexpr int itemGap = m;
// Between the icon, text and control of one row.
inline constexpr int rowGap = l;
// Between the groups of a panel, sheet or bar.
inline constexpr int groupGap = xl;
// Below a screen's header, and between a header's icon and titles.
inline constexpr int headerGap = 14;
// Between the columns of a grid of figures.
inline constexpr int columnGap = 16;
// Between the parts of a centred column (progress, sheets).
inline constexpr int centredGap = 18;
// Between the parts of a module's intro page.
inline constexpr int introGap = 22;
// Between a summary's ring and its figures.
inline constexpr int wideGap = 28;
// Below a page's chooser row, before the list it fills.
inline constexpr int sectionSpace = 30;
// Between the columns of a summary's figures.
inline constexpr int figureColumnGap = 36;
// Below a centred page's last control, lifting it up.
inline constexpr int pageLift = 40;
// Below an empty page's last control.
inline constexpr int emptyPageLift = 60;

// A screen's or a sheet's margin to its edges.
inline constexpr int pageMargin = 24;
// A list set in from the page margin; the onboarding sheet's.
inline constexpr int listInset = 28;
// Inside a pane or an inspector column; a toast's sides.
inline constexpr int paneMargin = 16;
// Inside the sidebar and the menu-bar panel.
inline constexpr int panelPadding = 14;
// The sides of an action bar.
inline constexpr int barMargin = 20;
// Inside a banner.
inline constexpr int bannerPadding = l;
// Inside a summary card.
inline constexpr int cardPadding = 20;
// Inside a card grouping settings rows.
inline constexpr int compactCardPadding = xl;
// Above and below the parts of an action bar.
inline constexpr int barPadding = xl;

} // namespace space

// Corner radii of rounded rectangles (capsules and circles need none).
namespace radius {

// A glass card.
inline constexpr qreal card = 18;
// A module's card on the Smart Scan page.
inline constexpr qreal moduleCard = 16;
// The outline around a marked photo thumbnail.
inline constexpr qreal thumbnailHighlight = 13;
// The menu-bar panel.
inline constexpr qreal panel = 12;
// A banner.
inline constexpr qreal banner = 10;
// A photo thumbnail.
inline constexpr qreal thumbnail = 10;
// A list row's highlight and its focus ring.
inline constexpr qreal row = 7;
// A tab's or a row key's focus ring.
inline constexpr qreal tab = 6;
// A safety badge.
inline constexpr qreal badge = 5;
// A small symbol button's focus ring.
inline constexpr qreal smallButton = 5;
// A check box's focus ring.
inline constexpr qreal checkBox = 4;
// A colour mark beside a list row.
inline constexpr qreal mark = 3;
// A colour swatch of a legend.
inline constexpr qreal swatch = 2;

} // namespace radius

// Type sizes, passed to Fonts (pixels, which may be fractional).
namespace type {

// A module's intro page title.
inline constexpr qreal introTitle = 30;
// A module header's title, a detail screen's name.
inline constexpr qreal screenTitle = 26;
// The leading figure of a summary.
inline constexpr qreal heroFigure = 24;
// A sheet's title, a chart's centre figure.
inline constexpr qreal sheetTitle = 20;
// A page section's title, a summary's figures.
inline constexpr qreal headline = 18;
// A scanning view's title.
inline constexpr qreal progressTitle = 17;
// An empty result's title, a module card's figure.
inline constexpr qreal stateTitle = 16;
// A pane's or a confirmation's title.
inline constexpr qreal paneTitle = 15;
// A module card's title.
inline constexpr qreal cardTitle = 14;
// An intro page's message.
inline constexpr qreal lead = 13.5;
// Body text, button labels, list rows' names.
inline constexpr qreal body = 13;
// A header's subtitle, secondary body text, toasts.
inline constexpr qreal subtitle = 12.5;
// Explanations, chips, sizes beside names.
inline constexpr qreal callout = 12;
// Sidebar entries, a row's detail line.
inline constexpr qreal detail = 11.5;
// Captions, section headers, counts.
inline constexpr qreal caption = 11;
// Folder lines under names, badges, gauge titles.
inline constexpr qreal footnote = 10.5;
// The text of a badge drawn on a thumbnail.
inline constexpr qreal badge = 10;

} // namespace type

} // namespace brimvale::metrics
