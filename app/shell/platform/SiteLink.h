#pragma once

#include <QString>
#include <QUrl>

namespace brimvale::siteLink {

// The product web site's pages, used by the Help menu and the About tab.
const QUrl& home();
const QUrl& privacy();
const QUrl& support();
const QUrl& contact();
// The site's domain name, the label of its link.
QString domain();

} // namespace brimvale::siteLink
