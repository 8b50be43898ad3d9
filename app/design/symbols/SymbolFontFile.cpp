#include "design/symbols/SymbolFontFile.h"

#include <QStandardPaths>

#ifdef BRIMVALE_BUNDLED_SYMBOL_FONT
// Resources of a static library are registered by hand, outside any namespace.
static void initDesignResources() {
    Q_INIT_RESOURCE(design);
}
#endif

namespace brimvale {

QString symbolFontFile() {
    QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                               QString::fromLatin1(packagedSymbolFont));
    if (!installed.isEmpty()) {
        return installed;
    }
#ifdef BRIMVALE_BUNDLED_SYMBOL_FONT
    initDesignResources();
    return QStringLiteral(":/brimvale/design/MaterialIcons-Regular.ttf");
#else
    return {};
#endif
}

} // namespace brimvale
