/*
 * Fetches one http or https address through libcurl, reached via CurlLibrary, and returns the body
 * or nothing. fetch validates the address, creates an easy handle owned by a unique_ptr that
 * cleans it up on every return, sets its options, then performs it. A Transfer on fetch's stack is
 * handed to both callbacks: receive collects the body under the byte limit, and progress aborts on
 * a stop request. Any refused option or failed perform yields nothing.
 */
#include "host/updates/WebFetch.h"

#include <QString>
#include <QUrl>

#include "host/updates/CurlLibrary.h"

#include <memory>

namespace ferrow::web {
namespace {

struct Transfer {
    std::string body;
    std::size_t maximumBytes = 0;
    std::stop_token stop;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never exceeds maximumBytes: with the default 4 MiB
    // limit, a 1 KiB chunk arriving at 4 MiB minus 512 bytes ends the transfer.
    if (transfer.body.size() + bytes > transfer.maximumBytes) {
        return 0; // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// A nonzero return makes curl abort, so a stop request ends a transfer under way instead of
// waiting for the time-out.
int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(context)->stop.stop_requested() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { CurlLibrary::get()->easyCleanup(handle); }
};

} // namespace

// The host test rejects texts such as "http:/path", which parse but name no host.
bool isWebAddress(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

std::optional<std::string> fetch(const std::string& address, const FetchLimits& limits,
                                 std::stop_token stop) {
    if (!isWebAddress(address) || stop.stop_requested()) {
        return std::nullopt;
    }
    const CurlLibrary* curlLibrary = CurlLibrary::get();
    if (curlLibrary == nullptr) {
        return std::nullopt;
    }
    const auto setopt = curlLibrary->easySetopt;
    const std::unique_ptr<CURL, EasyDeleter> handle(curlLibrary->easyInit());
    if (!handle) {
        return std::nullopt;
    }
    Transfer transfer{{}, limits.maximumBytes, std::move(stop)};
    CURL* curl = handle.get();
    // 15 seconds becomes 15000 milliseconds.
    const auto milliseconds = static_cast<long>(limits.timeout * 1000);
    // The && chain stops at the first option curl refuses.
    bool configured = setopt(curl, CURLOPT_URL, address.c_str()) == CURLE_OK &&
                      setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                      setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // NOSIGNAL lets several threads fetch at once, and the progress callback only runs because
    // NOPROGRESS is 0.
    configured = configured && setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                 setopt(curl, CURLOPT_MAXREDIRS, 10L) == CURLE_OK &&
                 setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds) == CURLE_OK &&
                 setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                 setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                        static_cast<curl_off_t>(limits.maximumBytes)) == CURLE_OK &&
                 setopt(curl, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
                 setopt(curl, CURLOPT_WRITEFUNCTION, receive) == CURLE_OK &&
                 setopt(curl, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
                 setopt(curl, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK &&
                 setopt(curl, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK &&
                 setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    // A write refused by receive or an abort by progress also fails here, so a partial body is
    // never returned.
    if (!configured || curlLibrary->easyPerform(curl) != CURLE_OK) {
        return std::nullopt;
    }
    return std::move(transfer.body);
}

} // namespace ferrow::web
