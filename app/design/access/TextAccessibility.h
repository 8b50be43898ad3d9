#pragma once

class QWidget;

namespace brimvale::textAccessibility {

// Lets the accessibility bus read the design system's painted texts (TextView, SizeText) as
// static text named by what they show. Installed once per process; each text widget calls it
// when made.
void install();

// Lets the bus read a widget that paints a text of its own as static text named by its accessible
// name (which its owner keeps to what it shows). Call before the widget is first read.
void readAsText(QWidget* widget);

// Tells listeners on the bus that a text widget now shows other text.
void announceChange(QWidget* text);

} // namespace brimvale::textAccessibility
