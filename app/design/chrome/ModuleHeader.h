#pragma once

#include <QWidget>

namespace brimvale {

class ModuleIcon;
class TextView;

// The header at the top of a results view: the module icon (46, optional), the title (26 bold)
// over the subtitle (12.5, ink2), and a trailing widget on the far side. No padding of its own.
class ModuleHeader : public QWidget {
    Q_OBJECT
public:
    // `trailing` may be null; the header takes ownership of it.
    ModuleHeader(const QString& title, const QString& subtitle, bool showsIcon,
                 QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    TextView* titleView() const { return title_; }
    TextView* subtitleView() const { return subtitle_; }
    // The icon, or null when the header shows none.
    ModuleIcon* icon() const { return icon_; }
    QWidget* trailing() const { return trailing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModuleIcon* icon_ = nullptr;
    TextView* title_;
    TextView* subtitle_;
    QWidget* trailing_;
};

} // namespace brimvale
