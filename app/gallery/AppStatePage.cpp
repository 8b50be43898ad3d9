#include "gallery/AppStatePage.h"

#include <QVBoxLayout>

namespace brimvale::gallery {

AppStatePage::AppStatePage(EngineServices engines)
    : prefs_(std::make_unique<Prefs>(std::make_unique<QSettings>(
          folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat))),
      app_(std::make_unique<AppModel>(
          AppModel::Setup{std::move(engines), prefs_.get(), &scheduler_, {}})) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The screen is made over what the probe of readable folders and the Trash's measure found:
    // an answer arriving once it is shown would change it while it is being drawn, so that one
    // picture would differ from run to run.
    waitFor(app_->refreshReadability());
    waitFor(app_->refreshTrash());
}

AppStatePage::~AppStatePage() {
    delete screen_;
    app_.reset();
}

void AppStatePage::place(QWidget* screen) {
    delete screen_;
    screen_ = screen;
    layout()->addWidget(screen_);
}

} // namespace brimvale::gallery
