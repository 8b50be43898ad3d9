#pragma once

class QWidget;

namespace brimvale::textAccessibility {

// Lets the accessibility bus read the design system's painted texts (TextView, SizeText) as
// static text named by what they show. Installed once per process; each text widget calls it
// when made.
void install();

// Tells listeners on the bus that a text widget now shows other text.
void announceChange(QWidget* text);

} // namespace brimvale::textAccessibility
