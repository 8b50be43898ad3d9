#pragma once

#include <QObject>

class QWidget;

namespace brimvale {

// Whether the application shows as a regular desktop application or lives in the tray alone.
// This desktop has no dock to leave, so the policy is a state the shell keeps and reports; what it
// does is bring a window to the front.
class ActivationPolicy : public QObject {
    Q_OBJECT
public:
    enum class Policy { regular, accessory };

    static ActivationPolicy& instance();

    Policy policy() const { return policy_; }
    void setPolicy(Policy policy);

    // Brings the window to the front and gives it the keyboard.
    static void activate(QWidget* window);

signals:
    void policyChanged(ActivationPolicy::Policy policy);

private:
    ActivationPolicy() = default;
    Policy policy_ = Policy::regular;
};

} // namespace brimvale
