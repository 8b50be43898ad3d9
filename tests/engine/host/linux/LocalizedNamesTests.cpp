// Applications and startup items are named in the user's language where their desktop entries
// have a translation: "Name[ll_CC]", then "Name[ll]", then "Name".
#include "DebianDesktop.h"

#include "host/apps/AppInventory.h"
#include "host/launch/LaunchItems.h"
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ferrow {
namespace {

using namespace testsupport;

// Copies the current environment with only its language list replaced. The returned scope keeps
// those languages in force for as long as the caller holds it.
std::unique_ptr<platform::ScopedEnvironment> inLanguages(std::vector<std::string> languages) {
    platform::Environment environment = *platform::Environment::current();
    environment.languages = std::move(languages);
    return std::make_unique<platform::ScopedEnvironment>(std::move(environment));
}

// Takes its own copy and sorts it, so the comparisons below do not depend on the order in which
// apps or launch items are found.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LocalizedNames, AppsAndStartupItemsAreNamedInTheUsersLanguage) {
    DebianDesktop desktop;
    // A package's entry, a Flatpak's exported entry and an autostart entry, each translated.
    const std::string viewer = desktop.addPackage(
        "imgview", "3.2-1", 2048, "org.example.ImageViewer", "Image Viewer", "imgview");
    // The viewer carries both a language-only and a language-and-country translation, so the de_AT
    // case can show that the more specific key wins over Name[de].
    DebianDesktop::writeEntry(viewer, "Name=Image Viewer\n"
                                      "Name[de]=Bildbetrachter\n"
                                      "Name[de_AT]=Bildbetrachter (Österreich)\n"
                                      "Exec=imgview %F\n");
    const std::string notes =
        desktop.addFlatpak(true, "org.example.Notes", "Notes", "2.4.1", "notes");
    DebianDesktop::writeEntry(
        notes + "/x86_64/stable/5f1e0c2a9b/export/share/applications/org.example.Notes.desktop",
        "Name=Notes\nName[fr]=Bloc-notes\nName[de]=Notizen\nExec=notes %U\n");
    // Name[fr] is present but empty here, which the fr_FR case expects to fall back to the plain
    // Name.
    DebianDesktop::writeEntry(desktop.home(".config/autostart/todo.desktop"),
                              "Name=Todo\nName[de]=Aufgaben\nName[fr]=\nExec=todo\n");

    // Rescans apps and launch items on every call, so each case reads names under the languages in
    // force at that moment. A launch item with no name is shown as "(unnamed)".
    const auto names = [] {
        std::vector<std::string> apps;
        for (const InstalledApp& app : AppInventory::scan()) {
            apps.push_back(app.name);
        }
        std::vector<std::string> items;
        for (const LaunchItem& item : LaunchItems::load()) {
            items.push_back(item.name.value_or("(unnamed)"));
        }
        return std::pair{sorted(apps), sorted(items)};
    };
    // Each row gives the language list to set, then the sorted app names and launch item names
    // expected under it. The empty list is the untranslated case.
    const struct {
        std::vector<std::string> languages;
        std::vector<std::string> apps;
        std::vector<std::string> items;
    } cases[] = {
        {{"de_DE.UTF-8"}, {"Bildbetrachter", "Notizen"}, {"Aufgaben"}},
        {{"de_AT.UTF-8"}, {"Bildbetrachter (Österreich)", "Notizen"}, {"Aufgaben"}},
        // An empty translation counts as none.
        {{"fr_FR.UTF-8"}, {"Bloc-notes", "Image Viewer"}, {"Todo"}},
        {{}, {"Image Viewer", "Notes"}, {"Todo"}},
    };
    // Example: under de_AT.UTF-8 the viewer resolves through Name[de_AT]. Notes has no de_AT key,
    // so it drops to Name[de] "Notizen". Under fr_FR.UTF-8 the viewer has no fr key and stays
    // "Image Viewer", which sorts after "Bloc-notes".
    for (const auto& c : cases) {
        // An empty language list is labelled "C" so a failing row can still be told apart.
        SCOPED_TRACE(c.languages.empty() ? std::string("C") : c.languages.front());
        // The scope is destroyed at the end of each iteration, so one case's languages never leak
        // into the next.
        const auto scope = inLanguages(c.languages);
        const auto [apps, items] = names();
        EXPECT_EQ(apps, c.apps);
        EXPECT_EQ(items, c.items);
    }
}

} // namespace
} // namespace ferrow
