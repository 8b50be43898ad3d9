#pragma once

#include "models/Module.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace brimvale {

class AppModel;
class StorageBar;
class TextView;

// One module in the sidebar: its icon (22), its title and, when given and at least one byte, a
// size badge. Checked while its module is selected. Up and Down (Home and End) ask the sidebar to
// move to another row; Space and Return press it. The accessibility bus sees a page tab.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    SidebarRow(Module module, QWidget* parent = nullptr);

    Module module() const { return module_; }
    void setBadge(std::optional<std::int64_t> bytes);
    // The badge's text; empty when no badge shows.
    QString badgeText() const { return badge_; }

    QSize sizeHint() const override;

    // Where an arrow key asks to move: a step up or down, or to the first or the last row.
    enum class Step { previous, next, first, last };

signals:
    void stepRequested(Step step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Module module_;
    QString badge_;
};

// The startup disk (free space and a bar of the used part) and whether every folder the scans
// need can be read, under the module list.
class SidebarFooter : public QWidget {
    Q_OBJECT
public:
    explicit SidebarFooter(AppModel& model, QWidget* parent = nullptr);

    TextView* freeText() const { return free_; }
    StorageBar* bar() const { return bar_; }
    QAbstractButton* accessButton() const { return access_; }

    // The list of unreadable folders the access button opened, while it is shown.
    QMessageBox* unreadableBox() const { return unreadableBox_; }

private:
    void sync();
    void showUnreadable();

    AppModel& model_;
    TextView* free_;
    StorageBar* bar_;
    QAbstractButton* access_;
    QPointer<QMessageBox> unreadableBox_;
};

// The sidebar of the main window: Smart Scan, the "Modules" section with size badges, Settings,
// and the footer below the scrolling list. Clicking a row selects its module. The rows are one
// Tab stop (the selected row, else the first); the arrow keys move between them and show each
// module in turn.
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
    void step(const SidebarRow* from, SidebarRow::Step step);

    AppModel& model_;
    std::map<Module, SidebarRow*> rows_;
    // The rows from top to bottom.
    std::vector<SidebarRow*> order_;
    SidebarFooter* footer_;
};

} // namespace brimvale
