#pragma once

#include "models/Prefs.h"

#include <QString>
#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QSlider;
class QVBoxLayout;

namespace brimvale {

class AppModel;
class StepperRow;

// The General tab: the appearance (System, Light or Dark), the scan thresholds, the look-alike
// strictness, how the application runs and sharing diagnostics. Every control writes its setting
// the moment it changes; opening the tab writes nothing. "Open at login" shows the login item's
// real state, read when the tab is made and again after every change.
class GeneralSettings : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettings(AppModel& app, QWidget* parent = nullptr);

    // The slider's scale: thousandths above the strict end.
    static constexpr double strictest = 0.25;
    static constexpr double loosest = 0.7;
    static constexpr int sliderSteps = 450;

    // The row of a whole-number setting, by its stored name.
    StepperRow* stepper(const QString& key) const { return steppers_.at(key); }
    // The switch of a setting, by its stored name, or "openAtLogin".
    QCheckBox* toggle(const QString& key) const { return switches_.at(key); }
    QSlider* strictnessSlider() const { return slider_; }
    // System, Light and Dark, in that order.
    QComboBox* appearanceChoice() const { return appearance_; }

private:
    QWidget* section(QVBoxLayout* column, const QString& title);
    void addStepper(QWidget* section, setting::Key<int> key, const QString& label, int minimum,
                    int maximum, int step);
    // A switch named `name`; a setting's switch also stores every change.
    QCheckBox* addSwitch(QWidget* section, const QString& name, const QString& label);
    QCheckBox* addSwitch(QWidget* section, setting::Key<bool> key, const QString& label);
    void addSlider(QWidget* section);
    void addAppearanceChoice(QWidget* section);
    void syncFromPrefs(const QString& key);
    void changeOpenAtLogin(bool on);

    AppModel& app_;
    Prefs& prefs_;
    std::map<QString, StepperRow*> steppers_;
    std::map<QString, QCheckBox*> switches_;
    QSlider* slider_ = nullptr;
    QComboBox* appearance_ = nullptr;
};

} // namespace brimvale
