#pragma once

#include "host/launch/LaunchItem.h"

#include <QWidget>

namespace brimvale {

class SecondaryButton;
class SymbolView;
class TextView;
class Toggle;

// One startup item's row: its symbol (a warning for a broken item), the owner with the Broken and
// Always running badges, the label, Remove for the user's own items, the running state and the
// switch. Made once per item and shown again with each reload of the list, so the switch the
// keyboard is on keeps it.
class LaunchItemRow : public QWidget {
    Q_OBJECT
public:
    explicit LaunchItemRow(QWidget* parent = nullptr);

    const ferrow::LaunchItem& item() const { return item_; }
    Toggle* toggle() const { return toggle_; }
    // Null for an item that is not the user's own.
    SecondaryButton* removeButton() const;

    // Shows `item`, as loaded now; `unavailable` is why its switch cannot be turned here (the
    // administrator prompt or the user's service manager missing), if it cannot.
    void showItem(const ferrow::LaunchItem& item, const std::optional<std::string>& unavailable);

signals:
    // The user asked for the item on or off, to remove it, or to see it in its folder.
    void switchRequested(const ferrow::LaunchItem& item, bool on);
    void removeRequested(const ferrow::LaunchItem& item);
    void revealRequested(const ferrow::LaunchItem& item);

private:
    ferrow::LaunchItem item_;
    SymbolView* icon_;
    TextView* owner_;
    TextView* broken_;
    TextView* alwaysRunning_;
    TextView* label_;
    SecondaryButton* remove_;
    TextView* state_;
    Toggle* toggle_;
};

} // namespace brimvale
