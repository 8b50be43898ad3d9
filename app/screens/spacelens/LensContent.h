#pragma once

#include "host/spacelens/SpaceNode.h"
#include "screens/common/ListedItems.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMessageBox;
class QScrollArea;

namespace brimvale {

class AppModel;
class Breadcrumb;
class CheckAllPair;
class ChildRow;
class PrimaryButton;
class SecondaryButton;
class SpaceLensModel;
class Sunburst;
class TextView;

// The map of one folder: the breadcrumb, the chart with the name and size of the hovered node
// (or of the folder) in its centre, the list of the folder's children and the footer with the
// check buttons, the count and size checked, Rescan and Move to Trash. A move that takes a folder
// of the home folder or more than a gigabyte asks first. Made afresh for every folder shown and
// after every removal; follows the hover and the checks while shown.
//
// From the keyboard the chart and the list are one Tab stop each; the segment or row the keyboard
// is on shows as hovered (the centre tells its name and size) and the chart's accessible name
// says it. Backspace anywhere in the map goes up to the folder above.
class LensContent : public QWidget {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<ferrow::SpaceNode>;
    // Shows a path in the file manager.
    using Reveal = std::function<void(const std::string& path)>;

    LensContent(AppModel& app, NodePtr node, Reveal reveal, QWidget* parent = nullptr);

    // Where the keyboard focus goes in a map made afresh: the chart or the list.
    enum class Part { chart, list };
    // Gives the keyboard focus to a part, on the segment or row of `near` when it is one of the
    // folder's children (the folder just left, going up), else on the first.
    void takeFocus(Part part, const NodePtr& near);
    // The row the list's Tab stop is on.
    int currentRow() const { return currentRow_; }

    const NodePtr& node() const { return node_; }
    Breadcrumb* breadcrumb() const { return breadcrumb_; }
    Sunburst* chart() const { return chart_; }
    TextView* centreName() const { return centreName_; }
    TextView* centreSize() const { return centreSize_; }
    SecondaryButton* backButton() const { return back_; }
    const std::vector<ChildRow*>& rows() const { return rows_; }
    // The row of smaller items, or null when the children cover the whole folder.
    QWidget* smallerItemsRow() const { return smaller_; }
    CheckAllPair* checkButtons() const { return checkAll_; }
    TextView* summary() const { return summary_; }
    SecondaryButton* rescanButton() const { return rescan_; }
    PrimaryButton* trashButton() const { return trash_; }
    // The open question before a costly move, or null.
    QMessageBox* confirmation() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeChartPane();
    QWidget* makeChildList();
    QWidget* makeFooter();
    // A node's name as shown: on one line, whatever its bytes.
    QString nameOf(const ferrow::SpaceNode& node) const;
    void showHover();
    void showChecks();
    // Makes a row the list's one Tab stop.
    void setCurrentRow(int row);
    void focusRow(int row);
    // The chart's accessible name: the focused segment's name and size, else the folder's map.
    void nameChart(const NodePtr& focused);
    // Moves the checked nodes, asking first when the move is costly.
    void askToTrash();

    AppModel& app_;
    SpaceLensModel& model_;
    NodePtr node_;
    Reveal reveal_;
    Breadcrumb* breadcrumb_ = nullptr;
    Sunburst* chart_ = nullptr;
    TextView* centreName_ = nullptr;
    TextView* centreSize_ = nullptr;
    SecondaryButton* back_ = nullptr;
    QScrollArea* list_ = nullptr;
    std::vector<ChildRow*> rows_;
    int currentRow_ = 0;
    QWidget* smaller_ = nullptr;
    // The children's paths, for Check All and Uncheck All.
    ListedItems listed_;
    CheckAllPair* checkAll_ = nullptr;
    TextView* summary_ = nullptr;
    SecondaryButton* rescan_ = nullptr;
    PrimaryButton* trash_ = nullptr;
    QPointer<QMessageBox> confirmation_;
};

} // namespace brimvale
