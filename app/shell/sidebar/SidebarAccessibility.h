#pragma once

#include <QWidget>

namespace brimvale {

// The widget holding the sidebar's rows. The accessibility bus sees it as a list of pages named
// "Modules", each row a page tab that is selected while its module shows.
class SidebarModuleList : public QWidget {
    Q_OBJECT
public:
    explicit SidebarModuleList(QWidget* parent = nullptr);
};

namespace sidebarAccessibility {

// Lets the accessibility bus read the module list and its rows as pages. Installed once per
// process; the sidebar's widgets call it when made.
void install();

} // namespace sidebarAccessibility

} // namespace brimvale
