#include "design/style/StockPalettes.h"

#include <QApplication>
#include <QToolTip>

#include <array>

namespace brimvale::stockpalettes {
namespace {

// The classes of the widgets that open as windows of their own: a class covers the classes
// derived from it (QMessageBox and QFileDialog are dialogs).
constexpr std::array classes{"QMenu", "QComboBoxPrivateContainer", "QDialog", "QTipLabel"};

// The roles the design palette sets that these widgets paint with.
constexpr std::array roles{QPalette::Window,     QPalette::WindowText, QPalette::Base,
                           QPalette::Text,       QPalette::Button,     QPalette::Highlight,
                           QPalette::ToolTipBase};

} // namespace

void apply(const QPalette& design) {
    // Each palette set tells the application of a change, whose handlers may call this again
    // before the other classes have theirs.
    static bool applying = false;
    if (applying) {
        return;
    }
    applying = true;
    for (const char* name : classes) {
        QApplication::setPalette(design, name);
    }
    QToolTip::setPalette(design);
    applying = false;
}

bool inForce(const QPalette& design) {
    for (const char* name : classes) {
        const QPalette current = QApplication::palette(name);
        for (const auto role : roles) {
            if (current.color(QPalette::Active, role) != design.color(QPalette::Active, role)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace brimvale::stockpalettes
