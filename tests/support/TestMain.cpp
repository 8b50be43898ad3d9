// Test entry point of the engine's test executables.
#include "support/TempDir.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto root = ferrow::testsupport::installTestHome();
    const int result = RUN_ALL_TESTS();
    root.reset();
    return result;
}
