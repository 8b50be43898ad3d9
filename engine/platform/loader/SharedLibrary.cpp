#include "platform/loader/SharedLibrary.h"

#include <dlfcn.h>

namespace ferrow::platform {

SharedLibrary::SharedLibrary(const char* soname) {
    // Local binding: the library's symbols never stand in for another library's. Never unmapped:
    // work abandoned at exit may still be running inside the library while statics are torn down.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = reason != nullptr ? reason : std::string(soname) + " could not be loaded";
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void* SharedLibrary::address(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    dlerror();
    void* found = dlsym(handle_, name);
    if (found == nullptr) {
        error_ = std::string(name) + " is missing from the library";
    }
    return found;
}

} // namespace ferrow::platform
