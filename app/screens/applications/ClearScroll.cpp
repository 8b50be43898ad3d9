/*
 * Wraps a content widget in a resizable, frameless QScrollArea and turns off background filling on
 * both the viewport and the content.
 */
#include "screens/applications/ClearScroll.h"

#include <QScrollArea>

namespace brimvale {

QScrollArea* clearScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace brimvale
