#pragma once

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace brimvale::gallery {

// A page that makes its window active and hands the keyboard focus to one of its widgets once it
// is on show, so that the picture shows the focus as the user sees it.
class FocusOnShow final : public QWidget {
public:
    FocusOnShow(std::unique_ptr<QWidget> page, std::function<QWidget*()> target)
        : target_(std::move(target)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(page.release());
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        QApplication::setActiveWindow(window());
        if (QWidget* target = target_()) {
            target->setFocus(Qt::TabFocusReason);
        }
    }

private:
    std::function<QWidget*()> target_;
};

} // namespace brimvale::gallery
