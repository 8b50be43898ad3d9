#pragma once

#include <QScrollArea>

namespace brimvale {

// A frameless scroll area around `content` whose backgrounds are not painted, so the screen's
// backdrop shows through the list. The controls inside take the keyboard and the area scrolls to
// the one that has it, so the area itself is no stop of its own (it would show no focus).
QScrollArea* clearScroll(QWidget* content);

} // namespace brimvale
