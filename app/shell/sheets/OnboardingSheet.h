#pragma once

#include <QDialog>

namespace brimvale {

class AppModel;
class PrimaryButton;
class TextView;

// The first-run greeting: what the application does, three points (what it may read, the Trash
// first, the password), which folders it cannot read, and Start. Finishing stores "onboarded",
// refreshes the system state and closes the sheet.
class OnboardingSheet : public QDialog {
    Q_OBJECT
public:
    explicit OnboardingSheet(AppModel& model, QWidget* parent = nullptr);

    TextView* statusView() const { return status_; }
    PrimaryButton* primaryButton() const { return primary_; }

private:
    void sync();
    void finish();

    AppModel& model_;
    TextView* status_;
    PrimaryButton* primary_;
};

} // namespace brimvale
