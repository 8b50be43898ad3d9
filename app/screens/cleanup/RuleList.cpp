/*
 * The list of Cleanup rule results, grouped under their junk groups. relist walks the groups in
 * allJunkGroups order and gathers, for each group with results, a heading and then its rule rows.
 * It gives the keyed list to KeyedRows, which keeps the widgets whose keys stay and refreshes the
 * kept rows through showResult. Each Row asks the CleanupModel to focus or toggle its rule, and
 * calls back into the list to move the keyboard focus. rows_, order_ and headings_ are rebuilt on
 * every relist. refreshFocus marks the chosen row after each relist and each change of focused
 * rule, while the box states change only through showChecks.
 */
#include "cleanup/RuleList.h"

#include "common/TriStateBox.h"
#include "design/focus/FocusRing.h"
#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "host/junk/JunkGroup.h"
#include "models/DisplayText.h"
#include "models/modules/CleanupModel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// The room a group heading's symbol takes before its title.
constexpr int symbolRoom = 18;

// A group's heading: its symbol and title.
class SectionHeading final : public QWidget {
public:
    // The left margin leaves room for the symbol, which paintEvent draws by hand, so the title
    // starts after it.
    SectionHeading(const QString& symbol, const QString& title, QWidget* parent = nullptr)
        : QWidget(parent), symbol_(symbol) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(space::itemGap + symbolRoom, space::rowGap, space::itemGap,
                                space::labelGap);
        row->setSpacing(0);
        auto* text = new TextView(title);
        text->setTextFont(Fonts::system(type::caption, QFont::DemiBold));
        text->setColor(palette::ink2);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The symbol box is sized for caption text, drawn at x itemGap and centred on the contents
        // one pixel lower.
        const qreal box = Symbols::boxFor(type::caption);
        const QRect inner = contentsRect();
        Symbols::paint(painter, QRectF(space::itemGap, inner.center().y() - box / 2 + 1, box, box),
                       symbol_, palette::ink2.resolve());
    }

private:
    QString symbol_;
};

QString ruleCountText(const ferrow::JunkRuleResult& result) {
    // An unreadable folder is reported instead of the count, even when items were found.
    if (result.accessDenied) {
        return QCoreApplication::translate("RuleList", "Can't read its folder");
    }
    const int items = static_cast<int>(result.items.size());
    // The %n form lets the translation pick the plural: 1 gives "1 item", 3 gives "3 items".
    return QCoreApplication::translate("RuleList", "%n item(s)", nullptr, items);
}

} // namespace

// One rule: box, title over count, size. Pressing the row (not the box), or Return or Space
// while it has the keyboard focus, focuses the rule; Up and Down hand the keyboard to the row
// above or below without opening it. The rule is the row's for good; its findings follow the
// results (showResult).
class RuleList::Row final : public QWidget {
public:
    // The row keeps only the rule's id, not the result it was built from, because the model's
    // results can be replaced while the row stays.
    Row(RuleList& list, CleanupModel& cleanup, const ferrow::JunkRuleResult& result,
        QWidget* parent = nullptr)
        : QWidget(parent), list_(list), cleanup_(cleanup), id_(result.rule.id),
          box_(new TriStateBox), title_(new TextView(QString::fromStdString(result.rule.title))),
          subtitle_(new TextView(ruleCountText(result))),
          size_(new SizeText(result.size(), QFont::DemiBold)) {
        // StrongFocus lets both Tab and a click give the row the keyboard, which keyPressEvent
        // needs.
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(space::itemGap, space::lineGap + space::labelGap, space::rowGap,
                                space::lineGap + space::labelGap);
        row->setSpacing(space::itemGap);
        row->addWidget(box_, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(space::hairline);
        title_->setTextFont(Fonts::system(type::subtitle, QFont::Medium));
        subtitle_->setTextFont(Fonts::system(type::footnote));
        texts->addWidget(title_);
        texts->addWidget(subtitle_);
        row->addLayout(texts, 1);
        size_->setFont(Fonts::system(type::callout));
        row->addWidget(size_, 0, Qt::AlignVCenter);
        showResult(result);
        connect(box_, &QAbstractButton::clicked, this, [this] {
            // The current result is looked up by id when the box is clicked. If the rule is no
            // longer in the results, the click does nothing.
            for (const auto& each : cleanup_.results()) {
                if (each.rule.id == id_) {
                    cleanup_.toggleRule(each);
                    return;
                }
            }
        });
    }

    // The rule's findings now: its count, its size, and whether its box can be checked.
    void showResult(const ferrow::JunkRuleResult& result) {
        const QString ruleTitle = QString::fromStdString(result.rule.title);
        const QString sizeWords = sizeText(result.size());
        setAccessibleName(ruleTitle);
        setAccessibleDescription(QCoreApplication::translate("RuleList", "%1, %2")
                                     .arg(ruleCountText(result), sizeWords));
        box_->setAccessibleName(
            QCoreApplication::translate("RuleList", "Select %1, %2").arg(ruleTitle, sizeWords));
        // A rule without items, which includes an unreadable one, has nothing to check, so its box
        // is disabled.
        box_->setEnabled(!result.items.empty());
        title_->setText(ruleTitle);
        subtitle_->setText(ruleCountText(result));
        // An unreadable folder shows in amber at full strength. Other counts use the inherited
        // colour at 55% opacity.
        if (result.accessDenied) {
            subtitle_->setColor(palette::amberText);
            subtitle_->setOpacity(1.0);
        } else {
            subtitle_->setColor(std::nullopt);
            subtitle_->setOpacity(0.55);
        }
        size_->setBytes(result.size());
    }

    TriStateBox* box() const { return box_; }
    QString subtitle() const { return subtitle_->text(); }
    void setFocused(bool focused) {
        // The row is repainted only when its focused state actually changes.
        if (focused_ != focused) {
            focused_ = focused;
            update();
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only the left button focuses the rule. The press is not passed on in any case.
        if (event->button() == Qt::LeftButton) {
            cleanup_.setFocusedRule(id_);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The keypad modifier is ignored, so arrows and Enter on the number pad count as plain
        // keys.
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            event->accept();
            list_.focusRowBeside(id_, event->key() == Qt::Key_Up ? -1 : 1);
            return;
        }
        const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
        // Other keys, and these keys with modifiers, go to QWidget's own handling.
        if (!opens || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        cleanup_.setFocusedRule(id_);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The area is inset one pixel at the top and bottom, so the fills of adjacent rows do not
        // touch.
        const QRectF area = QRectF(rect()).adjusted(0, 1, 0, -1);
        if (focused_) {
            // The focused rule is filled with the theme's start colour at 18% opacity.
            QColor fill = ThemeScope::of(this).start.resolve();
            fill.setAlphaF(0.18);
            painter.fillPath(shapes::rounded(area, metrics::radius::row), fill);
        }
        focusRing::paint(painter, *this, area,
                         {shapes::Outline::Kind::rounded, metrics::radius::row});
    }

private:
    RuleList& list_;
    CleanupModel& cleanup_;
    std::string id_;
    TriStateBox* box_;
    TextView* title_;
    TextView* subtitle_;
    SizeText* size_;
    bool focused_ = false;
};

RuleList::RuleList(CleanupModel& cleanup, QWidget* parent)
    : QScrollArea(parent), cleanup_(cleanup), content_(new QWidget),
      column_(new QVBoxLayout(content_)), listed_(column_) {
    setFrameShape(QFrame::NoFrame);
    // The rows take the keyboard; the list itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    column_->setContentsMargins(space::rowGap, space::labelGap, space::rowGap, space::rowGap);
    column_->setSpacing(0);
    setWidget(content_);
    content_->setAutoFillBackground(false); // setWidget turned it on
    column_->addStretch(1);
    relist();
    // New results rebuild the list; a new focused rule only repaints the rows' marks.
    connect(&cleanup_, &CleanupModel::resultsChanged, this, &RuleList::relist);
    connect(&cleanup_, &CleanupModel::focusedRuleChanged, this, &RuleList::refreshFocus);
}

QStringList RuleList::ruleIds() const {
    QStringList ids;
    for (const auto& id : order_) {
        ids.push_back(QString::fromStdString(id));
    }
    return ids;
}

QStringList RuleList::headings() const {
    return headings_;
}

QWidget* RuleList::row(const std::string& ruleId) const {
    const auto found = rows_.find(ruleId);
    // An unlisted rule gives null here, a null box below and an empty subtitle after that.
    return found == rows_.end() ? nullptr : found->second;
}

TriStateBox* RuleList::box(const std::string& ruleId) const {
    const auto found = rows_.find(ruleId);
    return found == rows_.end() ? nullptr : found->second->box();
}

QString RuleList::subtitle(const std::string& ruleId) const {
    const auto found = rows_.find(ruleId);
    return found == rows_.end() ? QString() : found->second->subtitle();
}

int RuleList::fittingWidth() const {
    // The bar takes its room from the rows once they are taller than the list.
    return content_->sizeHint().width() + verticalScrollBar()->sizeHint().width() +
           2 * frameWidth();
}

void RuleList::relist() {
    // The list in the order shown: each group's heading before its rules. A heading is keyed by
    // its group, a row by its rule, so that each stays while its group or rule is listed.
    struct Entry {
        QString symbol;
        QString heading;                              // of a group's heading
        const ferrow::JunkRuleResult* rule = nullptr; // of a rule's row
    };
    std::vector<Entry> entries;
    std::vector<std::string> keys;
    headings_.clear();
    order_.clear();
    // A group without results gets no heading. Within a group, rules keep the results' order.
    for (const ferrow::JunkGroup group : ferrow::allJunkGroups) {
        bool headed = false;
        for (const auto& result : cleanup_.results()) {
            if (result.rule.group != group) {
                continue;
            }
            if (!headed) {
                const QString heading = QString::fromStdString(std::string(ferrow::title(group)));
                headings_.push_back(heading);
                entries.push_back(
                    {QString::fromStdString(std::string(ferrow::symbol(group))), heading});
                // The prefixes keep a group's key from equalling a rule's key when a title and an
                // id are the same text.
                keys.push_back("group " + std::string(ferrow::title(group)));
                headed = true;
            }
            // Entries point into cleanup_.results(). The lambdas below take entries by reference,
            // so both may be used only during this setKeys call.
            entries.push_back({{}, {}, &result});
            keys.push_back("rule " + result.rule.id);
            order_.push_back(result.rule.id);
        }
    }
    // Rows may be kept or replaced by setKeys, so rows_ is refilled from listed_ afterwards.
    rows_.clear();
    listed_.setKeys(
        keys,
        [this, &entries](std::size_t index) -> QWidget* {
            const Entry& entry = entries[index];
            if (entry.rule == nullptr) {
                return new SectionHeading(entry.symbol, entry.heading);
            }
            return new Row(*this, cleanup_, *entry.rule);
        },
        [&entries](std::size_t index, QWidget* widget) {
            if (const ferrow::JunkRuleResult* rule = entries[index].rule) {
                // A kept row shows its rule's current findings. A kept heading needs nothing,
                // since its key already includes its title.
                static_cast<Row*>(widget)->showResult(*rule);
            }
        });
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (const ferrow::JunkRuleResult* rule = entries[index].rule) {
            // The cast holds because every rule entry is made as a Row by the maker above.
            rows_[rule->rule.id] = static_cast<Row*>(listed_.row(index));
        }
    }
    // Rows made in this pass start unmarked, so the focused rule's mark is set again.
    refreshFocus();
}

void RuleList::showChecks(const std::vector<int>& checked) {
    const auto& results = cleanup_.results();
    // checked is indexed by the results' positions. Entries beyond either list are ignored.
    for (std::size_t i = 0; i < results.size() && i < checked.size(); ++i) {
        if (const auto found = rows_.find(results[i].rule.id); found != rows_.end()) {
            // As CleanupModel::ruleState: all, none (also without items), or some.
            const int count = static_cast<int>(results[i].items.size());
            // For a rule of 5 items: 0 checked gives false, 5 gives true, and 2 gives the mixed
            // state. A rule of 0 items with 0 checked is false, because the first test wins.
            found->second->box()->setState(checked[i] == 0       ? std::optional(false)
                                           : checked[i] == count ? std::optional(true)
                                                                 : std::nullopt);
        }
    }
}

void RuleList::focusRowBeside(const std::string& ruleId, int step) {
    const auto at = std::find(order_.begin(), order_.end(), ruleId);
    if (at == order_.end()) {
        return;
    }
    // A step past either end does nothing: Up on the first row keeps the keyboard where it is.
    const auto index = (at - order_.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(order_.size())) {
        return;
    }
    // Every id in order_ has a row after relist, so at() finds one.
    Row* next = rows_.at(order_[static_cast<std::size_t>(index)]);
    // The focus reason follows the direction of the move, and ensureWidgetVisible scrolls the row
    // into view.
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    ensureWidgetVisible(next);
}

void RuleList::refreshFocus() {
    const auto& focused = cleanup_.focusedRule();
    for (const auto& [id, row] : rows_) {
        // Only the row whose id equals the focused rule is marked; with no focused rule, none is.
        row->setFocused(focused && *focused == id);
    }
}

} // namespace brimvale
