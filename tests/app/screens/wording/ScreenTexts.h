#pragma once

#include "gallery/Registry.h"

#include <QString>

#include <vector>

class QWidget;

namespace brimvale::testsupport {

// A text a person or a screen reader meets, and where: "<page>: <widget class> (<what>)".
struct Found {
    QString text;
    QString where;
};

// Every text of a widget tree: text views, buttons, labels, placeholders, the rows and headers of
// item views, tool tips, accessible names and descriptions, window titles. Empty ones are left out.
std::vector<Found> textsOf(const QWidget& root, const QString& page);

// The pages of every module screen, Settings (with About) and the tray panel, and the shell's own
// (the main window with its sidebar, the first-run sheet, the history sheet, the notice), as the
// gallery builds them over its fixture homes. Made for each test: the module pages hold models,
// which must go while the application runs; the shell's share one model that the gallery keeps
// to the end of the process.
gallery::Registry screenPages();

} // namespace brimvale::testsupport
