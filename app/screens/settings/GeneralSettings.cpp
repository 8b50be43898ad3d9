/*
 * Builds the General settings tab: a scrolled column of glass-card sections whose rows are divided
 * by hairlines. Each row is a stepper, switch, slider or combo box bound to a Prefs key. User
 * actions write Prefs. syncFromPrefs writes Prefs back into the controls: once per control after
 * construction, then on every Prefs::changed. It works with the controls' signals blocked, or
 * through signals that only user actions raise, so the two directions never feed each other. The
 * open-at-login switch is the exception: it is read from and written to the login item, not Prefs.
 */
#include "screens/settings/GeneralSettings.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/GlassCard.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "host/shell/AdminRunner.h"
#include "models/AppModel.h"
#include "models/PathTexts.h"
#include "models/Prefs.h"
#include "models/system/LoginItem.h"
#include "models/system/Telemetry.h"
#include "screens/settings/AppearanceSetting.h"
#include "screens/settings/StepperRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Not a Prefs key: only the name of the open-at-login switch in switches_, which the constructor's
// sync loop and syncFromPrefs both skip.
const QString openAtLoginKey = QStringLiteral("openAtLogin");

// The appearance choices in the order the list shows them.
constexpr std::array appearancePreferences{
    Appearance::Preference::system, Appearance::Preference::light, Appearance::Preference::dark};

// A hairline between two rows of a section.
QWidget* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    // The line colour is resolved once, when the line is made.
    palette.setColor(QPalette::Window, palette::line.resolve());
    line->setPalette(palette);
    return line;
}

QVBoxLayout* rowsOf(QWidget* section) {
    // Assumes the section's layout is a QVBoxLayout, as section() gives every rows widget it
    // returns.
    return static_cast<QVBoxLayout*>(section->layout());
}

void addRow(QWidget* section, QWidget* row) {
    // A hairline goes before every row except the first: three rows get two separators.
    if (rowsOf(section)->count() > 0) {
        rowsOf(section)->addWidget(separator(section));
    }
    rowsOf(section)->addWidget(row);
}

TextView* rowLabel(const QString& text, QWidget* parent) {
    auto* label = new TextView(text, parent);
    label->setTextFont(Fonts::system(type::body));
    return label;
}

// Where the reports are kept, with a button that opens the folder: nothing is sent anywhere.
QWidget* reportsRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::rowGap);
    const QString folder = telemetry::crashReportFolder();
    auto* where = new TextView(
        QCoreApplication::translate("GeneralSettings",
                                    "Saved only on this computer, in %1. Nothing is sent anywhere.")
            .arg(pathtexts::abbreviated(folder.toStdString())),
        row);
    where->setTextFont(Fonts::system(type::caption));
    where->setColor(palette::ink2);
    where->setWordWrap(true);
    line->addWidget(where, 1);
    auto* open =
        new SecondaryButton(QCoreApplication::translate("GeneralSettings", "Open Folder"), row);
    open->setAccessibleName(
        QCoreApplication::translate("GeneralSettings", "Open the reports folder"));
    // The folder path is captured by value; mkpath creates it first, so the file manager has a
    // folder to open even before any report exists.
    QObject::connect(open, &QAbstractButton::clicked, row, [folder] {
        QDir().mkpath(folder);
        QDesktopServices::openUrl(pathtexts::fileUrl(folder.toStdString()));
    });
    line->addWidget(open, 0, Qt::AlignVCenter);
    return row;
}

// Turns a strictness into a slider position in thousandths above strictest, clamped to
// 0..sliderSteps and rounded. For example, strictest + 0.25 gives 250 when sliderSteps is at least
// 250, and anything below strictest gives 0. The slider's handler does the reverse.
int sliderPosition(double strictness) {
    const double position = (strictness - GeneralSettings::strictest) * 1000.0;
    return static_cast<int>(
        std::lround(std::clamp(position, 0.0, double(GeneralSettings::sliderSteps))));
}

// The rows of a section. The card lays its content out at the content's preferred width, and the
// rows are to take all of it, so they ask for more than any card has.
class SectionRows : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {4000, QWidget::sizeHint().height()}; }
};

// The scrolled form: the scroll area gives it the viewport's width, so it asks for no more width
// than it needs at the least.
class FormPage : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        return {minimumSizeHint().width(), QWidget::sizeHint().height()};
    }
};

} // namespace

GeneralSettings::GeneralSettings(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), prefs_(app.prefs()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* form = new FormPage;
    QScrollArea* scroll = clearScroll(form); // the settings' controls take the keyboard
    // No sideways scrolling: the form always takes the viewport's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::smallGap);

    QWidget* look = section(column, tr("Appearance"));
    addAppearanceChoice(look);

    QWidget* cleanup = section(column, tr("Cleanup"));
    // Each stepper gets its minimum, maximum and step: 1 to 365 in steps of 1 here, 7 to 720 in
    // steps of 7 on the next row.
    addStepper(cleanup, setting::installerAgeDays, tr("Old installers after %lld days"), 1, 365, 1);
    addStepper(cleanup, setting::nodeModulesAgeDays, tr("Projects untouched for %lld days"), 7, 720,
               7);
    QCheckBox* systemJunk =
        addSwitch(cleanup, setting::includeSystemJunk,
                  tr("Include system caches and logs (asks for your password)"));
    // Without the administrator prompt nothing could remove them: they are not looked for, and
    // the switch says why.
    if (const auto reason = ferrow::AdminRunner::unavailableReason()) {
        // The reason shows twice: as the disabled switch's tooltip and as a wrapped row below it,
        // in the discard colour.
        systemJunk->setEnabled(false);
        systemJunk->setToolTip(QString::fromStdString(*reason));
        auto* note = rowLabel(QString::fromStdString(*reason), cleanup);
        note->setColor(palette::discard);
        note->setWordWrap(true);
        addRow(cleanup, note);
    }

    QWidget* clutter = section(column, tr("My Clutter & Applications"));
    addStepper(clutter, setting::largeFileMB, tr("Large files over %lld MB"), 10, 10000, 10);
    addStepper(clutter, setting::oldFileDays, tr("Old files not opened for %lld days"), 30, 3650,
               30);
    addStepper(clutter, setting::unusedAppDays, tr("Unused apps not opened for %lld days"), 30,
               1095, 30);

    QWidget* photos = section(column, tr("Photos"));
    addSlider(photos);

    QWidget* menuBar = section(column, tr("Tray"));
    addSwitch(menuBar, setting::showMenuBar, tr("Show Brimvale in the tray"));
    addSwitch(menuBar, setting::keepRunning,
              tr("Keep running in the tray when the window is closed"));
    QCheckBox* login = addSwitch(menuBar, openAtLoginKey, tr("Open at login"));
    // Its first state comes from the login item, not Prefs, and its clicks go to changeOpenAtLogin
    // instead of a Prefs write.
    login->setChecked(loginItem::isEnabled());
    connect(login, &QCheckBox::clicked, this, &GeneralSettings::changeOpenAtLogin);

    // An empty title: section() puts a gap where a header would be.
    QWidget* sharing = section(column, QString());
    QCheckBox* share =
        addSwitch(sharing, setting::shareDiagnostics, tr("Keep anonymous usage and crash reports"));
    // Besides the Prefs write that addSwitch connected, a click also turns collection on or off at
    // once.
    connect(share, &QCheckBox::clicked, this, [](bool on) { telemetry::setCollection(on); });
    addRow(sharing, reportsRow(sharing));
    column->addStretch(1);

    // Every switch exists before this first sync, so syncing showMenuBar can reach the keepRunning
    // switch. The slider and the appearance list follow; the steppers are not synced here. Only
    // after that is Prefs::changed connected.
    for (const auto& [key, toggle] : switches_) {
        if (key != openAtLoginKey) {
            syncFromPrefs(key);
        }
    }
    syncFromPrefs(setting::similarStrictness.name);
    syncFromPrefs(setting::appearance.name);
    connect(&prefs_, &Prefs::changed, this, &GeneralSettings::syncFromPrefs);
}

// Returns the rows widget, not the card: rows added to it go into its QVBoxLayout, which rowsOf
// and addRow rely on.
QWidget* GeneralSettings::section(QVBoxLayout* column, const QString& title) {
    if (!title.isEmpty()) {
        auto* header = new TextView(title);
        header->setTextFont(Fonts::system(type::body, QFont::DemiBold));
        header->setColor(palette::ink2);
        header->setContentsMargins(space::smallGap, space::rowGap, 0, space::lineGap);
        column->addWidget(header);
    } else {
        column->addSpacing(space::groupGap);
    }
    auto* card = new GlassCard(space::compactCardPadding);
    auto* rows = new SectionRows(card);
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::itemGap);
    card->setContent(rows);
    column->addWidget(card);
    return rows;
}

void GeneralSettings::addStepper(QWidget* section, setting::Key<int> key, const QString& label,
                                 int minimum, int maximum, int step) {
    auto* row = new StepperRow(prefs_, key, label, {minimum, maximum, step}, section);
    // Kept by key name; a second stepper for the same key would replace the first in the map.
    steppers_[key.name] = row;
    addRow(section, row);
}

QCheckBox* GeneralSettings::addSwitch(QWidget* section, const QString& name, const QString& label) {
    auto* row = new QWidget(section);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = rowLabel(label, row);
    auto* toggle = new QCheckBox(row);
    toggle->setObjectName(name);
    toggle->setAccessibleName(label);
    line->addWidget(text, 1);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    switches_[name] = toggle;
    addRow(section, row);
    return toggle;
}

QCheckBox* GeneralSettings::addSwitch(QWidget* section, setting::Key<bool> key,
                                      const QString& label) {
    QCheckBox* toggle = addSwitch(section, QString(key.name), label);
    // clicked fires only when the user toggles the box, never on setChecked, so syncFromPrefs
    // setting the box does not write Prefs back.
    connect(toggle, &QCheckBox::clicked, this, [this, key](bool on) { prefs_.set(key, on); });
    return toggle;
}

void GeneralSettings::addSlider(QWidget* section) {
    auto* row = new QWidget(section);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::rowGap);
    line->addWidget(rowLabel(tr("Look-alike matching"), row));
    line->addStretch(1);
    const auto endLabel = [row](const QString& text) {
        auto* label = new TextView(text, row);
        label->setTextFont(Fonts::system(type::caption));
        return label;
    };
    line->addWidget(endLabel(tr("Strict")));
    slider_ = new QSlider(Qt::Horizontal, row);
    slider_->setObjectName(setting::similarStrictness.name);
    slider_->setAccessibleName(tr("Look-alike matching"));
    // Positions 0..sliderSteps stand for thousandths above strictest: position 250 stores
    // strictest + 0.25.
    slider_->setRange(0, sliderSteps);
    slider_->setMinimumWidth(200);
    line->addWidget(slider_, 2);
    line->addWidget(endLabel(tr("Loose")));
    // valueChanged also fires on setValue, so syncFromPrefs blocks the slider's signals to keep
    // its own update from being written back.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        prefs_.set(setting::similarStrictness, strictest + position / 1000.0);
    });
    addRow(section, row);
}

void GeneralSettings::addAppearanceChoice(QWidget* section) {
    auto* row = new QWidget(section);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const QString label = tr("Appearance");
    line->addWidget(rowLabel(label, row), 1);
    appearance_ = new QComboBox(row);
    appearance_->setObjectName(setting::appearance.name);
    appearance_->setAccessibleName(label);
    for (const auto preference : appearancePreferences) {
        appearance_->addItem(appearancesetting::label(preference));
    }
    appearance_->setToolTip(tr("System follows the desktop's light or dark style."));
    line->addWidget(appearance_, 0, Qt::AlignVCenter);
    // activated fires only for user choices; the row index picks the preference from
    // appearancePreferences, whose order the items were added in.
    connect(appearance_, &QComboBox::activated, this, [this](int index) {
        appearancesetting::write(prefs_, appearancePreferences.at(static_cast<std::size_t>(index)));
    });
    addRow(section, row);
}

void GeneralSettings::syncFromPrefs(const QString& key) {
    if (key == setting::appearance.name) {
        // read returns System, Light or Dark, and appearancePreferences holds all three, so found
        // is always a valid index.
        const QSignalBlocker quiet(appearance_);
        const auto chosen = appearancesetting::read(prefs_);
        const auto found =
            std::find(appearancePreferences.begin(), appearancePreferences.end(), chosen);
        appearance_->setCurrentIndex(static_cast<int>(found - appearancePreferences.begin()));
        return;
    }
    if (key == setting::similarStrictness.name) {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(sliderPosition(prefs_.value(setting::similarStrictness)));
        return;
    }
    const auto found = switches_.find(key);
    // A key with no switch, such as a stepper's, changes nothing in this step.
    if (found != switches_.end() && key != openAtLoginKey) {
        found->second->setChecked(prefs_.boolean(key));
    }
    if (key == setting::showMenuBar.name) {
        // Disabled, the switch keeps showing (and storing) its own value.
        switches_.at(setting::keepRunning.name)->setEnabled(prefs_.value(setting::showMenuBar));
    }
}

// Connected to clicked, so it runs only for user toggles, not for the setChecked below.
void GeneralSettings::changeOpenAtLogin(bool on) {
    loginItem::set(on, app_);
    // The switch shows what the desktop will really do. Setting it here is no user change, so a
    // refused or altered registration is never answered by another change.
    switches_.at(openAtLoginKey)->setChecked(loginItem::isEnabled());
}

} // namespace brimvale
