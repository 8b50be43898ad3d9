/*
 * Wraps `content` in a frameless scroll area that takes no focus, sizes the content to the area,
 * and leaves the viewport and content unpainted.
 */
#include "design/surfaces/ClearScroll.h"

#include <QScrollArea>

namespace brimvale {

QScrollArea* clearScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace brimvale
