#pragma once

#include "design/surfaces/SecondaryButton.h"

namespace brimvale {

class AppModel;

// "Empty Trash", with the Trash's size once it is known to hold something. Asks before emptying
// (through the application state); disabled while emptying and once the Trash is known to be
// empty. Measures the Trash again each time it is shown.
class EmptyTrashButton : public SecondaryButton {
    Q_OBJECT
public:
    explicit EmptyTrashButton(AppModel& app, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    AppModel& app_;
};

} // namespace brimvale
