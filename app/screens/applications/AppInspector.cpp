#include "screens/applications/AppInspector.h"

#include "core/Sum.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "host/shell/AdminRunner.h"
#include "models/AppModel.h"
#include "models/modules/ApplicationsModel.h"
#include "screens/applications/AppTexts.h"
#include "screens/common/AppIcons.h"
#include "screens/common/BusySpinner.h"
#include "screens/common/ListedItems.h"
#include "screens/common/PathTexts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

TextView* text(const QString& value, qreal size, QFont::Weight weight = QFont::Normal,
               std::optional<ColorPair> color = std::nullopt) {
    auto* view = new TextView(value);
    view->setTextFont(Fonts::system(size, weight));
    view->setColor(color);
    return view;
}

// The "lock" symbol at a text's size.
class LockMark : public QWidget {
public:
    LockMark() { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QRectF(rect()), QStringLiteral("lock"), palette::ink2.resolve());
    }
};

} // namespace

AppInspector::AppInspector(AppModel& state, QWidget* parent)
    : QWidget(parent), state_(state), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    auto& apps = state_.apps();
    for (const auto signal :
         {&ApplicationsModel::focusedAppChanged, &ApplicationsModel::appsChanged,
          &ApplicationsModel::leftoversChanged, &ApplicationsModel::leftoverSelectionChanged,
          &ApplicationsModel::loadingLeftoversChanged, &ApplicationsModel::isWorkingChanged,
          &ApplicationsModel::isResettingChanged}) {
        connect(&apps, signal, this, &AppInspector::rebuild, Qt::QueuedConnection);
    }
    rebuild();
}

void AppInspector::rebuild() {
    if (content_ != nullptr) {
        content_->deleteLater();
        content_->hide();
    }
    reset_ = nullptr;
    uninstall_ = nullptr;
    checkAll_ = nullptr;
    working_ = nullptr;
    auto& model = state_.apps();
    const auto app = model.focusedInstalledApp();
    if (!app) {
        content_ = new EmptyResult(
            tr("Select an app"), tr("See its size, the files it created, and uninstall it."), this);
        layout_->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(space::paneMargin, space::paneMargin, space::paneMargin,
                               space::paneMargin);
    column->setSpacing(space::groupGap);

    // Identity.
    auto* identity = new QHBoxLayout;
    identity->setSpacing(space::groupGap);
    identity->addWidget(new AppIcon(AppIcons::of(*app), app->url, 48));
    auto* names = new QVBoxLayout;
    names->setSpacing(space::lineGap);
    names->addWidget(text(QString::fromStdString(app->name), type::stateTitle, QFont::DemiBold));
    auto* line = text(apptexts::identity(*app), type::caption, QFont::Normal, palette::ink2);
    line->setElideMode(Qt::ElideRight);
    names->addWidget(line);
    identity->addLayout(names, 1);
    column->addLayout(identity);

    // Figures.
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(space::groupGap);
    figures->setVerticalSpacing(space::labelGap);
    const std::int64_t dataSize =
        ferrow::sum(model.leftovers(), [](const ferrow::Leftover& file) { return file.size; });
    const auto figure = [&](int row, const QString& label, QWidget* value) {
        figures->addWidget(text(label, type::callout, QFont::Normal, palette::ink2), row, 0);
        value->setFont(Fonts::system(type::callout));
        figures->addWidget(value, row, 1, Qt::AlignLeft);
    };
    figure(0, tr("App"), new SizeText(app->size, QFont::DemiBold));
    figure(1, tr("Data"), new SizeText(dataSize, QFont::DemiBold));
    figure(2, tr("Last opened"),
           text(apptexts::lastOpened(*app, std::chrono::system_clock::now()), type::callout));
    figures->setColumnStretch(2, 1);
    column->addLayout(figures);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    column->addWidget(rule);

    // The files. Check All and Uncheck All work on those listed now, viewed in a copy they hold.
    auto listed = std::make_shared<ListedItems>();
    const auto files = std::make_shared<const std::vector<ferrow::Leftover>>(model.leftovers());
    listed->hold(files);
    for (const auto& file : *files) {
        listed->add(file.url, {.size = file.size});
    }
    // The title on a line of its own, so that the narrow inspector never elides it; Check All
    // and Uncheck All below it.
    auto* header = new QVBoxLayout;
    header->setSpacing(space::smallGap);
    header->addWidget(text(tr("Files this app created"), type::callout, QFont::DemiBold));
    if (!model.leftovers().empty()) {
        checkAll_ = new CheckAllPair;
        checkAll_->setCounts(listed->totals(model.leftoverSelection()).counts);
        connect(checkAll_, &CheckAllPair::checkAllRequested, this, [this, listed] {
            auto& apps = state_.apps();
            apps.setLeftoverSelection(listed->withCheckable(apps.leftoverSelection()));
        });
        connect(checkAll_, &CheckAllPair::uncheckAllRequested, this, [this, listed] {
            auto& apps = state_.apps();
            apps.setLeftoverSelection(listed->withoutClearing(apps.leftoverSelection()));
        });
        header->addWidget(checkAll_, 0, Qt::AlignLeft);
    }
    column->addLayout(header);

    if (model.loadingLeftovers()) {
        column->addWidget(new BusySpinner(16));
    } else if (!model.leftovers().empty()) {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(space::smallGap);
        for (const auto& file : model.leftovers()) {
            auto* row = new QWidget;
            auto* box = new QHBoxLayout(row);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(space::itemGap);
            auto* check = new QCheckBox;
            check->setAccessibleName(pathtexts::shown(file.url));
            check->setChecked(model.leftoverSelection().contains(file.url));
            connect(check, &QCheckBox::toggled, this, [this, path = file.url](bool on) {
                auto selection = state_.apps().leftoverSelection();
                if (on) {
                    selection.insert(path);
                } else {
                    selection.erase(path);
                }
                state_.apps().setLeftoverSelection(std::move(selection));
            });
            box->addWidget(check);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(0);
            lines->addWidget(text(QString::fromStdString(file.kind), type::callout));
            auto* where =
                text(pathtexts::abbreviated(file.url), type::badge, QFont::Normal, palette::ink2);
            where->setElideMode(Qt::ElideMiddle);
            lines->addWidget(where);
            box->addLayout(lines, 1);
            auto* size = new SizeText(file.size, QFont::DemiBold);
            size->setFont(Fonts::system(type::caption));
            box->addWidget(size);
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this,
                    [this, row, path = file.url](const QPoint& at) {
                        QMenu menu;
                        menu.addAction(tr("Show in Folder"), this,
                                       [this, path] { state_.apps().reveal(path); });
                        menu.exec(row->mapToGlobal(at));
                    });
            rows->addWidget(row);
        }
        rows->addStretch(1);
        auto* scroll = clearScroll(list);
        column->addWidget(scroll, 1);
    } else {
        column->addWidget(text(tr("No app data, settings, cache or state found."), type::callout,
                               QFont::Normal, palette::ink2));
    }
    column->addStretch(model.leftovers().empty() || model.loadingLeftovers() ? 1 : 0);

    // Actions.
    if (app->isRemovable()) {
        auto* actions = new QHBoxLayout;
        reset_ = new SecondaryButton(tr("Reset App"));
        reset_->setToolTip(tr("Remove the selected data but keep the app"));
        reset_->setEnabled(!model.leftoverSelection().empty() && !model.isResetting());
        connect(reset_, &QAbstractButton::clicked, this,
                [this] { state_.apps().removeLeftoversOnly(); });
        actions->addWidget(reset_);
        actions->addStretch(1);
        if (model.isWorking()) {
            working_ = new BusySpinner(16);
            actions->addWidget(working_);
        }
        uninstall_ = new PrimaryButton(tr("Uninstall"), true);
        uninstall_->setEnabled(!model.isWorking());
        connect(uninstall_, &QAbstractButton::clicked, this, &AppInspector::uninstallRequested);
        actions->addWidget(uninstall_);
        column->addLayout(actions);
        showAdministratorReach(*app, column);
    } else {
        auto* protectedRow = new QHBoxLayout;
        protectedRow->setSpacing(space::smallGap);
        protectedRow->addWidget(new LockMark);
        protectedRow->addWidget(
            text(app->protectedBecause.empty()
                     ? tr("Protected by the system")
                     : tr("Protected: %1").arg(QString::fromStdString(app->protectedBecause)),
                 12, QFont::Normal, palette::ink2));
        protectedRow->addStretch(1);
        column->addLayout(protectedRow);
    }
    layout_->addWidget(content_);
}

void AppInspector::showAdministratorReach(const ferrow::InstalledApp& app, QVBoxLayout* column) {
    if (!app.isRemovedByAdministrator()) {
        return;
    }
    // Its tool runs as the administrator: without the prompt, Uninstall is not offered.
    const auto reason = ferrow::AdminRunner::unavailableReason();
    if (!reason) {
        return;
    }
    uninstall_->setEnabled(false);
    uninstall_->setToolTip(QString::fromStdString(*reason));
    auto* note =
        text(QString::fromStdString(*reason), type::callout, QFont::Normal, palette::discard);
    note->setWordWrap(true);
    column->addWidget(note);
}

} // namespace brimvale
