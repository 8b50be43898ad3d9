#include "shell/platform/SiteLink.h"

namespace brimvale::siteLink {
namespace {

const QString siteDomain = QStringLiteral("brimvale.app");

QUrl page(const QString& path) {
    return QUrl(QStringLiteral("https://") + siteDomain + path);
}

} // namespace

const QUrl& home() {
    static const QUrl url = page(QStringLiteral("/"));
    return url;
}

const QUrl& privacy() {
    static const QUrl url = page(QStringLiteral("/privacy"));
    return url;
}

const QUrl& support() {
    static const QUrl url = page(QStringLiteral("/support"));
    return url;
}

const QUrl& contact() {
    static const QUrl url = page(QStringLiteral("/contact"));
    return url;
}

QString domain() {
    return siteDomain;
}

} // namespace brimvale::siteLink
