#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ferrow::testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for the update check's tests. It answers each request
// from a table of canned responses and closes the connection; a response marked `hang` is never
// sent, so the client waits until its own time-out. A response marked `gated` is held until
// `gate` gated requests wait at the same time, then all of them are answered: the clients got
// that far only if they were in flight together.
class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool hang = false;
        bool gated = false;
    };
    static Response ok(std::string body) { return answer(200, std::move(body)); }
    static Response answer(int status, std::string body) {
        Response response;
        response.status = status;
        response.body = std::move(body);
        return response;
    }
    static Response redirect(int status, std::string location) {
        Response response = answer(status, {});
        response.headers.emplace_back("Location", std::move(location));
        return response;
    }
    static Response hanging() {
        Response response;
        response.hang = true;
        return response;
    }
    static Response gated(Response response) {
        response.gated = true;
        return response;
    }

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers requests for `target`: a path with its query ("/lookup?bundleId=x"), or a path alone,
    // which matches whatever query follows. Anything else gets 404.
    void route(const std::string& target, Response response);
    // How many gated requests must wait together before they are answered (0: never).
    void setGate(std::size_t count);
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;
    // The request targets received so far, in order.
    std::vector<std::string> requests() const;

private:
    void serve();
    void answer(int client, const std::string& request, std::vector<int>& parked);
    static void send(int client, const Response& response);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
    std::size_t gate_ = 0;
    std::vector<std::pair<int, Response>> gatedClients_; // only touched by the serving thread
    std::thread thread_;
};

} // namespace ferrow::testsupport
