#pragma once

class QScrollArea;
class QWidget;

namespace brimvale {

// A frameless scroll area around `content` whose backgrounds are not painted, so the screen's
// backdrop shows through the list.
QScrollArea* clearScroll(QWidget* content);

} // namespace brimvale
