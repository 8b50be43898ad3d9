/*
 * Switches the photos module between six pages in a stack: access off, the access intro, the start
 * intro, scanning, the empty library and the results. refresh derives a state from the model's
 * authorization, phase and item total through stateFor, fills in the page that needs it and shows
 * it. It runs on every change to authorization, phase or result, and once at construction. The
 * results page is created on the first finished scan with items and is kept. The thumbnail cache
 * built here is handed to it.
 */
#include "screens/photos/PhotosScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "host/readability/Readability.h"
#include "models/AppModel.h"
#include "models/PathTexts.h"
#include "models/Reveal.h"
#include "models/UserFolders.h"
#include "models/modules/PhotosModel.h"
#include "screens/photos/PhotoResults.h"
#include "screens/photos/ThumbnailCache.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

using ferrow::platform::PhotoAuthorizationStatus;

// Both intros share this symbol.
const QString introSymbol = QStringLiteral("photo.on.rectangle.angled");

// Built on each call, so the texts come from the translator in place at that time.
QStringList introPoints() {
    return {QCoreApplication::translate("PhotosScreen", "Analysed on this computer"),
            QCoreApplication::translate("PhotosScreen", "The best shot of each set is kept"),
            QCoreApplication::translate("PhotosScreen", "Deleted photos go to the Trash")};
}

} // namespace

// The thumbnail cache is parented to this screen, so it outlives the results page that draws from
// it.
PhotosScreen::PhotosScreen(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), thumbnails_(new ThumbnailCache(app.engines().photos, this)),
      pages_(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    PhotosModel& model = app.photos();

    // Only the layout is set here; refresh fills the title, the message and the button's
    // visibility.
    accessOff_ = new QWidget;
    {
        auto* column = new QVBoxLayout(accessOff_);
        column->setSpacing(space::groupGap);
        column->addStretch(1);
        auto* symbol = new SymbolView(QStringLiteral("photo.badge.exclamationmark"), 40);
        symbol->setColor(palette::amberText);
        column->addWidget(symbol, 0, Qt::AlignHCenter);
        accessTitle_ = new TextView();
        accessTitle_->setTextFont(Fonts::system(type::headline, QFont::DemiBold));
        accessTitle_->setAlignment(Qt::AlignCenter);
        column->addWidget(accessTitle_, 0, Qt::AlignHCenter);
        accessMessage_ = new TextView();
        accessMessage_->setColor(palette::ink2);
        accessMessage_->setAlignment(Qt::AlignCenter);
        accessMessage_->setWordWrap(true);
        // Its lines are measured at the width they are drawn at, so the page leaves them room.
        accessMessage_->setMaximumTextWidth(480);
        accessMessage_->setMaximumWidth(480);
        column->addWidget(accessMessage_, 0, Qt::AlignHCenter);
        showFolder_ = new PrimaryButton(tr("Show Folder"));
        column->addWidget(showFolder_, 0, Qt::AlignHCenter);
        column->addStretch(1);
        // The folder cannot be opened, so the file manager shows it in the folder that holds it.
        connect(showFolder_, &QAbstractButton::clicked, this,
                [] { revealItem(userfolders::pictures()); });
    }
    pages_->addWidget(accessOff_);

    accessIntro_ = new ModuleIntro(
        introSymbol, tr("Photos"),
        tr("Find duplicates, look-alike shots, screenshots, blurry photos and large videos in "
           "your photo library."),
        introPoints(), tr("Allow Photo Access"));
    // Asking for access goes through the model, and its authorizationChanged then brings refresh.
    connect(accessIntro_, &ModuleIntro::run, this, [&model] { model.requestAccess(); });
    pages_->addWidget(accessIntro_);

    startIntro_ = new ModuleIntro(
        introSymbol, tr("Photos"),
        tr("Scan your library for duplicates, look-alikes, screenshots, blurry shots and large "
           "videos."),
        introPoints(), tr("Scan Photos"));
    connect(startIntro_, &ModuleIntro::run, this, [&model] { model.scan(); });
    pages_->addWidget(startIntro_);

    scanningPage_ = new QWidget;
    {
        auto* column = new QVBoxLayout(scanningPage_);
        column->addStretch(1);
        scanning_ = new ScanningView(tr("Analysing your photos"));
        column->addWidget(scanning_, 0, Qt::AlignHCenter);
        stop_ = new SecondaryButton(tr("Stop"));
        column->addWidget(stop_, 0, Qt::AlignHCenter);
        column->addSpacing(space::pageLift);
        column->addStretch(1);
        // Stopping is left to the model; the page changes when it reports a new phase.
        connect(stop_, &QAbstractButton::clicked, this, [&model] { model.cancel(); });
    }
    pages_->addWidget(scanningPage_);

    emptyPage_ = new QWidget;
    {
        auto* column = new QVBoxLayout(emptyPage_);
        column->setSpacing(space::groupGap);
        column->addStretch(1);
        column->addWidget(new EmptyResult(tr("No photos on this computer"),
                                          tr("The photo library on this computer is empty. "
                                             "Photos you add to your Pictures folder will show "
                                             "up here.")),
                          0, Qt::AlignHCenter);
        emptyScanAgain_ = new SecondaryButton(tr("Scan Again"));
        column->addWidget(emptyScanAgain_, 0, Qt::AlignHCenter);
        column->addSpacing(space::emptyPageLift);
        column->addStretch(1);
        connect(emptyScanAgain_, &QAbstractButton::clicked, this, [&model] { model.scan(); });
    }
    pages_->addWidget(emptyPage_);

    connect(&model, &PhotosModel::authorizationChanged, this, &PhotosScreen::refresh);
    connect(&model, &PhotosModel::phaseChanged, this, &PhotosScreen::refresh);
    connect(&model, &PhotosModel::resultChanged, this, &PhotosScreen::refresh);
    refresh();
}

PhotosScreen::~PhotosScreen() = default;

// Authorization wins over phase: restricted or denied gives the access-off page, and undecided
// gives the access intro, whatever the scan is doing. For example, granted and done with 0 items
// gives `emptyLibrary`, and granted and not yet scanned gives `start`.
PhotosScreen::State PhotosScreen::stateFor(PhotoAuthorizationStatus authorization,
                                           const Phase& phase, int totalCount) {
    switch (authorization) {
    case PhotoAuthorizationStatus::restricted:
    case PhotoAuthorizationStatus::denied:
        return State::accessOff;
    case PhotoAuthorizationStatus::notDetermined:
        return State::accessNotAsked;
    default:
        break; // granted, and any value not known here
    }
    if (phase.isScanning()) {
        return State::scanning;
    }
    if (phase.isDone()) {
        return totalCount != 0 ? State::results : State::emptyLibrary;
    }
    return State::start;
}

PhotosScreen::AccessOffWords
PhotosScreen::accessOffWords(ferrow::platform::PhotoAuthorizationStatus authorization,
                             const std::string& folder, const std::optional<std::string>& reason) {
    // Only the restricted case shows the folder button and a reason, falling back to a generic
    // phrase when no reason is given; every other status gets the "access is off" wording.
    if (authorization == PhotoAuthorizationStatus::restricted) {
        const QString why = reason ? QString::fromStdString(*reason) : tr("it cannot be read");
        return {tr("Brimvale can't read your photos"),
                tr("%1: %2. Brimvale reads only what your user may read; the folder's owner can "
                   "change that.")
                    .arg(pathtexts::abbreviated(folder), why),
                true};
    }
    return {tr("Photo access is off"),
            tr("You chose not to let Brimvale read the photos in %1.")
                .arg(pathtexts::abbreviated(folder)),
            false};
}

QWidget* PhotosScreen::currentPage() const {
    return pages_->currentWidget();
}

void PhotosScreen::refresh() {
    const PhotosModel& model = app_.photos();
    const State state = stateFor(model.authorization(), model.phase(), model.result().totalCount);
    if (state == State::scanning) {
        // Progress is read only while scanning, when the phase has one.
        scanning_->setProgress(model.phase().progress());
    }
    state_ = state;
    switch (state) {
    case State::accessOff: {
        // The folder and its readability are checked again on every refresh, so the message tracks
        // the folder's current state.
        const std::string folder = userfolders::pictures();
        const AccessOffWords words = accessOffWords(model.authorization(), folder,
                                                    ferrow::readability::whyUnreadable(folder));
        accessTitle_->setText(words.title);
        accessMessage_->setText(words.message);
        showFolder_->setVisible(words.showsFolder);
        pages_->setCurrentWidget(accessOff_);
        break;
    }
    case State::accessNotAsked:
        pages_->setCurrentWidget(accessIntro_);
        break;
    case State::start:
        pages_->setCurrentWidget(startIntro_);
        break;
    case State::scanning:
        pages_->setCurrentWidget(scanningPage_);
        break;
    case State::emptyLibrary:
        pages_->setCurrentWidget(emptyPage_);
        break;
    case State::results:
        // Made once; afterwards the results page follows the model through its own connections.
        if (!results_) {
            results_ = new PhotoResults(app_, *thumbnails_);
            pages_->addWidget(results_);
        }
        pages_->setCurrentWidget(results_);
        break;
    }
}

} // namespace brimvale
