// Pictures of the Applications screen: its start page, the uninstaller with an inspected
// application, the leftovers of removed applications and the updates found, over planted data.
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"

#include "models/modules/ApplicationsModel.h"
#include "platform/Environment.h"
#include "screens/applications/ApplicationsScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

namespace brimvale::gallery {
namespace {

using std::chrono::hours;

using Origin = ferrow::InstalledApp::Origin;

// The desktop of the pictures, planted once for the process in a folder of its own: the
// applications' entries, with icons drawn here, where the icon lookups search while a page
// shows. No entry or icon of this machine is read.
class SampleDesktop {
public:
    // Built on the first call and kept for the rest of the process, so the icons and entries are
    // drawn and written once however many pages are made.
    static const SampleDesktop& shared() {
        static const SampleDesktop desktop;
        return desktop;
    }

    // The current environment with the data folders and Flatpak's installations in the sample.
    ferrow::platform::Environment environment() const {
        // Starts from a copy of the current environment, so every field except the four set below
        // keeps this machine's value.
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        environment.dataHome = root_ + "/home/.local/share";
        environment.dataDirs = {root_ + "/usr/share"};
        environment.flatpakUserInstallation = root_ + "/home/.local/share/flatpak";
        environment.flatpakSystemInstallation = root_ + "/var/lib/flatpak";
        return environment;
    }
    // Where an application of the origin has its entry (a package), its folder (Flatpak) or its
    // file (an AppImage).
    std::string place(const std::string& name, const std::string& id, Origin origin) const {
        // For example, Ledger with org.example.Ledger and flatpakSystem gives
        // <root>/var/lib/flatpak/app/org.example.Ledger. An AppImage's file lies outside the
        // sample folder and is never written; the constructor turns these places into the entry
        // paths it writes.
        switch (origin) {
        case Origin::appImage:
            return "/home/user/Applications/" + name + ".AppImage";
        case Origin::flatpakUser:
            return root_ + "/home/.local/share/flatpak/app/" + id;
        case Origin::flatpakSystem:
            return root_ + "/var/lib/flatpak/app/" + id;
        case Origin::package:
        case Origin::bundle:
            break;
        }
        return root_ + "/usr/share/applications/" + id + ".desktop";
    }

private:
    // root_ is filled from folder_, which works only because folder_ is declared before root_ and
    // so is built first. The canonical path resolves any symbolic links in the temporary location.
    SampleDesktop() : root_(QDir(folder_.path()).canonicalPath().toStdString()) {
        const auto entry = [this](const std::string& name, const std::string& id, Origin origin,
                                  QColor colour) {
            const std::string icon = root_ + "/icons/" + id + ".png";
            drawIcon(icon, name, colour);
            std::string file = place(name, id, origin);
            std::string exec = id;
            // An AppImage's entry runs the AppImage file and goes into the sample home's
            // applications folder. A Flatpak's entry goes into its installation's exports:
            // Ledger's place is cut at "/app/" to <root>/var/lib/flatpak and becomes
            // <root>/var/lib/flatpak/exports/share/applications/org.example.Ledger.desktop. A
            // package keeps the place itself.
            if (origin == Origin::appImage) {
                exec = file;
                file = root_ + "/home/.local/share/applications/" + id + ".desktop";
            } else if (origin != Origin::package) {
                file = file.substr(0, file.rfind("/app/")) + "/exports/share/applications/" + id +
                       ".desktop";
            }
            // The Icon key holds the absolute path of the picture drawn just above.
            write(file, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
                            "\nIcon=" + icon + "\n");
        };
        // Four of the five scanned applications get an entry.
        entry("Cartograph", "com.example.Cartograph", Origin::appImage, QColor(0x2F6FE0));
        entry("Ledger", "org.example.Ledger", Origin::flatpakSystem, QColor(0x16874A));
        entry("Notes", "org.example.notes", Origin::package, QColor(0xE8901A));
        entry("Zeta Terminal", "io.example.zeta", Origin::package, QColor(0x3A3F4B));
        // Sketchbook names no icon anywhere: it shows the plain one.
    }

    // A rounded square of the colour with the name's first letter.
    static void drawIcon(const std::string& path, const std::string& name, const QColor& colour) {
        // A 128 by 128 transparent image. The square is inset 8 pixels on each side, is 112 wide
        // and has corners of radius 26; the letter is 64 pixels, bold and centred in the same
        // square.
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
        painter.fillPath(square, colour);
        QFont font = painter.font();
        font.setPixelSize(64);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(8, 8, 112, 112), Qt::AlignCenter,
                         QString::fromStdString(name.substr(0, 1)));
        // The painter is ended before saving, so all the drawing is in the file. The folder is
        // made first because saving an image does not create it.
        painter.end();
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        image.save(QString::fromStdString(path));
    }

    // Makes the parent folder, then writes the text; if the file cannot be opened, nothing is
    // written and nothing is reported.
    static void write(const std::string& path, const std::string& text) {
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
    }

    QTemporaryDir folder_;
    std::string root_;
};

// url comes from the same place() the sample desktop used, so a scanned application points at its
// planted entry, folder or file. Only an AppImage gets a feed URL, and only packages and bundles
// get a package name. A daysAgo of 400 sets lastUsed to now minus 9,600 hours; nullopt leaves it
// unset.
ferrow::InstalledApp app(const std::string& name, const std::string& id, std::int64_t size,
                         std::optional<int> daysAgo, Origin origin, std::string version = "2.4.1") {
    ferrow::InstalledApp result;
    result.url = SampleDesktop::shared().place(name, id, origin);
    switch (origin) {
    case Origin::appImage:
        result.feedURL = "https://example.com/" + id + "/feed.xml";
        break;
    case Origin::flatpakUser:
    case Origin::flatpakSystem:
        break;
    case Origin::package:
    case Origin::bundle:
        result.package = id;
        break;
    }
    result.origin = origin;
    result.name = name;
    result.bundleID = id;
    result.version = std::move(version);
    result.size = size;
    if (daysAgo) {
        result.lastUsed = std::chrono::system_clock::now() - hours(24 * *daysAgo);
    }
    return result;
}

// One of the desktop's own applications, which is never removed.
ferrow::InstalledApp protectedApp(ferrow::InstalledApp installed) {
    // Only Notes goes through here in the planted scan, and it is the application the protected
    // page focuses.
    installed.isApple = true;
    return installed;
}

// The applications area answering with planted lists; nothing is removed or fetched.
class PlantedApps final : public AppsEngine {
public:
    // Ignores the progress handler and the stop token and returns the same five applications each
    // time; sizes are in bytes, and Sketchbook has no last use.
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler&,
                                           std::stop_token) override {
        return {app("Cartograph", "com.example.Cartograph", 912'000'000, 3, Origin::appImage),
                app("Ledger", "org.example.Ledger", 148'500'000, 400, Origin::flatpakSystem),
                protectedApp(app("Notes", "org.example.notes", 42'000'000, 12, Origin::package)),
                app("Sketchbook", "org.example.Sketchbook", 61'000'000, std::nullopt,
                    Origin::flatpakUser),
                // A system package's version as the distribution writes it.
                app("Zeta Terminal", "io.example.zeta", 23'400'000, 30, Origin::package,
                    "1:3.46.8-2+deb12u1~bpo11+1")};
    }
    // Gives the same three leftovers for any application, built from its bundle ID and name. For
    // Cartograph, the first is /home/user/.cache/com.example.Cartograph of 84,000,000 bytes with
    // Safety::safe.
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& installed) override {
        const std::string home = "/home/user/";
        return {{home + ".cache/" + installed.bundleID, installed.bundleID, "Cache", 84'000'000,
                 ferrow::Safety::safe},
                {home + ".local/share/" + installed.name, installed.bundleID, "App data",
                 12'300'000, ferrow::Safety::review},
                {home + ".config/" + installed.bundleID, installed.bundleID, "Settings", 8192,
                 ferrow::Safety::safe}};
    }
    // Ignores the installed list; two of the three orphans share the ID com.gone.Mixer, which the
    // leftovers page selects.
    std::vector<ferrow::Leftover> orphans(const std::vector<ferrow::InstalledApp>&) override {
        const std::string home = "/home/user/";
        return {{home + ".cache/com.gone.Mixer", "com.gone.Mixer", "Cache", 310'000'000,
                 ferrow::Safety::review},
                {home + ".var/app/com.example.OldTool", "com.example.OldTool", "Flatpak data",
                 96'000'000, ferrow::Safety::careful},
                {home + ".config/com.gone.Mixer", "com.gone.Mixer", "Settings", 4096,
                 ferrow::Safety::review}};
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp&,
                                   const std::vector<ferrow::Leftover>&) override {
        return {};
    }
    bool isRunning(const ferrow::InstalledApp&) override { return false; }
    int quit(const ferrow::InstalledApp&) override { return 0; }
    // Matches by name over whatever list it gets. Cartograph gets an update with a download link,
    // Ledger gets one from Flatpak with none, and Sketchbook lands among the unchecked. checked
    // counts only the updates, so the planted five give two updates, one unchecked and a checked
    // of 2.
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>& apps,
                                           const ferrow::ProgressHandler&) override {
        ferrow::UpdateCheckResult found;
        for (const auto& each : apps) {
            if (each.name == "Cartograph") {
                found.updates.push_back(
                    {each, "2.5.0", "Developer", "https://example.com/c.tar.gz"});
            }
            if (each.name == "Ledger") {
                found.updates.push_back({each, "3.0", "Flatpak", std::nullopt});
            }
            // The user installation's remote could not be reached.
            if (each.name == "Sketchbook") {
                found.unchecked.push_back({each, "Unable to load summary from remote flathub"});
            }
        }
        found.checked = found.updates.size();
        return found;
    }
    void reveal(const std::string&) override {}
};

// The screen over an application state of its own, with the fixed system figures and the
// sample desktop.
class ScreenPage final : public AppStatePage {
public:
    // engines() is static, so it can run before the base exists. environment_ is built after the
    // base and before this body, so prepare, the screen and both settles run with the sample
    // desktop in place. The second settle lets the new screen's own queued work finish.
    explicit ScreenPage(const std::function<void(AppModel&)>& prepare) : AppStatePage(engines()) {
        prepare(app());
        settle();
        place(new ApplicationsScreen(app()));
        settle();
    }

    // Lets the background work and the queued rebuilds finish.
    static void settle() {
        // Always spends the full 300 milliseconds of wall time, even when nothing is pending,
        // handling events in slices of at most 20 milliseconds; work that takes longer is not
        // waited for.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

private:
    static EngineServices engines() {
        EngineServices engines = EngineServices::standard();
        engines.apps = std::make_shared<PlantedApps>();
        engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
        return engines;
    }

    // As a member, it is made after the AppStatePage base and destroyed before it, so it covers
    // the page's life except the base's own construction and destruction.
    ferrow::platform::ScopedEnvironment environment_{SampleDesktop::shared().environment()};
};

// Shows the application of that name in the inspector.
void focusOn(AppModel& state, const std::string& name) {
    // Goes through the whole inventory and focuses each application of that name by its url. With
    // no match nothing is focused; with several, the last one is focused.
    for (const auto& each : state.apps().inventory().apps()) {
        if (each.name == name) {
            state.apps().focus(each.url);
        }
    }
}

// The lambda holds its own copy of prepare, so the registry can make a fresh 1040 by 700 page,
// with its own state, each time.
void addPage(Registry& registry, const QString& name, std::function<void(AppModel&)> prepare) {
    registry.addScreen({name, QSize(1040, 700),
                        [prepare] { return std::make_unique<ScreenPage>(prepare); },
                        Module::applications});
}

} // namespace

// Each page that needs the inventory scans and settles before changing filter, tab or focus, so
// the planted list is in the model first. The updates page starts a check; the updates-start page
// shows the tab before any check.
void addApplicationsPages(Registry& registry) {
    addPage(registry, QStringLiteral("applications-start"), [](AppModel&) {});
    addPage(registry, QStringLiteral("applications-uninstaller"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        focusOn(state, "Cartograph");
    });
    addPage(registry, QStringLiteral("applications-protected"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().inventory().setFilter(ApplicationsModel::Filter::unused);
        focusOn(state, "Notes");
    });
    addPage(registry, QStringLiteral("applications-leftovers"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::leftovers);
        state.apps().removals().setOrphanSelection({"com.gone.Mixer"});
    });
    addPage(registry, QStringLiteral("applications-updates"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::updates);
        state.apps().checkUpdates();
    });
    addPage(registry, QStringLiteral("applications-updates-start"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::updates);
    });
}

} // namespace brimvale::gallery
