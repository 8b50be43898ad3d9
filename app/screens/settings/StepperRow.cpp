/*
 * Builds a settings row that shows a whole-number preference inside its label and steps it with
 * minus and plus buttons. A press only writes the clamped value to Prefs. The row redraws when
 * Prefs::changed names this row's key, which calls refresh to rewrite the label, both accessible
 * names and which buttons are enabled. So the text follows any change to the key that Prefs
 * announces, not just this row's presses.
 */
#include "screens/settings/StepperRow.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/text/TextView.h"
#include "models/Prefs.h"
#include "screens/settings/SymbolButton.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

StepperRow::StepperRow(Prefs& prefs, setting::Key<int> key, QString label, Range range,
                       QWidget* parent)
    : QWidget(parent), prefs_(prefs), key_(key), label_(std::move(label)), range_(range),
      text_(new TextView(QString(), this)), down_(new SymbolButton(QStringLiteral("minus"), this)),
      up_(new SymbolButton(QStringLiteral("plus"), this)) {
    setObjectName(key_.name);
    text_->setTextFont(Fonts::system(type::body));
    down_->setObjectName(QStringLiteral("down"));
    up_->setObjectName(QStringLiteral("up"));
    connect(down_, &QToolButton::clicked, this, [this] { press(-1); });
    connect(up_, &QToolButton::clicked, this, [this] { press(1); });
    // Prefs reports every key through one signal, so only a change to this row's own key triggers
    // a refresh.
    connect(&prefs_, &Prefs::changed, this, [this](const QString& changed) {
        if (changed == key_.name) {
            refresh();
        }
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::lineGap);
    row->addWidget(text_, 1);
    row->addWidget(down_);
    row->addWidget(up_);
    // Run once here so the text and button states match the stored value before any change
    // arrives.
    refresh();
}

int StepperRow::value() const {
    return prefs_.value(key_);
}

QString StepperRow::text() const {
    return text_->text();
}

void StepperRow::press(int direction) {
    const int current = value();
    // Wide arithmetic: a stored value near the integer limits must not overflow.
    const long long stepped = static_cast<long long>(current) + direction * range_.step;
    const long long next = direction > 0 ? std::min<long long>(stepped, range_.maximum)
                                         : std::max<long long>(stepped, range_.minimum);
    // Stops a press from moving the value the wrong way when it already lies past the bound it
    // heads for. With maximum 6 and step 2, a value of 8 clamps up to 6 and is left alone, while a
    // down press writes 6. From 5, an up press gives 7, clamped to 6.
    if ((direction > 0 && next <= current) || (direction < 0 && next >= current)) {
        return;
    }
    prefs_.set(key_, static_cast<int>(next));
}

void StepperRow::refresh() {
    const int current = value();
    // Substitutes into a copy so label_ keeps its "%lld" for later refreshes; "Keep %lld days"
    // with 7 shows "Keep 7 days".
    const QString shown = QString(label_).replace(QStringLiteral("%lld"), QString::number(current));
    text_->setText(shown);
    // The bus names each step after the setting it changes, with its value now.
    down_->setAccessibleName(tr("Decrease %1").arg(shown));
    up_->setAccessibleName(tr("Increase %1").arg(shown));
    // Each button is enabled only while the value is strictly inside its bound, so a value above
    // the maximum keeps only the down button enabled.
    up_->setEnabled(current < range_.maximum);
    down_->setEnabled(current > range_.minimum);
}

} // namespace brimvale
