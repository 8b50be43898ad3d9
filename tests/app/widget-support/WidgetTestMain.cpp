// Entry point of the widget tests: a temporary home, then a QApplication as every widget test
// expects it: Fusion, off screen, a fixed font, motion off and the light appearance.
#include "design/look/ApplicationLook.h"
#include "design/style/Appearance.h"
#include "design/style/Motion.h"
#include "models/kit/Pools.h"
#include "support/TempDir.h"
#include "support/TestHome.h"
#include "translations/Translations.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto root = ferrow::testsupport::installTestHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int result = 0;
    {
        QApplication app(argc, argv);
        brimvale::translations::install(QLocale(QLocale::English));
        brimvale::applyApplicationLook();
        brimvale::Motion::setEnabled(false);
        brimvale::Appearance::setOverride(brimvale::Appearance::Scheme::light);
        result = RUN_ALL_TESTS();
        // The application abandons its jobs when it ends; a test process lets the last ones (a
        // thumbnail being decoded) finish first, so none runs on while the process tears down
        // what it uses.
        brimvale::pools::jobs().waitForDone(60'000);
        brimvale::pools::utility().waitForDone(60'000);
    }
    root.reset();
    return result;
}
