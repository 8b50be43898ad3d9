/*
 * Works out whether the photo library may be read: a pictures folder this process cannot list
 * makes it restricted, and otherwise the answer comes from the JSON consent file in the
 * application data folder. requestAccess writes an "authorized" grant only when status() finds
 * nothing recorded, then reads the status back.
 */
#include "platform/photolib/PhotoAuthorization.h"

#include "platform/Environment.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/RegularFile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

// A consent file larger than 64 KiB is not read and counts as never asked.
constexpr std::int64_t maximumGrantBytes = 64 * 1024;

// A folder that exists but that this process may not list.
bool isUnreadableFolder(const std::string& path) {
    struct stat status {};
    // A missing path, or anything but a folder, is not restricted.
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        // Only a refusal of permission means restricted; any other failure to open does not.
        return errno == EACCES || errno == EPERM;
    }
    ::close(folder);
    // Opening can succeed without search permission, so read and search access are also checked,
    // with the effective IDs.
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) != 0;
}

PhotoAuthorizationStatus recorded() {
    const auto file = RegularFile::open(PhotoAuthorization::grantFile());
    if (!file || file->size() > maximumGrantBytes) {
        return PhotoAuthorizationStatus::notDetermined;
    }
    // readPrefix gives empty text on a read error, which is not JSON and so counts as never asked.
    return PhotoAuthorization::recordedStatus(
        file->readPrefix(static_cast<std::size_t>(file->size())));
}

} // namespace

PhotoAuthorizationStatus PhotoAuthorization::recordedStatus(std::string_view grant) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(grant.data(), static_cast<qsizetype>(grant.size())));
    // Text that is not a JSON object yields an empty object, so the value is empty and falls
    // through to notDetermined.
    const QString access = document.object().value("access").toString();
    if (access == "authorized") {
        return PhotoAuthorizationStatus::authorized;
    }
    if (access == "limited") {
        return PhotoAuthorizationStatus::limited;
    }
    if (access == "denied") {
        return PhotoAuthorizationStatus::denied;
    }
    return PhotoAuthorizationStatus::notDetermined;
}

std::string PhotoAuthorization::grantFile() {
    return Environment::current()->applicationDataFolder + "/photo-access.json";
}

PhotoAuthorizationStatus PhotoAuthorization::status() {
    if (isUnreadableFolder(Environment::current()->picturesFolder)) {
        return PhotoAuthorizationStatus::restricted;
    }
    return recorded();
}

PhotoAuthorizationStatus PhotoAuthorization::requestAccess() {
    const PhotoAuthorizationStatus current = status();
    if (current != PhotoAuthorizationStatus::notDetermined) {
        return current;
    }
    const std::string folder = Environment::current()->applicationDataFolder;
    // A true result from either step keeps the earlier status (never asked); otherwise the status
    // is read back from the file just written.
    if (makeFolders(folder) ||
        writeFileAtomically(grantFile(), "{\n    \"access\": \"authorized\"\n}\n")) {
        return current;
    }
    return status();
}

} // namespace ferrow::platform
