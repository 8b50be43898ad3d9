// The settings portal's answers as the application reads them at start: the colour scheme, a
// number wrapped in variants as deep as the portal's version sends it, and the interface font's
// description, read into its family. The first byte picks the wrapping depth and the value's type,
// the next eight give a number; the rest is the value as text and the font description.
#include "shell/platform/DesktopAppearance.h"

#include <QDBusVariant>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: '%s'\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    const std::uint8_t shape = data[0];
    std::uint64_t bits = 0;
    std::memcpy(&bits, data + 1, sizeof bits);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 9),
                                           static_cast<qsizetype>(size - 9));

    QVariant value;
    switch (shape & 7) {
    case 0:
        value = QVariant::fromValue(static_cast<uint>(bits));
        break;
    case 1:
        value = QVariant::fromValue(static_cast<int>(bits));
        break;
    case 2:
        value = QVariant::fromValue(static_cast<qlonglong>(bits));
        break;
    case 3: {
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        value = QVariant::fromValue(number);
        break;
    }
    case 4:
        value = QVariant::fromValue(bits != 0);
        break;
    case 5:
        value = QVariant::fromValue(text.toUtf8());
        break;
    default:
        value = QVariant::fromValue(text);
        break;
    }
    for (int depth = (shape >> 3) & 3; depth > 0; --depth) {
        value = QVariant::fromValue(QDBusVariant(value));
    }
    const auto scheme = brimvale::DesktopAppearance::schemeOf(value);
    if ((shape & 7) == 0) {
        const auto number = static_cast<uint>(bits);
        const auto expected = number == 1   ? std::optional(brimvale::Appearance::Scheme::dark)
                              : number == 2 ? std::optional(brimvale::Appearance::Scheme::light)
                                            : std::nullopt;
        if (scheme != expected) {
            fail("a colour scheme read wrong", QString::number(number));
        }
    }

    // The family is the first family named, trimmed, without its size or style words.
    const QString family = brimvale::DesktopAppearance::familyOfFontName(text);
    const QString first = text.section(QLatin1Char(','), 0, 0);
    if (!first.contains(family) || family != family.trimmed()) {
        fail("a font family that is not the first one named", text);
    }
    return 0;
}
