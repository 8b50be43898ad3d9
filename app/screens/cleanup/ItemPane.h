#pragma once

#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace brimvale {

class CleanupModel;
class EmptyResult;
class UnreadableBanner;
class JunkItemTable;
class SafetyBadge;
class TextView;

// The focused rule's title, safety and explanation over its items in a table, or a banner saying
// the folder cannot be read when the rule could not read it. Asks to choose a category while no
// listed rule is focused.
class ItemPane : public QWidget {
    Q_OBJECT
public:
    explicit ItemPane(CleanupModel& cleanup, QWidget* parent = nullptr);

    // Whether the pane shows a rule (false: "Choose a category").
    bool showsRule() const;
    EmptyResult* chooseView() const { return choose_; }
    TextView* titleView() const { return title_; }
    TextView* explanationView() const { return explanation_; }
    JunkItemTable* table() const { return table_; }
    UnreadableBanner* banner() const { return banner_; }

private:
    void refresh();

    CleanupModel& cleanup_;
    QStackedLayout* pages_;
    EmptyResult* choose_;
    QWidget* rule_;
    TextView* title_;
    QWidget* badgeHolder_;
    SafetyBadge* badge_ = nullptr;
    TextView* explanation_;
    JunkItemTable* table_;
    UnreadableBanner* banner_;
    QWidget* bannerRow_;
};

} // namespace brimvale
