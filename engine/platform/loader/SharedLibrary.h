#pragma once

#include <string>

namespace ferrow::platform {

// A system library opened when a feature first needs it rather than when the program starts:
// image codecs and the network stack pull in dozens of libraries the window does not need to
// appear. The library stays loaded for the life of the program.
class SharedLibrary {
public:
    // Opens the library by its versioned name ("libcurl.so.4"); `isLoaded()` says whether it
    // worked and `error()` why not.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Sets `function` to the library's symbol `name`; false (and the reason in `error()`) when
    // the library is not loaded or lacks the symbol.
    template <typename Function> bool resolve(const char* name, Function*& function) {
        function = reinterpret_cast<Function*>(address(name));
        return function != nullptr;
    }

private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace ferrow::platform
