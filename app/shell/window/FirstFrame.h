#pragma once

#include <functional>

class QWidget;

namespace brimvale {

// Runs `action` once, `delayMs` after the window's first paint has been handled and its frame
// went out: for work the first frame does not show and should not wait for. Nothing runs if the
// window goes first.
void afterFirstFrame(QWidget* window, std::function<void()> action, int delayMs = 0);

} // namespace brimvale
