// The menu-bar panel's figures and the command line's help reach the user through the
// installed translation, each sentence as one piece with its figures filled in.
#include "app/support/MarkingTranslator.h"
#include "core/ByteFormat.h"
#include "shell/CommandLine.h"
#include "shell/tray/PanelTexts.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::MarkingTranslator;

// Each expected string marks, with ‹ and ›, every piece the translator was asked for, so a
// sentence split into fragments or left untranslated shows up as a mismatch.
TEST(TranslatedTextTest, PanelFiguresAreTranslatedAsWholeSentences) {
    const MarkingTranslator translator;
    ferrow::BatteryInfo battery;
    battery.percent = 80;
    battery.cycleCount = 412;
    battery.designCapacity = 1000;
    battery.maxCapacity = 870;
    // The formatted size is not a translated piece by itself. It appears inside the marks of the
    // sentence that carries it, so the expectations are built from the same formatter.
    const QString size = QString::fromStdString(ferrow::ByteFormat::string(4096));
    struct Case {
        QString shown, expected;
    };
    for (const Case& c : {
             // The health is maxCapacity over designCapacity: 870 / 1000 gives 87%. The uptime 273
             // 600 s is 3 × 86 400 + 14 400, so 3d and 4h, each translated alone. The trash count
             // is its own piece nested in the size sentence.
             Case{panelTexts::batteryValue(battery), "‹80%›"},
             Case{panelTexts::batteryDetail(battery), "‹Health 87% · 412 cycles›"},
             Case{panelTexts::uptime(273'600.0), "‹3d› ‹4h›"},
             Case{panelTexts::freeSpace(4096), "‹" + size + " free›"},
             Case{panelTexts::trashStatus(ferrow::TrashBin::Summary{4096, 3}),
                  "‹" + size + " · ‹3 items››"},
             Case{panelTexts::trashStatus(std::nullopt), "‹Size unknown›"},
         }) {
        // Comparing as std::string makes a failure print both texts readably.
        EXPECT_EQ(c.shown.toStdString(), c.expected.toStdString());
    }
}

TEST(TranslatedTextTest, CommandLineHelpAndRefusalsAreTranslated) {
    const MarkingTranslator translator;
    const CommandLine help = parseCommandLine({QStringLiteral("brimvale"), QStringLiteral("-h")});
    EXPECT_TRUE(help.text.contains("‹Finds what takes space on this computer, lets you review it "
                                   "and moves only what you confirm to the Trash.›"))
        << help.text.toStdString();
    // Qt wraps the options' descriptions: their first words stay together.
    EXPECT_TRUE(help.text.contains("‹Save the screen"));
    EXPECT_TRUE(help.text.contains("‹Print \"painted"));
    const CommandLine stray =
        parseCommandLine({QStringLiteral("brimvale"), QStringLiteral("/home/someone")});
    // A stray positional argument is refused with a message that quotes it.
    EXPECT_TRUE(stray.text.contains("‹Unexpected argument '/home/someone'.›"))
        << stray.text.toStdString();
}

} // namespace
} // namespace brimvale
