#pragma once

#include "models/Phase.h"
#include "platform/photolib/PhotoAuthorization.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QStackedWidget;

namespace brimvale {

class AppModel;
class ModuleIntro;
class PhotoResults;
class PrimaryButton;
class ScanningView;
class SecondaryButton;
class TextView;
class ThumbnailCache;

// The Photos module's screen: one of six states, chosen by the library access the model holds
// and, once access is granted, by its scan phase and result: access off, access not asked, the
// start page, scanning, an empty library, and the results.
class PhotosScreen : public QWidget {
    Q_OBJECT
public:
    enum class State { accessOff, accessNotAsked, start, scanning, emptyLibrary, results };

    PhotosScreen(AppModel& app, QWidget* parent = nullptr);
    ~PhotosScreen() override;

    // The state shown for an access, a phase and the count of the last analysis.
    static State stateFor(ferrow::platform::PhotoAuthorizationStatus authorization,
                          const Phase& phase, int totalCount);
    State state() const { return state_; }

    // What the access-off page says: the folder and why it cannot be read, or that the user
    // declined; the button shows the folder in the file manager.
    struct AccessOffWords {
        QString title;
        QString message;
        bool showsFolder = false;
    };
    static AccessOffWords accessOffWords(ferrow::platform::PhotoAuthorizationStatus authorization,
                                         const std::string& folder,
                                         const std::optional<std::string>& reason);

    PrimaryButton* showFolderButton() const { return showFolder_; }
    TextView* accessMessage() const { return accessMessage_; }
    ModuleIntro* accessIntro() const { return accessIntro_; }
    ModuleIntro* startIntro() const { return startIntro_; }
    ScanningView* scanningView() const { return scanning_; }
    SecondaryButton* stopButton() const { return stop_; }
    SecondaryButton* emptyScanAgainButton() const { return emptyScanAgain_; }
    // The results, once shown.
    PhotoResults* results() const { return results_; }
    ThumbnailCache& thumbnails() const { return *thumbnails_; }
    QWidget* currentPage() const;

private:
    void refresh();

    AppModel& app_;
    ThumbnailCache* thumbnails_;
    QStackedWidget* pages_;
    QWidget* accessOff_;
    TextView* accessTitle_ = nullptr;
    TextView* accessMessage_ = nullptr;
    PrimaryButton* showFolder_ = nullptr;
    ModuleIntro* accessIntro_;
    ModuleIntro* startIntro_;
    QWidget* scanningPage_;
    ScanningView* scanning_ = nullptr;
    SecondaryButton* stop_ = nullptr;
    QWidget* emptyPage_;
    SecondaryButton* emptyScanAgain_ = nullptr;
    PhotoResults* results_ = nullptr;
    State state_ = State::accessNotAsked;
};

} // namespace brimvale
