#pragma once

#include "host/launch/LaunchItem.h"
#include "screens/performance/StartupTool.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace brimvale {

class AppModel;
class LaunchItemRow;
class PerformanceModel;
class SecondaryButton;
class TextView;
class Toggle;

// The startup items (autostart entries and user services) and system services by domain, with a
// banner for items whose program is gone, a switch per item, Remove for the user's own items, and
// a bar with the last switch error. "Open Startup Applications" shows only where the desktop has
// a startup-applications tool of its own (findStartupTool).
class LaunchItemsPane : public QWidget {
    Q_OBJECT
public:
    explicit LaunchItemsPane(AppModel& app, QWidget* parent = nullptr);

    // The description of the last failed switch change, until a later one succeeds.
    const std::optional<QString>& error() const { return error_; }
    QWidget* banner() const { return banner_; }
    TextView* bannerText() const { return bannerText_; }
    TextView* footerText() const { return footer_; }
    SecondaryButton* refreshButton() const { return refresh_; }
    // Shown only when the desktop's startup-applications tool is installed.
    SecondaryButton* settingsButton() const { return settings_; }
    // The section headers shown, in order.
    QStringList sectionTitles() const;
    // The parts of an item's row; null when it is not listed.
    Toggle* toggle(const std::string& id) const;
    SecondaryButton* removeButton(const std::string& id) const;
    QWidget* row(const std::string& id) const;

private:
    // Lays the list out again from the items loaded now, keeping the row of each item that was
    // there (and the switch the keyboard is on).
    void showItems();
    LaunchItemRow* makeRow();
    LaunchItemRow* rowOf(const std::string& id) const;
    void change(const ferrow::LaunchItem& item, bool enabled);
    void showFooter();

    AppModel& app_;
    PerformanceModel& model_;
    std::optional<QString> error_;
    QWidget* banner_;
    TextView* bannerText_;
    QVBoxLayout* sections_;
    std::vector<LaunchItemRow*> rows_; // in list order
    // Each domain's header, in the order of LaunchItem::allCases; hidden without items.
    std::array<TextView*, ferrow::LaunchItem::allCases.size()> headers_{};
    TextView* footer_;
    const std::optional<StartupTool> startupTool_ = findStartupTool();
    SecondaryButton* settings_;
    SecondaryButton* refresh_;
};

} // namespace brimvale
