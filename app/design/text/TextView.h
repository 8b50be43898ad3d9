#pragma once

#include "design/style/ColorPair.h"

#include <QFont>
#include <QWidget>

#include <optional>

namespace brimvale {

// A painted line or block of text whose colour is resolved when painted. Without a colour of its
// own it takes the text colour set on the nearest ancestor with setInheritedColor, else the
// palette's window text. Elides on one line or wraps, within an optional maximum width. The
// accessibility bus reads it as static text named by its text.
class TextView : public QWidget {
    Q_OBJECT
public:
    explicit TextView(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // Sets the widget's own font.
    void setTextFont(const QFont& font);
    void setColor(std::optional<ColorPair> color);
    // A colour with an opacity of its own (translucent styles).
    void setOpacity(qreal opacity);
    void setAlignment(Qt::Alignment alignment);
    // Wraps words onto further lines (otherwise one line, elided with `elideMode`).
    void setWordWrap(bool wrap);
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return elide_; }
    // The widest the text may be; wider text wraps or is elided.
    void setMaximumTextWidth(int width);

    // The colour the text is drawn in now.
    QColor currentColor() const;

    // Whether the text as laid out now shows less than all of itself: elided on its line, wider
    // than the widget without eliding, wrapped onto more lines than the widget's height holds, or
    // cut by an ancestor's edge (a scrolled area's viewport excepted: its content scrolls).
    bool isTruncated() const;

    // The text colour a widget inherits: the nearest colour set with setInheritedColor on it or
    // an ancestor, else its palette's window text (dimmed when disabled).
    static QColor inheritedColor(const QWidget* widget);
    // Sets the text colour inherited by text views below `container`.
    static void setInheritedColor(QWidget* container, const ColorPair& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textWidthLimit(int available) const;
    // Where the text is drawn: its lines' extent, placed by the alignment.
    QRect textRect() const;
    int textFlags() const;

    QString text_;
    std::optional<ColorPair> color_;
    qreal opacity_ = 1.0;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap_ = false;
    Qt::TextElideMode elide_ = Qt::ElideRight;
    int maximumTextWidth_ = QWIDGETSIZE_MAX;
};

} // namespace brimvale
