#pragma once

#include "design/style/ModuleTheme.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace brimvale {

// The tinted backdrop behind a module's screen: the canvas colour under a diagonal wash of the
// theme's colours and a radial glow from the top-trailing corner; stronger in dark. A new theme
// cross-fades in over 0.4 seconds (at once with motion off); a change of appearance is not
// animated. The backdrop is painted once into a picture per size, theme, fade step and appearance;
// a repaint of a part of it (a pulsing button above) copies from the picture.
class ModuleBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit ModuleBackdrop(const ModuleTheme& theme, QWidget* parent = nullptr);

    ModuleTheme theme() const { return theme_; }
    void setTheme(const ModuleTheme& theme);
    // Whether a cross-fade is under way.
    bool isFading() const;

    // Paints the backdrop layers of `theme` into `rect` at an overall opacity.
    static void paintLayers(QPainter& painter, const QRectF& rect, const ModuleTheme& theme,
                            qreal opacity = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the picture was painted for.
    struct PictureKey {
        QSize size;
        qreal pixelRatio = 0;
        bool dark = false;
        ModuleTheme theme;
        std::optional<ModuleTheme> previous;
        qreal fade = 1.0;

        bool operator==(const PictureKey&) const = default;
    };

    void paintPicture();

    ModuleTheme theme_;
    std::optional<ModuleTheme> previous_;
    qreal fade_ = 1.0;
    QVariantAnimation* animation_ = nullptr;
    std::optional<PictureKey> pictureKey_;
    QPixmap picture_;
};

} // namespace brimvale
