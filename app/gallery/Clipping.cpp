/*
 * Looks through the widgets under a root for texts that do not fit and returns one description per
 * case. Each kind is asked in its own way: text views and round scan or primary buttons report
 * truncation themselves, secondary buttons are compared with their minimum size hint, and each
 * header section is measured as the style would size it. Only widgets visible relative to the root
 * count, so the root itself need not be shown on screen.
 */
#include "gallery/Clipping.h"

#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

namespace brimvale::gallery {
namespace {

// Gives, for example, TextView "Cache" (120 x 18): the widget's class, its text and its current
// size.
QString describe(const QWidget& widget, const QString& text) {
    return QStringLiteral("%1 \"%2\" (%3 x %4)")
        .arg(QString::fromLatin1(widget.metaObject()->className()), text)
        .arg(widget.width())
        .arg(widget.height());
}

// Whether a shown section of a header is narrower than its title with the style's margins
// and, for the sorted section, the sort arrow.
bool sectionCutsTitle(const QHeaderView& header, int section) {
    // An empty title never counts. The option is filled as for painting, with the sort arrow only
    // on the sorted section, so the arrow's room is part of the width needed.
    const QString title =
        header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString();
    if (title.isEmpty()) {
        return false;
    }
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = section;
    option.text = title;
    option.fontMetrics = header.fontMetrics();
    if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section) {
        option.sortIndicator = QStyleOptionHeader::SortDown;
    }
    const QSize needed =
        header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
    return needed.width() > header.sectionSize(section);
}

// A path elided in the middle keeps both ends in view: its length is the file system's, not
// the layout's to hold.
bool isPath(const TextView& view) {
    // Both conditions are needed: a middle-elided text with no slash still counts as cut.
    return view.elideMode() == Qt::ElideMiddle && view.text().contains(QLatin1Char('/'));
}

} // namespace

QStringList truncatedTexts(const QWidget& root) {
    QStringList found;
    for (const auto* view : root.findChildren<const TextView*>()) {
        if (view->isVisibleTo(&root) && view->isTruncated() && !isPath(*view)) {
            found << describe(*view, view->text());
        }
    }
    for (const auto* button : root.findChildren<const ScanButton*>()) {
        if (button->isVisibleTo(&root) && button->isLabelTruncated()) {
            found << describe(*button, button->text());
        }
    }
    for (const auto* button : root.findChildren<const PrimaryButton*>()) {
        if (button->isVisibleTo(&root) && button->isLabelTruncated()) {
            found << describe(*button, button->text());
        }
    }
    for (const auto* button : root.findChildren<const SecondaryButton*>()) {
        if (button->isVisibleTo(&root) && button->width() < button->minimumSizeHint().width()) {
            found << describe(*button, button->text());
        }
    }
    for (const auto* header : root.findChildren<const QHeaderView*>()) {
        if (!header->isVisibleTo(&root) || header->model() == nullptr) {
            continue;
        }
        // Hidden sections and sections of zero width are skipped, so a collapsed column is never
        // reported.
        for (int section = 0; section < header->count(); ++section) {
            if (!header->isSectionHidden(section) && header->sectionSize(section) > 0 &&
                sectionCutsTitle(*header, section)) {
                found << describe(
                    *header,
                    header->model()->headerData(section, header->orientation()).toString());
            }
        }
    }
    return found;
}

} // namespace brimvale::gallery
