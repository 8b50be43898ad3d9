#include "gallery/Render.h"

#include "design/chrome/ModuleBackdrop.h"
#include "design/style/Appearance.h"
#include "design/style/ModuleTheme.h"

#include <QVBoxLayout>
#include <QWidget>

namespace brimvale::gallery {

QImage render(const Page& page, bool dark) {
    Appearance::setOverride(dark ? Appearance::Scheme::dark : Appearance::Scheme::light);
    const ModuleTheme pageTheme = theme(page.module);
    ModuleBackdrop host(pageTheme);
    Appearance::adopt(&host);
    ThemeScope::set(&host, pageTheme);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(16, 16, 16, 16);
    std::unique_ptr<QWidget> content = page.make();
    layout->addWidget(content.release());
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(page.size);
    host.show();
    layout->activate();
    return host.grab().toImage();
}

} // namespace brimvale::gallery
