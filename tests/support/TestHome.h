#pragma once

#include <memory>

namespace ferrow::testsupport {

class TempDir;

// Sets up a test process: a fresh temporary home that HOME and the XDG folders point into, the
// engine's environment built from it with no mounted volumes, and a listener that empties the
// home before every test. The returned folder holds the home and TMPDIR, and is removed when the
// process ends however it ends (a crash too); keep it until the tests have run.
// Call after ::testing::InitGoogleTest.
std::unique_ptr<TempDir> installTestHome();

} // namespace ferrow::testsupport
