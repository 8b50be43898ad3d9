#pragma once

#include "models/Module.h"

#include <QWidget>

#include <functional>
#include <map>

class QLabel;

namespace brimvale {

class AppModel;
class ModuleCard;
class ModuleHeader;
class ResultsHeader;
class PrimaryButton;
class Ring;
class SecondaryButton;
class TextView;

// The findings of a finished Smart Scan: the header with Scan Again, a card with the ring of the
// found total and the four figures, one card per module, and the footer that cleans the safe
// Cleanup selection. Every figure is read from the models and follows their changes.
class SmartScanResults : public QWidget {
    Q_OBJECT
public:
    // `clean` runs when Clean is pressed.
    SmartScanResults(AppModel& app, std::function<void()> clean, QWidget* parent = nullptr);

    ModuleHeader* header() const;
    SecondaryButton* scanAgainButton() const { return scanAgain_; }
    Ring* ring() const { return ring_; }
    QString totalText() const;
    // The figure under a title ("Disk free", "After safe cleanup", ...).
    QString figure(const QString& title) const;
    ModuleCard* card(Module module) const;
    SecondaryButton* reviewButton() const { return review_; }
    PrimaryButton* cleanButton() const { return clean_; }

public slots:
    void refresh();

protected:
    // The photo access is read afresh whenever the results come into view.
    void showEvent(QShowEvent* event) override;

private:
    void refreshCleanButton(std::int64_t safeSize);

    AppModel& app_;
    std::function<void()> onClean_;
    ResultsHeader* header_;
    SecondaryButton* scanAgain_;
    Ring* ring_;
    QWidget* ringCenter_;
    std::map<QString, TextView*> figures_;
    std::map<Module, ModuleCard*> cards_;
    SecondaryButton* review_;
    PrimaryButton* clean_;
};

} // namespace brimvale
