#pragma once

#include <QScrollArea>

#include <map>
#include <string>

class QVBoxLayout;

namespace brimvale {

class CleanupModel;
class ListedItems;
class TriStateBox;
class TextView;

// The rule results grouped under their junk groups (in the groups' own order), one row per rule
// with its tri-state box, title, item count and size. Choosing a row focuses that rule; the
// focused rule shows as chosen. `listed` holds the results' items grouped by their rule's place
// in the results, and is brought up to date before the list hears of new results.
class RuleList : public QScrollArea {
    Q_OBJECT
public:
    RuleList(CleanupModel& cleanup, const ListedItems& listed, QWidget* parent = nullptr);

    // The rule ids in the order listed, and the group headings shown.
    QStringList ruleIds() const;
    QStringList headings() const;
    // The row of a rule; null when it is not listed.
    QWidget* row(const std::string& ruleId) const;
    TriStateBox* box(const std::string& ruleId) const;
    // The count line of a rule's row ("3 items", "Needs Full Disk Access", ...).
    QString subtitle(const std::string& ruleId) const;

private:
    class Row;

    void rebuild();
    void refreshChecks();
    void refreshFocus();

    CleanupModel& cleanup_;
    const ListedItems& listed_;
    QWidget* content_;
    QVBoxLayout* column_;
    QStringList headings_;
    std::map<std::string, Row*> rows_;
    std::vector<std::string> order_;
};

} // namespace brimvale
