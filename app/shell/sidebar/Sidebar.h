#pragma once

#include "models/Module.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale {

class AppModel;
class StorageBar;
class TextView;

// One module in the sidebar: its icon (22), its title and, when given and at least one byte, a
// size badge. Checked while its module is selected.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    SidebarRow(Module module, QWidget* parent = nullptr);

    Module module() const { return module_; }
    void setBadge(std::optional<std::int64_t> bytes);
    // The badge's text; empty when no badge shows.
    QString badgeText() const { return badge_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Module module_;
    QString badge_;
};

// The startup disk (free space and a bar of the used part) and the Full Disk Access state under
// the module list.
class SidebarFooter : public QWidget {
    Q_OBJECT
public:
    explicit SidebarFooter(AppModel& model, QWidget* parent = nullptr);

    TextView* freeText() const { return free_; }
    StorageBar* bar() const { return bar_; }
    QAbstractButton* accessButton() const { return access_; }

signals:
    // Asking for the settings pane came to nothing; the text says why.
    void accessAnswered(const QString& message);

private:
    void sync();

    AppModel& model_;
    TextView* free_;
    StorageBar* bar_;
    QAbstractButton* access_;
};

// The sidebar of the main window: Smart Scan, the "Modules" section with size badges, Settings,
// and the footer below the scrolling list. Clicking a row selects its module.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(AppModel& model, QWidget* parent = nullptr);

    SidebarRow* row(Module module) const { return rows_.at(module); }
    SidebarFooter* footer() const { return footer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncSelection();
    void syncBadges();

    AppModel& model_;
    std::map<Module, SidebarRow*> rows_;
    SidebarFooter* footer_;
};

} // namespace brimvale
