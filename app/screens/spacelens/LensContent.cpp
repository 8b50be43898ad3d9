/*
 * Builds one view of a Space Lens folder: the breadcrumb, the sunburst chart with its centre text
 * and Back, a scrolling list of ChildRows, and a footer with check all, a summary, Rescan and Move
 * to Trash. The view is built for node_ alone; navigation, hover and checks are sent to
 * SpaceLensModel, and showHover and showChecks redraw from its hoveredChanged and selectedChanged
 * signals and from the removal flow's pendingChanged. The list is one Tab stop, the row at
 * currentRow_, which focusRow moves on cursor keys. Trashing goes through the application state
 * after a last-copies question and, when costly, a move question.
 */
#include "screens/spacelens/LensContent.h"

#include "design/results/ActionBar.h"
#include "design/results/CheckAllPair.h"
#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/CostlyRemovals.h"
#include "models/DisplayText.h"
#include "models/PathTexts.h"
#include "models/RemovalFlow.h"
#include "models/modules/SpaceLensModel.h"
#include "screens/common/Confirmation.h"
#include "screens/common/ConfirmationTexts.h"
#include "screens/common/RowKeys.h"
#include "screens/spacelens/Breadcrumb.h"
#include "screens/spacelens/ChildRow.h"
#include "screens/spacelens/Sunburst.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Between the chart and the list beside it.
constexpr int chartGap = 24;
// What a row's chevron and the gap before it take after the size.
constexpr int chevronRoom = 18;

// The chart's fixed width and height.
constexpr int chartSide = 330;

// The question before a costly move: the nodes by their paths ("~/Projects"), then their total.
Confirmation costlyMove(const std::vector<LensContent::NodePtr>& nodes, std::int64_t total) {
    // The question speaks of folders only when every node is a directory; a single file makes it
    // items.
    const bool folders = std::ranges::all_of(
        nodes, [](const LensContent::NodePtr& node) { return node->isDirectory; });
    const bool one = nodes.size() == 1;
    QStringList paths;
    for (const auto& node : nodes) {
        paths << pathtexts::abbreviated(node->path);
    }
    const QString question =
        folders
            ? (one ? QCoreApplication::translate("LensContent", "Move this folder to the Trash?")
                   : QCoreApplication::translate("LensContent", "Move these folders to the Trash?"))
            : (one ? QCoreApplication::translate("LensContent", "Move this item to the Trash?")
                   : QCoreApplication::translate("LensContent", "Move these items to the Trash?"));
    // The question, then the paths in brief with the total below, then the confirming button's
    // text.
    return {question,
            QCoreApplication::translate("LensContent", "%1\n\nTotal: %2")
                .arg(confirmationtexts::namesInBrief(paths), sizeText(total)),
            QCoreApplication::translate("LensContent", "Move to Trash")};
}

} // namespace

LensContent::LensContent(AppModel& app, NodePtr node, Reveal reveal, QWidget* parent)
    : QWidget(parent), app_(app), model_(app.lens()), node_(std::move(node)),
      reveal_(std::move(reveal)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    breadcrumb_ = new Breadcrumb(
        node_, [this](const ferrow::SpaceNode& n) { return nameOf(n); }, this);
    connect(breadcrumb_, &Breadcrumb::chosen, this,
            [this](NodePtr chosen) { model_.setCurrent(std::move(chosen)); });
    auto* crumbBox = new QVBoxLayout();
    crumbBox->setContentsMargins(space::pageMargin, 0, space::pageMargin, space::itemGap);
    crumbBox->addWidget(breadcrumb_);
    column->addLayout(crumbBox);

    auto* middle = new QHBoxLayout();
    middle->setContentsMargins(space::pageMargin, 0, space::pageMargin, 0);
    middle->setSpacing(chartGap);
    middle->addWidget(makeChartPane(), 0, Qt::AlignTop);
    middle->addWidget(makeChildList(), 1);
    column->addLayout(middle, 1);

    column->addWidget(makeFooter());

    connect(&model_, &SpaceLensModel::hoveredChanged, this, &LensContent::showHover);
    connect(&model_, &SpaceLensModel::selectedChanged, this, &LensContent::showChecks);
    // Only Space Lens removals change this view's Trash button and checks.
    connect(&app_.removals(), &RemovalFlow::pendingChanged, this, [this](Module module) {
        if (module == Module::spaceLens) {
            showChecks();
        }
    });
    // Filled once from the model's current state, before any signal comes.
    showHover();
    showChecks();
}

QWidget* LensContent::makeChartPane() {
    chart_ = new Sunburst(this);
    chart_->setFixedSize(chartSide, chartSide);
    // Made as the map comes in or a folder opens: the drawing waits for no one.
    chart_->setDrawnAhead(true);
    chart_->setNode(node_);
    chart_->setRevision(model_.revision());
    connect(chart_, &Sunburst::hoverChanged, this,
            [this](NodePtr hovered) { model_.setHovered(std::move(hovered)); });
    connect(chart_, &Sunburst::openRequested, this,
            [this](const NodePtr& target) { model_.open(target); });
    // Keyboard focus in the chart counts as hover, so the centre shows the focused node, and the
    // chart's accessible name follows it.
    connect(chart_, &Sunburst::focusedChanged, this, [this](const NodePtr& focused) {
        model_.setHovered(focused);
        nameChart(focused);
    });
    chart_->setAccessibleDescription(
        tr("Left and Right move around a ring, Down and Up between the rings, Return opens, "
           "Backspace goes up"));
    // With nothing focused yet the chart is named as the map of the folder.
    nameChart(nullptr);

    // The centre: laid over the chart; only Back takes the pointer.
    auto* centre = new QVBoxLayout(chart_);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(space::lineGap);
    centre->addStretch(1);
    centreName_ = new TextView({}, chart_);
    centreName_->setTextFont(Fonts::system(type::body, QFont::DemiBold));
    centreName_->setMaximumTextWidth(130);
    centreName_->setAlignment(Qt::AlignCenter);
    // The centre texts let the pointer through to the chart underneath.
    centreName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    centre->addWidget(centreName_, 0, Qt::AlignHCenter);
    centreSize_ = new TextView({}, chart_);
    centreSize_->setTextFont(Fonts::monospacedDigits(type::sheetTitle, QFont::Bold));
    centreSize_->setAlignment(Qt::AlignCenter);
    centreSize_->setAttribute(Qt::WA_TransparentForMouseEvents);
    centre->addWidget(centreSize_, 0, Qt::AlignHCenter);
    back_ = new SecondaryButton(tr("Back"), chart_);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // The parent is held weakly; at the top there is none and Back does nothing, and showHover
        // hides it there.
        if (NodePtr parent = node_->parent.lock()) {
            model_.setCurrent(std::move(parent));
        }
    });
    centre->addWidget(back_, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    return chart_;
}

QWidget* LensContent::makeChildList() {
    auto* list = new QWidget;
    QScrollArea* scroll = clearScroll(list); // the rows' boxes take the keyboard
    scroll->setParent(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = scroll;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    int index = 0;
    for (const auto& child : node_->children) {
        // Each row gets its index for its colour and the folder's size for its share.
        auto* row = new ChildRow(child, index++, node_->size, nameOf(*child), list);
        connect(row, &ChildRow::checkToggled, this, [this, path = child->path](bool checked) {
            // The model's selection is copied, one path added or removed, and the whole set put
            // back; selectedChanged then resyncs every row through showChecks.
            std::set<std::string> selected = model_.selected();
            if (checked) {
                selected.insert(path);
            } else {
                selected.erase(path);
            }
            model_.setSelected(std::move(selected));
        });
        connect(row, &ChildRow::hoverChanged, this,
                [this, child](bool inside) { model_.setHovered(inside ? child : nullptr); });
        connect(row, &ChildRow::openRequested, this, [this, child] { model_.open(child); });
        // Return: into a folder, or the file shown in its folder.
        connect(row, &ChildRow::activated, this, [this, child] {
            // When the model does not open the child, its path is revealed instead, if a reveal
            // callback was given.
            if (!model_.open(child) && reveal_) {
                reveal_(child->path);
            }
        });
        // The index the row will have in rows_, captured for its focus and cursor handlers.
        const int at = static_cast<int>(rows_.size());
        connect(row, &ChildRow::focusChanged, this, [this, child, at](bool focused) {
            if (focused) {
                setCurrentRow(at);
                model_.setHovered(child);
            } else if (model_.hovered() == child) {
                model_.setHovered(nullptr);
            }
        });
        connect(row, &ChildRow::cursorMoveRequested, this, [this, at](rowKeys::Move move) {
            // Rows per page: the viewport height over the first row's height, at least 1, e.g. 400
            // / 30 = 13; the inner max avoids dividing by zero before layout.
            const int shown =
                std::max(1, list_->viewport()->height() / std::max(1, rows_.front()->height()));
            focusRow(rowKeys::movedRow(move, at, static_cast<int>(rows_.size()), shown));
        });
        connect(row, &ChildRow::revealRequested, this, [this, path = child->path] {
            if (reveal_) {
                reveal_(path);
            }
        });
        rows_.push_back(row);
        rows->addWidget(row);
    }
    // The "Smaller items" line shows only when the rest of the folder's size is at least one byte;
    // chevronRoom lines its size up with the rows' sizes.
    if (node_->otherSize() >= 1) {
        smaller_ = new QWidget(list);
        auto* line = new QHBoxLayout(smaller_);
        line->setContentsMargins(space::itemGap, space::smallGap, space::itemGap, space::smallGap);
        auto* label = new TextView(tr("Smaller items"), smaller_);
        auto* size = new SizeText(node_->otherSize(), QFont::Normal, smaller_);
        TextView::setInheritedColor(smaller_, palette::ink2);
        line->addWidget(label);
        line->addStretch(1);
        line->addWidget(size);
        line->addSpacing(chevronRoom);
        rows->addWidget(smaller_);
    }
    rows->addStretch(1);
    // The first row is the Tab stop at the start; with no rows, none gets strong focus.
    setCurrentRow(0);
    return scroll;
}

QWidget* LensContent::makeFooter() {
    // The paths are viewed in the children, held here: a removal takes children out of the tree
    // before this view is replaced.
    for (const auto& child : node_->children) {
        listed_.hold(child);
        listed_.add(child->path, {.size = child->size});
    }
    auto* leading = new QWidget();
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(space::groupGap);
    checkAll_ = new CheckAllPair(leading);
    connect(checkAll_, &CheckAllPair::checkAllRequested, this,
            [this] { model_.setSelected(listed_.withCheckable(model_.selected())); });
    connect(checkAll_, &CheckAllPair::uncheckAllRequested, this,
            [this] { model_.setSelected(listed_.withoutClearing(model_.selected())); });
    leadingRow->addWidget(checkAll_);
    summary_ = new TextView({}, leading);
    leadingRow->addWidget(summary_);

    auto* actions = new QWidget();
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::rowGap);
    rescan_ = new SecondaryButton(tr("Rescan"), actions);
    connect(rescan_, &QAbstractButton::clicked, this, [this] { model_.scan(); });
    actionRow->addWidget(rescan_);
    trash_ = new PrimaryButton(tr("Move to Trash"), false, actions);
    connect(trash_, &QAbstractButton::clicked, this, &LensContent::askToTrash);
    actionRow->addWidget(trash_);
    return new ActionBar(leading, actions, this);
}

void LensContent::askToTrash() {
    const std::vector<NodePtr> nodes = model_.selectedNodes();
    // Nothing selected, or a Space Lens removal still pending: no question.
    if (nodes.empty() || app_.removals().isPending(Module::spaceLens)) {
        return;
    }
    // Started on the application state, which reports it: this view is replaced as soon as the
    // removal edits the tree. The last copies of a duplicate set are asked about first, then a
    // costly move.
    AppModel* app = &app_;
    // The answer may come after this view is gone: the trash itself needs only the application
    // state, but the costly question is opened only while the view still exists.
    QPointer<LensContent> view(this);
    const bool costly =
        costlyremovals::asksFirst(nodes, model_.folder(SpaceLensModel::Root::home()));
    // The total is taken now, so the question shows the size selected when Trash was pressed.
    const std::int64_t total = model_.selectedSize();
    // Without a last-copy question the costly one, if any, is already open when this returns.
    QMessageBox* asked = confirmationtexts::askLastCopies(
        this, model_.lastCopiesTaken(), [app, view, costly, nodes, total](LastCopies answer) {
            const auto trash = [app, answer] { app->lens().trashSelected(answer); };
            if (!costly) {
                trash();
            } else if (view) {
                view->confirmation_ = openConfirmation(view, costlyMove(nodes, total), trash);
            }
        });
    // A null result means the callback already ran, and confirmation_ may hold the costly
    // question; it is kept rather than overwritten.
    if (asked != nullptr) {
        confirmation_ = asked;
    }
}

QString LensContent::nameOf(const ferrow::SpaceNode& node) const {
    return pathtexts::oneLine(model_.nodeName(node));
}

void LensContent::showHover() {
    const NodePtr& hovered = model_.hovered();
    // With nothing hovered the centre shows the folder itself.
    const ferrow::SpaceNode& shown = hovered ? *hovered : *node_;
    chart_->setHovered(hovered);
    centreName_->setText(nameOf(shown));
    centreSize_->setText(sizeText(shown.size));
    // Back shows only while nothing is hovered and the folder has a parent.
    back_->setVisible(!hovered && !node_->parent.expired());
}

void LensContent::showChecks() {
    const auto& selected = model_.selected();
    for (ChildRow* row : rows_) {
        // setChecked is silent, so mirroring the selection writes nothing back to the model.
        row->setChecked(selected.contains(row->child()->path));
    }
    checkAll_->setCounts(listed_.totals(selected).counts);
    summary_->setText(tr("%1 selected · %2")
                          .arg(QString::number(selected.size()), sizeText(model_.selectedSize())));
    // Disabled with nothing checked, and while a removal runs until it is reported.
    trash_->setEnabled(!selected.empty() && !app_.removals().isPending(Module::spaceLens));
}

void LensContent::setCurrentRow(int row) {
    currentRow_ = row;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Only the current row's box takes Tab; the rest take click focus only, so Tab leaves the
        // list in one step.
        rows_[i]->checkBox()->setFocusPolicy(static_cast<int>(i) == row ? Qt::StrongFocus
                                                                        : Qt::ClickFocus);
    }
}

void LensContent::focusRow(int row) {
    // A row outside the list is ignored, leaving the focus where it is.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    ChildRow* target = rows_[static_cast<std::size_t>(row)];
    setCurrentRow(row);
    target->setFocus(Qt::TabFocusReason);
    // Scrolled with no margin, just enough to bring the whole row into view.
    list_->ensureWidgetVisible(target, 0, 0);
}

void LensContent::takeFocus(Part part, const NodePtr& near) {
    if (part == Part::chart) {
        chart_->setFocusedNode(near);
        chart_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto found = std::ranges::find_if(
        rows_, [&near](const ChildRow* row) { return near && row->child() == near; });
    if (found != rows_.end()) {
        focusRow(static_cast<int>(found - rows_.begin()));
    } else if (!rows_.empty()) {
        // With no matching row the first row takes the focus; with no rows at all, the chart.
        focusRow(0);
    } else {
        chart_->setFocus(Qt::OtherFocusReason);
    }
}

void LensContent::keyPressEvent(QKeyEvent* event) {
    // Plain Backspace, keypad allowed, goes up a folder; every other key goes to the base class.
    if (event->key() == Qt::Key_Backspace &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        model_.back();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LensContent::nameChart(const NodePtr& focused) {
    // Focused on a node the chart is named by that node and its size, otherwise as the map of the
    // folder.
    chart_->setAccessibleName(focused ? tr("%1, %2").arg(nameOf(*focused), sizeText(focused->size))
                                      : tr("Map of %1").arg(nameOf(*node_)));
}

QMessageBox* LensContent::confirmation() const {
    return confirmation_;
}

} // namespace brimvale
