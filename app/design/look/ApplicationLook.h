#pragma once

#include <QString>

namespace brimvale {

// Sets the widget style and the body font (13 pixels) that every window of the program uses, and
// gives stock menus, popups and dialogs the design palette; called once, right after the
// QApplication is made. The font is of `family`, the desktop's, when it is installed; otherwise
// (and for an empty family) of DejaVu Sans, whose metrics the layouts are drawn for.
void applyApplicationLook(const QString& family = {});

// The family the body font takes for a wished one: the wish when the font database has it,
// DejaVu Sans otherwise.
QString interfaceFontFamily(const QString& wished);

} // namespace brimvale
