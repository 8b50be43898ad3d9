/*
 * Builds the Space Lens page: a header carrying the root menu button, above a stacked widget with
 * an intro, a scanning, a failure and a map page. The model's signals drive what is shown:
 * rootChanged updates the root's name in the button, the intro and the scanning title;
 * phaseChanged picks the page; currentChanged and revisionChanged rebuild the map's LensContent.
 * Menu choices and the intro's Build Map only set the root and start a scan in the model, and the
 * pages follow from the signals that result. Hooks replace the folder dialog and the reveal
 * action; empty hooks get the defaults in the constructor.
 */
#include "screens/spacelens/SpaceLensScreen.h"

#include "design/chrome/ModuleHeader.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/EmptyResult.h"
#include "design/style/Metrics.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/PathTexts.h"
#include "models/Reveal.h"
#include "models/kit/CallLater.h"
#include "models/modules/SpaceLensModel.h"
#include "screens/common/ChooserDialog.h"
#include "screens/spacelens/RootMenuButton.h"
#include "screens/spacelens/Sunburst.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;

namespace {

using Root = SpaceLensModel::Root;

// The name of the folder mapped, on one line (a chosen folder's name is any bytes).
QString shownRootName(const SpaceLensModel& model) {
    return pathtexts::oneLine(model.rootName(model.root()));
}

QString introMessage(const QString& rootName) {
    return QCoreApplication::translate(
               "SpaceLensScreen",
               "Build a map of %1. Click a segment to open it, then move what you don't need to "
               "the Trash.")
        .arg(rootName);
}

// Gives nullopt when the dialog is cancelled or nothing is selected, else the first selected path
// as a std::string.
std::optional<std::string> standardChooser(QWidget* parent) {
    QFileDialog dialog(parent);
    chooserdialog::prepare(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

SpaceLensScreen::SpaceLensScreen(AppModel& app, QWidget* parent)
    : SpaceLensScreen(app, Hooks{}, parent) {}

SpaceLensScreen::SpaceLensScreen(AppModel& app, Hooks hooks, QWidget* parent)
    : QWidget(parent), app_(app), hooks_(std::move(hooks)) {
    // Filled here so later calls can use the hooks without checking them.
    if (!hooks_.chooseFolder) {
        hooks_.chooseFolder = standardChooser;
    }
    if (!hooks_.reveal) {
        hooks_.reveal = [](const std::string& path) { revealItem(path); };
    }
    SpaceLensModel& model = app_.lens();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    rootButton_ = new RootMenuButton();
    rootMenu_ = new QMenu(this);
    buildRootMenu();
    // The menu opens 4 px below the button's bottom-left corner, converted to global coordinates
    // for popup.
    connect(rootButton_, &QAbstractButton::clicked, this, [this] {
        rootMenu_->popup(rootButton_->mapToGlobal(QPoint(0, rootButton_->height() + 4)));
    });
    header_ = new ModuleHeader(tr("Space Lens"), tr("See what takes space, folder by folder."),
                               true, rootButton_);
    auto* headerBox = new QVBoxLayout();
    headerBox->setContentsMargins(space::pageMargin, space::pageMargin, space::pageMargin,
                                  space::pageMargin);
    headerBox->setSpacing(space::groupGap);
    headerBox->addWidget(header_);
    column->addLayout(headerBox);

    pages_ = new QStackedWidget(this);
    column->addWidget(pages_, 1);

    intro_ = new ModuleIntro(QStringLiteral("circle.circle"), tr("Space Lens"),
                             introMessage(shownRootName(model)),
                             {tr("Reads sizes only, nothing changes until you confirm"),
                              tr("Folders your user can't read are marked")},
                             tr("Build Map"));
    connect(intro_, &ModuleIntro::run, this, [this] { app_.lens().scan(); });
    pages_->addWidget(intro_);

    // The scanning page starts with two equal stretches; showPhase inserts the view and Stop at
    // indices 1 and 2, between them, so both stay vertically centred.
    scanningPage_ = new QWidget();
    auto* scanningColumn = new QVBoxLayout(scanningPage_);
    scanningColumn->setContentsMargins(0, 0, 0, space::pageLift);
    scanningColumn->addStretch(1);
    scanningColumn->addStretch(1);
    pages_->addWidget(scanningPage_);

    failure_ = new EmptyResult(EmptyResult::Kind::failure, tr("Couldn't build the map"), {});
    pages_->addWidget(failure_);

    mapPage_ = new QWidget();
    auto* mapColumn = new QVBoxLayout(mapPage_);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(mapPage_);

    connect(&model, &SpaceLensModel::rootChanged, this, &SpaceLensScreen::showRoot);
    connect(&model, &SpaceLensModel::phaseChanged, this, &SpaceLensScreen::showPhase);
    connect(&model, &SpaceLensModel::currentChanged, this, &SpaceLensScreen::showContent);
    connect(&model, &SpaceLensModel::revisionChanged, this, &SpaceLensScreen::showContent);
    // Brings the screen in line with the model as it is now, since the connected signals only
    // report later changes.
    showRoot();
    showPhase();
}

void SpaceLensScreen::buildRootMenu() {
    const SpaceLensModel& model = app_.lens();
    rootMenu_->addAction(model.rootName(Root::home()), this,
                         [this] { mapRoot(std::nullopt, false); });
    rootMenu_->addAction(model.rootName(Root::disk()), this,
                         [this] { mapRoot(std::nullopt, true); });
    rootMenu_->addSeparator();
    rootMenu_->addAction(tr("Choose Folder…"), this, &SpaceLensScreen::chooseFolder);
}

void SpaceLensScreen::chooseFolder() {
    const std::optional<std::string> chosen = hooks_.chooseFolder(this);
    // An empty path from the chooser is ignored like a cancel.
    if (chosen && !chosen->empty()) {
        mapRoot(chosen, false);
    }
}

void SpaceLensScreen::mapRoot(const std::optional<std::string>& customFolder, bool disk) {
    SpaceLensModel& model = app_.lens();
    if (customFolder) {
        model.setRoot(Root::custom(*customFolder));
    } else {
        model.setRoot(disk ? Root::disk() : Root::home());
    }
    // Every choice builds again, also of the root already mapped and during a build.
    model.scan();
}

void SpaceLensScreen::showRoot() {
    const SpaceLensModel& model = app_.lens();
    const QString name = shownRootName(model);
    rootButton_->setText(name);
    // The button's size hint depends on its text, so the layout must ask for it again.
    rootButton_->updateGeometry();
    intro_->messageView()->setText(introMessage(name));
    // The scanning view exists only after the first scan has started.
    if (scanning_ != nullptr) {
        scanning_->titleView()->setText(tr("Measuring %1").arg(name));
    }
}

QWidget* SpaceLensScreen::currentPage() const {
    return pages_->currentWidget();
}

void SpaceLensScreen::showPhase() {
    const SpaceLensModel& model = app_.lens();
    const Phase& phase = model.phase();
    if (phase.isScanning()) {
        // A fresh view each time a build starts.
        if (pages_->currentWidget() != scanningPage_ || scanning_ == nullptr) {
            delete scanning_;
            delete stop_;
            auto* layout = static_cast<QVBoxLayout*>(scanningPage_->layout());
            scanning_ =
                new ScanningView(tr("Measuring %1").arg(shownRootName(model)), scanningPage_);
            stop_ = new SecondaryButton(tr("Stop"), scanningPage_);
            connect(stop_, &QAbstractButton::clicked, this, [this] { app_.lens().cancel(); });
            layout->insertWidget(1, scanning_, 0, Qt::AlignHCenter);
            layout->insertWidget(2, stop_, 0, Qt::AlignHCenter);
            pages_->setCurrentWidget(scanningPage_);
        }
        // Progress is set on every phase change while scanning, including the one that created the
        // view.
        scanning_->setProgress(phase.progress());
        return;
    }
    if (phase.isFailed()) {
        failure_->messageView()->setText(phase.failureMessage());
        pages_->setCurrentWidget(failure_);
        return;
    }
    if (phase.isDone()) {
        // The map is built before its page is shown.
        showContent();
        pages_->setCurrentWidget(mapPage_);
        return;
    }
    // Any other phase (nothing built yet) shows the start page.
    pages_->setCurrentWidget(intro_);
}

void SpaceLensScreen::showContent() {
    const SpaceLensModel& model = app_.lens();
    // Changes to the current folder or revision are ignored unless the build is done; the done
    // phase calls here itself through showPhase.
    if (!model.phase().isDone()) {
        return;
    }
    // The keyboard focus moves on to the same part of the new map, onto the folder just left
    // when going up.
    std::optional<LensContent::Part> focused;
    LensContent::NodePtr left;
    // The focused part is read before hide(), which would move the focus away from the old view.
    if (content_ != nullptr) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && content_->isAncestorOf(focus)) {
            const bool inChart =
                focus == content_->chart() || content_->chart()->isAncestorOf(focus);
            focused = inChart ? LensContent::Part::chart : LensContent::Part::list;
        }
        left = content_->node();
        // Replaced later: the call may come from inside the old view (a click in its chart), and
        // tearing down a map of many rows waits until the new one has been painted.
        content_->hide();
        LensContent* old = content_;
        // The old view is deleted only on a later turn, so a call still running inside it still
        // has a live object.
        callLater(old, [old] { old->deleteLater(); });
        content_ = nullptr;
    }
    // With no current node the map page is left empty and content() stays null.
    if (model.current()) {
        content_ = new LensContent(app_, model.current(), hooks_.reveal, mapPage_);
        mapPage_->layout()->addWidget(content_);
        if (focused) {
            // Once the step that showed the folder is over (opening clears the hover after it).
            LensContent* shown = content_;
            // The node left is captured by value, so it stays alive after the old view is gone.
            callLater(shown, [shown, part = *focused, left] { shown->takeFocus(part, left); });
        }
    }
}

} // namespace brimvale
