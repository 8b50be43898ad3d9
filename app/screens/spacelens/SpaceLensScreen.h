#pragma once

#include "screens/spacelens/LensContent.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QMenu;
class QStackedWidget;

namespace brimvale {

class AppModel;
class EmptyResult;
class ModuleHeader;
class ModuleIntro;
class RootMenuButton;
class ScanningView;
class SecondaryButton;

// The Space Lens module: the header with the menu of folders to map, and below it the start page,
// the build's progress with Stop, the failure, or the map of the folder shown.
class SpaceLensScreen : public QWidget {
    Q_OBJECT
public:
    // Asks the user for a folder; none when cancelled.
    using FolderChooser = std::function<std::optional<std::string>(QWidget* parent)>;

    struct Hooks {
        FolderChooser chooseFolder; // none: the standard folder dialog
        LensContent::Reveal reveal; // none: the file manager, from a worker
    };

    explicit SpaceLensScreen(AppModel& app, QWidget* parent = nullptr);
    SpaceLensScreen(AppModel& app, Hooks hooks, QWidget* parent = nullptr);

    ModuleHeader* header() const { return header_; }
    RootMenuButton* rootButton() const { return rootButton_; }
    QMenu* rootMenu() const { return rootMenu_; }
    ModuleIntro* intro() const { return intro_; }
    ScanningView* scanningView() const { return scanning_; }
    SecondaryButton* stopButton() const { return stop_; }
    EmptyResult* failure() const { return failure_; }
    // The map of the folder shown; null unless a map is shown.
    LensContent* content() const { return content_; }
    // The page shown now.
    QWidget* currentPage() const;

private:
    void buildRootMenu();
    void chooseFolder();
    void mapRoot(const std::optional<std::string>& customFolder, bool disk);
    void showRoot();
    void showPhase();
    void showContent();

    AppModel& app_;
    Hooks hooks_;
    ModuleHeader* header_ = nullptr;
    RootMenuButton* rootButton_ = nullptr;
    QMenu* rootMenu_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    ModuleIntro* intro_ = nullptr;
    QWidget* scanningPage_ = nullptr;
    ScanningView* scanning_ = nullptr;
    SecondaryButton* stop_ = nullptr;
    EmptyResult* failure_ = nullptr;
    QWidget* mapPage_ = nullptr;
    LensContent* content_ = nullptr;
};

} // namespace brimvale
