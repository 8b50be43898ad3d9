// Sizes, days and moments as shown: the engine's units and precision in the user's locale.
#include "models/DisplayText.h"

#include "core/ByteFormat.h"
#include "core/RelativeDate.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace brimvale {
namespace {

// Fixed locales, so the expected texts do not depend on the machine's locale.
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale french(QLocale::French, QLocale::France);

// Restores the default locale the test changed.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous); }
    // A default member initialiser runs before the constructor body, so previous captures the
    // locale that was in force before setDefault replaces it.
    const QLocale previous = QLocale();
};

// Units step by 1000 and show at most three significant digits, with trailing zeros dropped. For
// example, 1,234,567,890 gives "1.23 GB", 1,250,000 gives "1.3 MB", 1,999,999,999 rounds to "2
// GB", and 1,499 gives "1 KB". Only the decimal separator differs between locales; the unit words
// are the same in English, German and French.
TEST(DisplayTextTest, SizesTakeTheLocalesDecimalSeparator) {
    struct Case {
        std::int64_t bytes;
        const char* english;
        const char* german;
    };
    for (const Case& c : {
             Case{0, "0 bytes", "0 bytes"},
             Case{1, "1 byte", "1 byte"},
             Case{999, "999 bytes", "999 bytes"},
             Case{1'499, "1 KB", "1 KB"},
             Case{1'250'000, "1.3 MB", "1,3 MB"},
             Case{12'340'000, "12.3 MB", "12,3 MB"},
             Case{1'234'567'890, "1.23 GB", "1,23 GB"},
             Case{1'500'000'000, "1.5 GB", "1,5 GB"},
             Case{1'999'999'999, "2 GB", "2 GB"},
             Case{2'000'000'000'000, "2 TB", "2 TB"},
             Case{std::numeric_limits<std::int64_t>::max(), "9.22 EB", "9,22 EB"},
         }) {
        // Adds the byte count to any failure message from this iteration.
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(sizeText(c.bytes, english).toStdString(), c.english);
        EXPECT_EQ(sizeText(c.bytes, german).toStdString(), c.german);
    }
    EXPECT_EQ(sizeText(1'500'000'000, french), QStringLiteral("1,5 GB"));
}

TEST(DisplayTextTest, SizesInThePlainLocaleAreTheEnginesText) {
    // Around the rounding edges of every unit, the text reads as the engine writes it.
    std::vector<std::int64_t> counts{1'000'000'000'000'000'000, 1'234'567'890'123'456'789,
                                     std::numeric_limits<std::int64_t>::max()};
    // unit runs through 1, 1e3 and so on up to 1e15, six values. The next step gives 1e18, which
    // ends the loop and still fits in int64. Each offset probes a rounding edge. For example, with
    // unit 1000 the values are 1000, 1999, 999,500, 999,960, 123,450 and 7,049. With unit 1, the
    // terms unit/2 and unit*96/100 are 0, so some counts repeat.
    for (std::int64_t unit = 1; unit <= 1'000'000'000'000'000; unit *= 1000) {
        for (const std::int64_t count :
             {unit, 2 * unit - 1, unit * 999 + unit / 2, unit * 999 + unit * 96 / 100,
              unit * 123 + unit * 45 / 100, unit * 7 + unit * 5 / 100 - 1}) {
            counts.push_back(count);
        }
    }
    for (const std::int64_t count : counts) {
        SCOPED_TRACE(count);
        // The C locale has '.' as separator and no grouping, and in it the text must match the
        // engine's string byte for byte.
        EXPECT_EQ(sizeText(count, QLocale::c()).toStdString(), ferrow::ByteFormat::string(count));
    }
}

// sizeText without a locale takes the default one. The guard restores the previous default when
// the test ends.
TEST(DisplayTextTest, SizesFollowTheDefaultLocale) {
    const DefaultLocale inGerman(german);
    EXPECT_EQ(sizeText(1'500'000'000), QStringLiteral("1,5 GB"));
}

// The C locale gives the same day text as US English.
TEST(DisplayTextTest, DaysInTheLocalesOrderWithTheMonthAbbreviated) {
    const QDate day(2026, 12, 15);
    EXPECT_EQ(dayText(day, english), QStringLiteral("Dec 15, 2026"));
    EXPECT_EQ(dayText(day, QLocale::c()), QStringLiteral("Dec 15, 2026"));
    EXPECT_EQ(dayText(day, german), QStringLiteral("15. Dez. 2026"));
    EXPECT_EQ(dayText(day, french), QStringLiteral("15 déc. 2026"));
    // The weekday goes wherever the locale puts it.
    EXPECT_EQ(dayText(day, QLocale(QLocale::Japanese, QLocale::Japan)),
              QStringLiteral("2026年12月15日"));
}

// Seconds are dropped. US English uses a 12-hour clock with "PM", and the joining word "at" is the
// same in both locales checked.
TEST(DisplayTextTest, MomentsShowTheDayAndTheTimeWithoutSeconds) {
    const QDateTime moment(QDate(2026, 3, 7), QTime(14, 30, 45));
    EXPECT_EQ(momentText(moment, german), QStringLiteral("7. März 2026 at 14:30"));
    const QString english12 = momentText(moment, english);
    EXPECT_TRUE(english12.startsWith(QStringLiteral("Mar 7, 2026 at 2:30")))
        << english12.toStdString();
    EXPECT_TRUE(english12.endsWith(QStringLiteral("PM"))) << english12.toStdString();
    EXPECT_FALSE(english12.contains(QStringLiteral("45"))) << english12.toStdString();

    const DefaultLocale inGerman(german);
    // moment is built in local time and converted to epoch milliseconds. The time_point overload
    // then shows the same wall time, in the default locale set just above.
    const auto since = std::chrono::milliseconds(moment.toMSecsSinceEpoch());
    EXPECT_EQ(momentText(std::chrono::system_clock::time_point(since)),
              QStringLiteral("7. März 2026 at 14:30"));
}

// Counts are texts with tr()'s n, in the forms of the English catalogue the tests install.
TEST(DisplayTextTest, CountsTakeTheSingularOnlyForOne) {
    // With no grouping locale, the "%n" form prints digits without separators. With one, "%Ln"
    // groups digits using that locale as the default: 1024 becomes "1,024" in English and "1.024"
    // in German.
    struct Case {
        int count;
        std::optional<QLocale> grouping;
        QString shown;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, QStringLiteral("0 items")},
        {1, std::nullopt, QStringLiteral("1 item")},
        {2, std::nullopt, QStringLiteral("2 items")},
        {1024, std::nullopt, QStringLiteral("1024 items")},
        {1, english, QStringLiteral("1 item")},
        {1024, english, QStringLiteral("1,024 items")},
        {1024, german, QStringLiteral("1.024 items")},
    };
    for (const auto& item : cases) {
        if (item.grouping) {
            // The guard lives inside the branch, so the default locale is restored after each
            // case.
            const DefaultLocale grouped(*item.grouping);
            EXPECT_EQ(QCoreApplication::translate("brimvale::PhotoResults", "%Ln item(s)", nullptr,
                                                  item.count),
                      item.shown)
                << item.count;
        } else {
            EXPECT_EQ(
                QCoreApplication::translate("RemovalTexts", "%n item(s)", nullptr, item.count),
                item.shown)
                << item.count;
        }
    }
}

// Relative dates are made here from the engine's unit and count, in the English catalogue's words
// the engine's own text uses.
TEST(DisplayTextTest, RelativeDatesReadInWholeUnits) {
    using namespace std::chrono;
    // now is fixed, so no result depends on the real clock. Counts are whole units, truncated: -13
    // days is "1 week ago", -45 days is "1 month ago", and 800 days is "in 2 years". A zero offset
    // reads "in 0 seconds".
    const system_clock::time_point now(seconds(1'700'000'000));
    const std::vector<std::pair<seconds, const char*>> cases = {
        {seconds(0), "in 0 seconds"},     {seconds(-1), "1 second ago"},
        {seconds(-59), "59 seconds ago"}, {minutes(-1), "1 minute ago"},
        {hours(-3), "3 hours ago"},       {days(-1), "1 day ago"},
        {days(-2), "2 days ago"},         {days(-13), "1 week ago"},
        {days(-21), "3 weeks ago"},       {days(-45), "1 month ago"},
        {days(-400), "1 year ago"},       {days(-3 * 365), "3 years ago"},
        {hours(2), "in 2 hours"},         {days(1), "in 1 day"},
        {weeks(3), "in 3 weeks"},         {days(61), "in 2 months"},
        {minutes(1), "in 1 minute"},      {days(800), "in 2 years"},
    };
    for (const auto& [offset, text] : cases) {
        EXPECT_EQ(relativeDateText(now + offset, now), QString::fromUtf8(text)) << offset.count();
        // For every offset, the application's text must also equal the engine's own std::string
        // text.
        EXPECT_EQ(relativeDateText(now + offset, now).toStdString(),
                  ferrow::relativeDateText(now + offset, now));
    }
}

} // namespace
} // namespace brimvale
