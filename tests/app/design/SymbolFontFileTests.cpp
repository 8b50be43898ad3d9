// Where the symbol font is loaded from: the system's font package first, the program's own copy
// only when the package is missing.
#include "design/symbols/SymbolFontFile.h"

#include "support/TempDir.h"

#include <QRawFont>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace brimvale {
namespace {

using ferrow::testsupport::TempDir;
using ferrow::testsupport::writeFile;

// Sets a variable for the scope and puts the previous value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* previous = std::getenv(name)) {
            previous_ = previous;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

#ifdef BRIMVALE_BUNDLED_SYMBOL_FONT
const QString withoutPackage = QStringLiteral(":/brimvale/design/MaterialIcons-Regular.ttf");
#else
const QString withoutPackage;
#endif

TEST(SymbolFontFileTest, PackagedFontComesBeforeTheProgramsOwnCopy) {
    const TempDir root;
    const std::string dataHome = root / "home-data";
    const std::string first = root / "first";
    const std::string second = root / "second";
    const ScopedVariable home("XDG_DATA_HOME", dataHome);
    const ScopedVariable dirs("XDG_DATA_DIRS", first + ":" + second);
    const auto fontIn = [](const std::string& folder) { return folder + "/" + packagedSymbolFont; };

    // No data folder holds the package's font.
    EXPECT_EQ(symbolFontFile(), withoutPackage);

    writeFile(fontIn(second), "font");
    EXPECT_EQ(symbolFontFile().toStdString(), fontIn(second));
    writeFile(fontIn(first), "font");
    EXPECT_EQ(symbolFontFile().toStdString(), fontIn(first));
    writeFile(fontIn(dataHome), "font");
    EXPECT_EQ(symbolFontFile().toStdString(), fontIn(dataHome));
}

TEST(SymbolFontFileTest, TheFontChosenLoads) {
    // Whichever copy this machine gives, it holds the glyphs the symbols are drawn with.
    const QString file = symbolFontFile();
    ASSERT_FALSE(file.isEmpty());
    const QRawFont font(file, 24);
    ASSERT_TRUE(font.isValid()) << file.toStdString();
    EXPECT_TRUE(font.supportsCharacter(char32_t{0xe872})); // delete
}

} // namespace
} // namespace brimvale
