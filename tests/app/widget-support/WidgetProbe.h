#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

class QWidget;

namespace brimvale::testsupport {

// Lays a widget out at `size` (its size hint when empty), shows it off screen and lets pending
// events run, so geometry and painting are final.
void prepare(QWidget& widget, QSize size = {});
// Gives a widget an opaque background of one colour, so translucent looks can be computed.
void fillBackground(QWidget& widget, const QColor& color);
// The widget painted now, at device pixel ratio 1.
QImage grab(QWidget& widget);
// The colour of the pixel at a point (rounded down to the pixel that holds it).
QColor pixelAt(const QImage& image, QPointF point);
// The largest difference of the red, green and blue channels.
int colorDistance(const QColor& a, const QColor& b);
// `top` at its alpha over an opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom);
// Writes the widget's picture to "<build>/widget-grabs/<name>.png" for a person to look at;
// returns the file's path.
QString grabToPng(QWidget& widget, const QString& name);

} // namespace brimvale::testsupport

// Colours within `tolerance` per channel, for EXPECT_PRED3.
bool colorsClose(const QColor& actual, const QColor& expected, int tolerance);
