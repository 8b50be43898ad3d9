// Every screen's texts reach the user through the installed translation: a sentence the screen
// composes goes to the translator whole, with its figures and names filled in, never as pieces
// glued to words the translator did not see.
#include "ScreenTexts.h"
#include "WidgetProbe.h"
#include "app/support/MarkingTranslator.h"
#include "gallery/Registry.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using testsupport::Found;
using testsupport::MarkingTranslator;

constexpr QChar opening(u'\u2039');
constexpr QChar closing(u'\u203A');

// What a text says outside every translated run (runs may hold runs): "‹Clean ›1.2 MB" leaves
// "1.2 MB", "‹‹3 items›, 1.2 MB›" leaves nothing.
QString untranslatedPart(QString text) {
    static const QRegularExpression innermost(QStringLiteral("\u2039[^\u2039\u203A]*\u203A"));
    for (QString before; before != text;) {
        before = text;
        text.remove(innermost);
    }
    return text;
}

// A text that went through translation in part, with words or figures glued on outside it.
bool gluedOn(const QString& text) {
    if (!text.contains(opening) && !text.contains(closing)) {
        return false; // names, sizes and paths of the files shown are no one's to translate
    }
    static const QRegularExpression wordOrFigure(QStringLiteral("[\\p{L}\\p{N}]"));
    return untranslatedPart(text).contains(wordOrFigure);
}

TEST(TranslatedScreenTexts, pieceGluedOutsideATranslationIsFound) {
    const struct {
        QString text;
        bool glued;
    } cases[] = {
        {QStringLiteral("‹Clean ›1.2 MB"), true},
        {QStringLiteral("‹Files over ›250‹ MB›"), true},
        {QStringLiteral("‹3 items›, 1.2 MB"), true},
        {QStringLiteral("Freed ‹1 item›"), true},
        {QStringLiteral("‹Clean 1.2 MB›"), false},
        {QStringLiteral("‹My Clutter · ‹Duplicates››"), false},
        {QStringLiteral("‹A folder.› ‹~/x: owned by root›"), false},
        {QStringLiteral("holiday 2024.jpg"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gluedOn(c.text), c.glued) << c.text.toStdString();
    }
}

TEST(TranslatedScreenTexts, noScreenGluesWordsToATranslatedText) {
    const MarkingTranslator translator;
    const gallery::Registry registry = testsupport::screenPages();
    ASSERT_FALSE(registry.pages().empty());
    int translated = 0;
    for (const auto& page : registry.pages()) {
        const std::unique_ptr<QWidget> widget = page.make();
        ASSERT_NE(widget, nullptr) << page.name.toStdString();
        testsupport::prepare(*widget, page.size);
        for (const Found& found : testsupport::textsOf(*widget, page.name)) {
            translated += found.text.contains(opening) ? 1 : 0;
            EXPECT_FALSE(gluedOn(found.text))
                << found.where.toStdString() << " says \"" << found.text.toStdString() << "\"";
        }
    }
    // The translator was asked at all, on every page.
    EXPECT_GT(translated, int(registry.pages().size()));
}

// The sentences the screens compose from figures and names, each found whole on its page.
TEST(TranslatedScreenTexts, composedSentencesReachTheTranslatorWhole) {
    const MarkingTranslator translator;
    const struct {
        QString page;
        QString sentence; // a pattern for the whole text
    } cases[] = {
        {QStringLiteral("cleanup-results"), QStringLiteral("‹‹\\d+ items› · .+ found›")},
        {QStringLiteral("cleanup-results"), QStringLiteral("‹Clean \\d.+›")},
        {QStringLiteral("cleanup-results"), QStringLiteral("‹Used \\d.+›")},
        {QStringLiteral("cleanup-results"), QStringLiteral("‹\\d+ selected · \\d.+›")},
        {QStringLiteral("smartscan-results"), QStringLiteral("‹‹\\d+ items› · .+ safe›")},
        {QStringLiteral("smartscan-results"), QStringLiteral("‹unused apps · .+ of leftovers›")},
        {QStringLiteral("photos-results-look-alikes"),
         QStringLiteral("‹‹[\\d,]+ items› · .+ in your library›")},
        {QStringLiteral("photos-results-look-alikes"),
         QStringLiteral("‹‹\\d+ sets› · ‹\\d+ items››")},
        {QStringLiteral("clutter-duplicates-results"),
         QStringLiteral("‹‹\\d+ sets› · .+ in extra copies›")},
        {QStringLiteral("clutter-duplicates-results"),
         QStringLiteral("‹.+, ‹\\d+ copies · .+ each››")},
        {QStringLiteral("spacelens-map"), QStringLiteral("‹Map of .+›")},
        {QStringLiteral("spacelens-map"), QStringLiteral("‹Smaller items›")},
        {QStringLiteral("applications-uninstaller"), QStringLiteral("‹‹\\d+ apps› · .+›")},
        {QStringLiteral("applications-uninstaller"), QStringLiteral("‹Leftovers \\(\\d+\\)›")},
        {QStringLiteral("performance-running-apps"), QStringLiteral("‹.+ of .+ · pressure \\w+›")},
        {QStringLiteral("settings-about"), QStringLiteral("‹Version .+›")},
    };
    const gallery::Registry registry = testsupport::screenPages();
    for (const auto& c : cases) {
        const auto page = std::ranges::find(registry.pages(), c.page, &gallery::Page::name);
        ASSERT_NE(page, registry.pages().end()) << c.page.toStdString();
        const std::unique_ptr<QWidget> widget = page->make();
        testsupport::prepare(*widget, page->size);
        const QRegularExpression whole(QRegularExpression::anchoredPattern(c.sentence));
        const std::vector<Found> texts = testsupport::textsOf(*widget, page->name);
        EXPECT_TRUE(std::ranges::any_of(
            texts, [&whole](const Found& found) { return whole.match(found.text).hasMatch(); }))
            << c.page.toStdString() << " shows no text like " << c.sentence.toStdString();
    }
}

} // namespace
} // namespace brimvale
