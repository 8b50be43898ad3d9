#pragma once

#include "design/results/KeyedRows.h"

#include <QScrollArea>

#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace brimvale {

class CleanupModel;
class TriStateBox;
class TextView;

// The rule results grouped under their junk groups (in the groups' own order), one row per rule
// with its tri-state box, title, item count and size. Choosing a row focuses that rule; the
// focused rule shows as chosen. The boxes show what the owner counted of each rule's items
// (showChecks), so one count of the selection serves the list and the footer. New results change
// the rows in place: a rule still listed keeps its row (with its box and the keyboard focus) and
// shows its count and size now, a rule gone takes its row away and a rule found again gets one;
// only results new as a whole make every row again.
class RuleList : public QScrollArea {
    Q_OBJECT
public:
    explicit RuleList(CleanupModel& cleanup, QWidget* parent = nullptr);

    // The rule ids in the order listed, and the group headings shown.
    QStringList ruleIds() const;
    QStringList headings() const;
    // The row of a rule; null when it is not listed.
    QWidget* row(const std::string& ruleId) const;
    TriStateBox* box(const std::string& ruleId) const;
    // The count line of a rule's row ("3 items", "Can't read its folder", ...).
    QString subtitle(const std::string& ruleId) const;
    // Sets each rule's box from how many of its items are checked, by the rule's place in the
    // results.
    void showChecks(const std::vector<int>& checkedPerResult);
    // The width that shows every listed title and size whole, with room for the scroll bar.
    int fittingWidth() const;

private:
    class Row;

    // Brings the headings and rows to the model's results.
    void relist();
    void refreshFocus();
    // Gives the keyboard to the row `step` places from the rule's, when there is one.
    void focusRowBeside(const std::string& ruleId, int step);

    CleanupModel& cleanup_;
    QWidget* content_;
    QVBoxLayout* column_;
    // The headings and rows, in the order listed.
    KeyedRows listed_;
    QStringList headings_;
    std::map<std::string, Row*> rows_;
    std::vector<std::string> order_;
};

} // namespace brimvale
