#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace brimvale::bench {

// Measures how long the GUI thread goes without handling events: a timer ticks whenever the event
// loop is free (every `intervalMs` at most; 0 ticks on every pass of the loop and keeps a core
// busy), and the longest time between two ticks is kept.
class LoopGaps : public QObject {
public:
    explicit LoopGaps(int intervalMs = 0);
    // Starts (again) from now.
    void start();
    void stop();
    double largestMilliseconds() const { return static_cast<double>(largest_) / 1e6; }

private:
    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 largest_ = 0;
};

} // namespace brimvale::bench
