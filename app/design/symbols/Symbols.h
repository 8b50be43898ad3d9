#pragma once

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace brimvale {

// The symbol catalogue: every symbol name the interface uses, drawn either from a glyph of the
// bundled Material Icons font or by one of our own painters (simple geometric marks that need
// exact pixels in controls). Every symbol is a path, so it fills with any brush, gradients too.
struct Symbols {
    enum class Source { font, painter };

    struct Entry {
        QString name;
        Source source;
        // The glyph's code point in the icon font; 0 for our own painters.
        char32_t codepoint = 0;
    };

    // Every entry, in a fixed order.
    static const std::vector<Entry>& catalogue();
    // The entry of a name; none for a name the catalogue does not know.
    static const Entry* find(const QString& name);

    // The symbol's outline fitted into `box` (centred, aspect kept). `weight` thickens our own
    // painters' strokes; the font's glyphs have one weight. Empty for an unknown name.
    static QPainterPath path(const QString& name, const QRectF& box,
                             QFont::Weight weight = QFont::Normal);
    // Fills the symbol's outline with `brush`.
    static void paint(QPainter& painter, const QRectF& box, const QString& name,
                      const QBrush& brush, QFont::Weight weight = QFont::Normal);

    // The side of the box that holds a symbol drawn "at font size" `fontSize`.
    static qreal boxFor(qreal fontSize);

    // The icon font, loaded once from the installed file (or the bundled copy).
    static const QRawFont& iconFont();
    // The family name the icon font is registered under with the font database, on first asking.
    static QString iconFamily();
};

} // namespace brimvale
