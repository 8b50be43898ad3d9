// The order lists show names in: the user's language, letter case set aside, numbers by value.
#include "models/NameOrder.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

// Sets the user's locale for one test.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale saved_;
};

int sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(NameOrder, ComparesAsPeopleReadNames) {
    const ScopedLocale plain(QLocale::c());
    struct Case {
        const char* first;
        const char* second;
        int expected;
    };
    for (const Case& c : std::vector<Case>{
             {"App2", "app10", -1},                 // digits by value, case aside
             {"app10", "App2", 1},                  //
             {"apple", "Zebra", -1},                // capitals do not come first
             {"report 9.pdf", "report 10.pdf", -1}, //
             {"Logseq", "logseq", 0},               // one name in two spellings
             {"\u00C9t\u00E9", "Zebra", -1},        // an accented letter among its plain one
             {"", "a", -1},
         }) {
        EXPECT_EQ(sign(compareNames(QString::fromUtf8(c.first), QString::fromUtf8(c.second))),
                  c.expected)
            << c.first << " / " << c.second;
    }
}

TEST(NameOrder, FollowsTheUsersLanguage) {
    // "Ä" is a letter of its own after "Z" in Swedish, an "A" in German.
    {
        const ScopedLocale swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
        EXPECT_GT(compareNames(QStringLiteral("\u00C4pple"), QStringLiteral("Zebra")), 0);
    }
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_LT(compareNames(QStringLiteral("\u00C4pple"), QStringLiteral("Zebra")), 0);
}

TEST(NameOrder, SortsRowsStablyEitherWay) {
    const ScopedLocale plain(QLocale::c());
    struct Row {
        std::string name;
        int id;
    };
    const std::vector<Row> rows{{"beta", 1}, {"app10", 2}, {"Beta", 3}, {"App2", 4}, {"alpha", 5}};
    const auto ids = [](const std::vector<Row>& sorted) {
        std::vector<int> result;
        for (const Row& row : sorted) {
            result.push_back(row.id);
        }
        return result;
    };
    const auto nameOf = [](const Row& row) { return QString::fromStdString(row.name); };

    std::vector<Row> ascending = rows;
    sortByName(ascending, nameOf);
    EXPECT_EQ(ids(ascending), (std::vector<int>{5, 4, 2, 1, 3}));
    std::vector<Row> descending = rows;
    sortByName(descending, nameOf, false);
    EXPECT_EQ(ids(descending), (std::vector<int>{1, 3, 2, 4, 5}));
}

} // namespace
} // namespace brimvale
