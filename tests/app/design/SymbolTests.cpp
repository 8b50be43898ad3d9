/*
 * Checks that each symbol name the interface draws resolves through Symbols::find, either to a
 * glyph of the loaded icon font or to a shape of its own painter. It then checks that
 * Symbols::path draws each one scaled into a requested box and centred there. The file also covers
 * unknown names, which give no entry and an empty path, and the cut-out check of the checked box
 * against the plain outline square.
 */
#include "design/symbols/Symbols.h"

#include <QRawFont>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Every symbol name the interface draws: module themes, junk groups, shared components, the
// screens of every module, the shell and the maintenance tasks.
const char* const symbolNames[] = {"sparkles",
                                   "trash",
                                   "photo.on.rectangle.angled",
                                   "doc.on.doc",
                                   "circle.circle",
                                   "square.grid.2x2",
                                   "gauge.with.dots.needle.67percent",
                                   "gearshape.fill",
                                   "hammer",
                                   "shippingbox",
                                   "doc.text",
                                   "iphone",
                                   "envelope",
                                   "arrow.down.circle",
                                   "gearshape.2",
                                   "checkmark.circle.fill",
                                   "checkmark.seal.fill",
                                   "lock.shield",
                                   "checkmark.square.fill",
                                   "minus.square.fill",
                                   "square",
                                   "doc.badge.ellipsis",
                                   "icloud.and.arrow.down",
                                   "photo.badge.exclamationmark",
                                   "star.fill",
                                   "checkmark",
                                   "externaldrive",
                                   "chevron.right",
                                   "arrow.down.app",
                                   "arrow.uturn.backward.circle",
                                   "checkmark.shield.fill",
                                   "circle.dotted",
                                   "clock.arrow.circlepath",
                                   "exclamationmark.triangle.fill",
                                   "folder",
                                   "gearshape",
                                   "key",
                                   "key.fill",
                                   "lock",
                                   "minus",
                                   "plus",
                                   "trash.fill",
                                   "xmark",
                                   "xmark.circle.fill",
                                   "network",
                                   "memorychip",
                                   "magnifyingglass",
                                   "arrow.triangle.2.circlepath",
                                   "textformat",
                                   "eye"};

// The font is asked for once, and each name's entry is checked against it, so a codepoint missing
// from this font fails here even when the name maps.
TEST(SymbolsTest, EveryNameMapsToAGlyphOfTheLoadedFontOrToOurPainter) {
    const QRawFont& font = Symbols::iconFont();
    ASSERT_TRUE(font.isValid());
    const QRectF box(0, 0, 40, 40);
    for (const char* name : symbolNames) {
        SCOPED_TRACE(name);
        const Symbols::Entry* entry = Symbols::find(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        // Font entries must name a character the loaded font holds; painter entries keep codepoint
        // 0.
        if (entry->source == Symbols::Source::font) {
            EXPECT_TRUE(font.supportsCharacter(entry->codepoint));
        } else {
            EXPECT_EQ(entry->codepoint, 0u);
        }
        // Drawn, and within its box.
        const QPainterPath path = Symbols::path(entry->name, box);
        EXPECT_FALSE(path.isEmpty());
        // The box is widened by half a pixel on every side, so bounds that reach only that far
        // past the 40 x 40 box still pass.
        EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(path.boundingRect()));
        // The larger side must exceed 20, half the box, so a glyph drawn far too small fails even
        // though it fits.
        EXPECT_GT(std::max(path.boundingRect().width(), path.boundingRect().height()), 0.5 * 40);
    }
}

TEST(SymbolsTest, UnknownNameDrawsNothing) {
    // An unknown name gives no entry and an empty path, yet the icon family still has a name.
    EXPECT_EQ(Symbols::find(QStringLiteral("no.such.symbol")), nullptr);
    EXPECT_TRUE(Symbols::path(QStringLiteral("no.such.symbol"), QRectF(0, 0, 20, 20)).isEmpty());
    EXPECT_FALSE(Symbols::iconFamily().isEmpty());
}

TEST(SymbolsTest, SymbolIsCentredAndScaledIntoNonSquareBoxes) {
    // In an 80 x 40 box centred at x 50, the symbol is scaled to the 40 height, so its width also
    // stays under 40.5 and its centre lies within 2.5 of x 50.
    const QRectF wide(10, 20, 80, 40);
    for (const char* name : {"circle.circle", "sparkles"}) {
        const QRectF bounds = Symbols::path(QString::fromLatin1(name), wide).boundingRect();
        EXPECT_NEAR(bounds.center().x(), wide.center().x(), 2.5) << name;
        EXPECT_LE(bounds.height(), 40.5) << name;
        EXPECT_LE(bounds.width(), 40.5) << name;
    }
}

TEST(SymbolsTest, CheckedBoxHasTheCheckCutOut) {
    // The filled box is solid beside the check and open along the check's stroke.
    const QPainterPath box =
        Symbols::path(QStringLiteral("checkmark.square.fill"), QRectF(0, 0, 100, 100));
    // Near the top-left corner, (20, 20) lies in the solid part of the filled box.
    EXPECT_TRUE(box.contains(QPointF(20, 20)));
    // With a 100 box this point is about (44.5, 67.6), which lies on the check's stroke, so it
    // must fall outside the path.
    EXPECT_FALSE(box.contains(QPointF(27 + 0.38 * 46, 28 + 0.86 * 46)));
    const QPainterPath empty = Symbols::path(QStringLiteral("square"), QRectF(0, 0, 100, 100));
    // The plain square is only an outline: its middle is empty, while (50, 14) lies on its frame.
    EXPECT_FALSE(empty.contains(QPointF(50, 50)));
    EXPECT_TRUE(empty.contains(QPointF(50, 10 + 4)));
}

} // namespace
} // namespace brimvale
