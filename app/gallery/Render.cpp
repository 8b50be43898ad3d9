#include "gallery/Render.h"

#include "design/chrome/ModuleBackdrop.h"
#include "design/style/Appearance.h"
#include "design/style/ModuleTheme.h"

#include "screens/common/AppIcons.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace brimvale::gallery {
namespace {

// The margin of the backdrop around a page's widget.
constexpr int margin = 16;
// The sidebar's width in a new window, with the splitter's handle.
constexpr int sidebarRoom = 231;

} // namespace

QSize sizeIn(const Page& page, QSize window) {
    switch (page.fit) {
    case Page::Fit::screen:
        return {window.width() - sidebarRoom + 2 * margin, window.height() + 2 * margin};
    case Page::Fit::window:
        return window + QSize(2 * margin, 2 * margin);
    case Page::Fit::own:
        break;
    }
    return page.size;
}

std::unique_ptr<QWidget> show(const Page& page, QSize size, bool dark) {
    Appearance::setOverride(dark ? Appearance::Scheme::dark : Appearance::Scheme::light);
    const ModuleTheme pageTheme = theme(page.module);
    auto host = std::make_unique<ModuleBackdrop>(pageTheme);
    Appearance::adopt(host.get());
    ThemeScope::set(host.get(), pageTheme);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(margin, margin, margin, margin);
    std::unique_ptr<QWidget> content = page.make();
    layout->addWidget(content.release());
    host->setAttribute(Qt::WA_DontShowOnScreen);
    host->resize(size);
    host->show();
    layout->activate();
    return host;
}

QImage render(const Page& page, QSize size, bool dark) {
    const auto host = show(page, size, dark);
    QImage drawn = host->grab().toImage();
    if (!AppIcons::isLookingUp()) {
        return drawn;
    }
    // Drawing asked for applications' icons, which are looked for on a worker: the picture is
    // the one drawn once they are in.
    QDeadlineTimer deadline(std::chrono::seconds(10));
    while (AppIcons::isLookingUp() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    return host->grab().toImage();
}

} // namespace brimvale::gallery
