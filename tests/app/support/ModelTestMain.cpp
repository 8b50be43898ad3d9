// Entry point of the models' tests: a fresh temporary home for the engine, then Qt's core
// application (no window, no platform plugin), so futures can continue on the GUI thread.
#include "support/TempDir.h"
#include "support/TestHome.h"
#include "translations/Translations.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto root = ferrow::testsupport::installTestHome();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication application(argc, argv);
    brimvale::translations::install(QLocale(QLocale::English));
    const int result = RUN_ALL_TESTS();
    root.reset();
    return result;
}
