#include "design/symbols/Symbols.h"

#include "design/symbols/SymbolFontFile.h"
#include "design/symbols/SymbolPainters.h"
#include "platform/log/LogCategories.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTransform>
#include <QtGlobal>

#include <map>
#include <mutex>
#include <utility>

namespace brimvale {

namespace {

// Glyphs are read at this size once and scaled to every box.
constexpr qreal referencePixelSize = 240;

Symbols::Entry glyph(const char* name, char32_t codepoint) {
    return {QString::fromLatin1(name), Symbols::Source::font, codepoint};
}

Symbols::Entry drawn(const char* name) {
    return {QString::fromLatin1(name), Symbols::Source::painter, 0};
}

// The symbol font stays mapped: glyphs are read from the pages they sit on, not from a copy.
struct LoadedFont {
    LoadedFont();
    QFile file;
    QByteArray data;
    QRawFont raw;
};

LoadedFont::LoadedFont() : file(symbolFontFile()) {
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(ferrow::platform::lcDesign,
                  "The symbol font is missing: install fonts-material-design-icons-iconfont");
        return;
    }
    const uchar* mapped = file.map(0, file.size());
    data = mapped != nullptr
               ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size())
               : file.readAll();
    raw = QRawFont(data, referencePixelSize);
}

const LoadedFont& loadedFont() {
    static const LoadedFont font;
    return font;
}

qreal weightFactor(QFont::Weight weight) {
    if (weight >= QFont::Bold) {
        return 1.35;
    }
    if (weight >= QFont::DemiBold) {
        return 1.2;
    }
    if (weight >= QFont::Medium) {
        return 1.1;
    }
    return 1.0;
}

// Maps a path drawn in `from` onto the largest centred square inside `to`.
QPainterPath fitted(const QPainterPath& path, const QRectF& from, const QRectF& to) {
    const qreal scale = std::min(to.width() / from.width(), to.height() / from.height());
    const QPointF origin(to.center().x() - from.width() * scale / 2,
                         to.center().y() - from.height() * scale / 2);
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    transform.scale(scale, scale);
    transform.translate(-from.left(), -from.top());
    return transform.map(path);
}

} // namespace

const std::vector<Symbols::Entry>& Symbols::catalogue() {
    static const std::vector<Entry> entries{
        // Module themes.
        glyph("sparkles", 0xe65f),                         // auto_awesome
        glyph("trash", 0xe872),                            // delete
        glyph("photo.on.rectangle.angled", 0xe413),        // photo_library
        glyph("doc.on.doc", 0xe173),                       // file_copy
        drawn("circle.circle"),                            //
        glyph("square.grid.2x2", 0xe9b0),                  // grid_view
        glyph("gauge.with.dots.needle.67percent", 0xe9e4), // speed
        glyph("gearshape.fill", 0xe8b8),                   // settings
        // Junk groups.
        glyph("hammer", 0xea59),            // hardware
        glyph("shippingbox", 0xe1a1),       // inventory_2
        glyph("doc.text", 0xe873),          // description
        glyph("iphone", 0xe32c),            // smartphone
        glyph("envelope", 0xe158),          // mail
        glyph("arrow.down.circle", 0xf181), // arrow_circle_down
        glyph("gearshape.2", 0xf10c),       // miscellaneous_services
        // Shared components and screens.
        glyph("checkmark.circle.fill", 0xe86c),       // check_circle
        glyph("checkmark.seal.fill", 0xef76),         // verified
        glyph("lock.shield", 0xe32a),                 // security
        drawn("checkmark.square.fill"),               //
        drawn("minus.square.fill"),                   //
        drawn("square"),                              //
        glyph("doc.badge.ellipsis", 0xea0e),          // file_present
        glyph("icloud.and.arrow.down", 0xe2c0),       // cloud_download
        glyph("photo.badge.exclamationmark", 0xf022), // hide_image
        glyph("star.fill", 0xe838),                   // star
        drawn("checkmark"),                           //
        glyph("externaldrive", 0xe1db),               // storage
        drawn("chevron.right"),                       //
        // Applications, performance, settings and the shell.
        glyph("arrow.down.app", 0xe8d7),                // system_update_alt
        glyph("arrow.uturn.backward.circle", 0xe8ba),   // settings_backup_restore
        glyph("checkmark.shield.fill", 0xe8e8),         // verified_user
        drawn("circle.dotted"),                         //
        glyph("clock.arrow.circlepath", 0xe889),        // history
        glyph("exclamationmark.triangle.fill", 0xe002), // warning
        glyph("folder", 0xe2c7),                        // folder
        glyph("gearshape", 0xe8b8),                     // settings
        glyph("key", 0xe0da),                           // vpn_key
        glyph("key.fill", 0xe73c),                      // key
        glyph("lock", 0xe897),                          // lock
        drawn("minus"),                                 //
        glyph("plus", 0xe145),                          // add
        glyph("trash.fill", 0xe872),                    // delete
        glyph("xmark", 0xe5cd),                         // close
        glyph("xmark.circle.fill", 0xe5c9),             // cancel
        // Maintenance tasks.
        glyph("network", 0xeb2f),                     // lan
        glyph("memorychip", 0xe322),                  // memory
        glyph("magnifyingglass", 0xe8b6),             // search
        glyph("arrow.triangle.2.circlepath", 0xe627), // sync
        glyph("textformat", 0xe262),                  // text_fields
        glyph("eye", 0xe8f4),                         // visibility
    };
    return entries;
}

const Symbols::Entry* Symbols::find(const QString& name) {
    for (const Entry& entry : catalogue()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const QRawFont& Symbols::iconFont() {
    return loadedFont().raw;
}

QString Symbols::iconFamily() {
    // Text set in the symbol font needs it among the application's fonts; drawn symbols do not.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFontFromData(loadedFont().data);
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.value(0);
    }();
    return family;
}

qreal Symbols::boxFor(qreal fontSize) {
    return fontSize * 1.1;
}

namespace {

// A symbol's outline in the frame it was drawn in.
struct Outline {
    QPainterPath path;
    QRectF frame;
};

Outline outlineOf(const Symbols::Entry& entry, QFont::Weight weight) {
    if (entry.source == Symbols::Source::painter) {
        return {symbolpainters::unitPath(entry.name, weightFactor(weight)), QRectF(0, 0, 1, 1)};
    }
    const QRawFont& font = Symbols::iconFont();
    if (!font.isValid()) {
        return {};
    }
    const char32_t codepoint = entry.codepoint;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&codepoint, 1));
    if (glyphs.isEmpty() || glyphs.first() == 0) {
        return {};
    }
    // The font's em square sits on the baseline: ascent above it, no descent.
    return {font.pathForGlyph(glyphs.first()),
            QRectF(0, -font.ascent(), referencePixelSize, font.ascent() + font.descent())};
}

// Outlines are made once per symbol and weight: the outline operations and glyph outlines behind
// them cost more than the painting, and a list repaints the same few symbols on every row.
Outline cachedOutline(const Symbols::Entry& entry, QFont::Weight weight) {
    static std::mutex guard;
    static std::map<std::pair<QString, int>, Outline> outlines;
    // Glyphs have one weight; drawn symbols are stroked by theirs.
    const int weightKey = entry.source == Symbols::Source::painter ? static_cast<int>(weight) : 0;
    const std::lock_guard lock(guard);
    auto found = outlines.find({entry.name, weightKey});
    if (found == outlines.end()) {
        found = outlines.emplace(std::pair(entry.name, weightKey), outlineOf(entry, weight)).first;
    }
    return found->second;
}

} // namespace

QPainterPath Symbols::path(const QString& name, const QRectF& box, QFont::Weight weight) {
    const Entry* entry = find(name);
    if (entry == nullptr || box.isEmpty()) {
        return {};
    }
    const Outline outline = cachedOutline(*entry, weight);
    if (outline.path.isEmpty()) {
        return {};
    }
    return fitted(outline.path, outline.frame, box);
}

void Symbols::paint(QPainter& painter, const QRectF& box, const QString& name, const QBrush& brush,
                    QFont::Weight weight) {
    const QPainterPath outline = path(name, box, weight);
    if (outline.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(outline);
    painter.restore();
}

} // namespace brimvale
