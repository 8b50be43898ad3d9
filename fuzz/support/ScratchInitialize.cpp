// Linked into the targets whose readers take their folders from the current environment.
#include "support/ScratchTree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useScratchEnvironment();
    return 0;
}
