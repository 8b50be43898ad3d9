#pragma once

#include <QDialog>

namespace brimvale {

class AppModel;
class PrimaryButton;
class SecondaryButton;
class TextView;

// The first-run greeting: what the application does, three points (Full Disk Access, the Trash
// first, the password), whether Full Disk Access is on, and two ways to finish. Finishing stores
// "onboarded", refreshes the system state and closes the sheet.
class OnboardingSheet : public QDialog {
    Q_OBJECT
public:
    explicit OnboardingSheet(AppModel& model, QWidget* parent = nullptr);

    TextView* statusView() const { return status_; }
    SecondaryButton* continueButton() const { return continue_; }
    PrimaryButton* primaryButton() const { return primary_; }

private:
    void sync();
    void finish();
    void pressPrimary();

    AppModel& model_;
    TextView* status_;
    SecondaryButton* continue_;
    PrimaryButton* primary_;
};

} // namespace brimvale
