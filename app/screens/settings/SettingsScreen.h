#pragma once

#include "screens/settings/SettingsHooks.h"

#include <QWidget>

#include <array>

class QVBoxLayout;

namespace brimvale {

class AppModel;
class ModuleHeader;
class SegmentedControl;

// The Settings screen: the header, the tab picker and the selected tab's content, made afresh
// each time its tab is chosen. A new screen opens on General.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    enum class Tab { general, projects, exclusions, about };
    static constexpr std::array allTabs{Tab::general, Tab::projects, Tab::exclusions, Tab::about};
    static QString label(Tab tab);

    SettingsScreen(AppModel& app, QWidget* parent = nullptr);
    SettingsScreen(AppModel& app, SettingsHooks hooks, QWidget* parent = nullptr);

    Tab tab() const { return tab_; }
    void setTab(Tab tab);
    SegmentedControl* picker() const { return picker_; }
    ModuleHeader* header() const { return header_; }
    QWidget* content() const { return content_; }

private:
    void showTab();

    AppModel& app_;
    SettingsHooks hooks_;
    Tab tab_ = Tab::general;
    ModuleHeader* header_;
    SegmentedControl* picker_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace brimvale
