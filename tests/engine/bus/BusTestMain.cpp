// Test entry point of the tests against fakes of the desktop's services on a private D-Bus. The
// fakes answer on threads of their own, whose event loops need the Qt application object.
#include "support/TempDir.h"
#include "support/TestHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto root = ferrow::testsupport::installTestHome();
    const int result = RUN_ALL_TESTS();
    root.reset();
    return result;
}
