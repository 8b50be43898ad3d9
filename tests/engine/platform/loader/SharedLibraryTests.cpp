/*
 * Checks a dynamic-library wrapper: loading a library by soname, resolving symbols into typed
 * function pointers, reporting a missing symbol or library through error(), and the HEIF decoder
 * loaded through it.
 */
#include "platform/loader/SharedLibrary.h"

#include "platform/photolib/HeifLibrary.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

TEST(SharedLibrary, ResolvesSymbolsOfALoadedLibraryAndSaysWhatIsMissing) {
    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.isLoaded());
    std::size_t (*length)(const char*) = nullptr;
    // resolve fills a pointer of whatever type is passed; strlen("four") returning 4 shows the
    // right symbol was bound.
    ASSERT_TRUE(libc.resolve("strlen", length));
    EXPECT_EQ(length("four"), 4U);

    void (*missing)() = nullptr;
    EXPECT_FALSE(libc.resolve("no_such_function_here", missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(libc.error().find("no_such_function_here"), std::string::npos);
}

TEST(SharedLibrary, AnAbsentLibraryResolvesNothing) {
    SharedLibrary absent("libno-such-library.so.9");
    EXPECT_FALSE(absent.isLoaded());
    EXPECT_NE(absent.error().find("libno-such-library.so.9"), std::string::npos);
    int (*anything)() = nullptr;
    EXPECT_FALSE(absent.resolve("anything", anything));
}

TEST(SharedLibrary, TheInstalledHeifDecoderIsCompleteAndLoadedOnce) {
    const HeifLibrary* first = HeifLibrary::get();
    ASSERT_NE(first, nullptr);
    // A second get returns the same pointer, so the decoder is loaded once and then reused.
    EXPECT_EQ(HeifLibrary::get(), first);
    EXPECT_NE(first->decodeImage, nullptr);
}

} // namespace
} // namespace ferrow::platform
