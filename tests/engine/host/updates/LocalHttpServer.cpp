/*
 * Runs a loopback HTTP server on a background thread that polls a wake pipe, the listening socket
 * and each connection still being read. Once a connection's bytes hold the blank line that ends
 * the headers, answer looks up the target under the mutex and records it. It then parks the
 * socket, holds it until enough gated requests wait, or sends the response and closes the socket.
 * Tests set routes and the gate from their own thread through mutex_, while gatedClients_ and the
 * read buffers stay on the serving thread. The destructor wakes the loop through the pipe, joins
 * the thread, then closes the descriptors.
 */
#include "LocalHttpServer.h"

#include <map>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ferrow::testsupport {
namespace {

void sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a write to a closed connection from raising SIGPIPE in the test
        // process. The loop repeats because send may accept only part of the buffer.
        const ssize_t count =
            ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return; // the client went away
        }
        sent += static_cast<std::size_t>(count);
    }
}

// Only the statuses the tests route get a real reason phrase; any other status, such as 503, goes
// out as "Status".
std::string reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zero-initialising leaves sin_port at 0, so bind takes any free port, and getsockname below
    // reads the chosen one back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Each step runs only if the previous one succeeded, and any failure throws before the thread
    // exists.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot start the local HTTP server");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, after port_ and both pipe ends are set, because serve uses them from
    // its first poll.
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    (void)::write(wake_[1], "x", 1);
    // The joined thread must be finished before the descriptors it polls are closed.
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LocalHttpServer::route(const std::string& target, Response response) {
    const std::lock_guard lock(mutex_);
    // A later call for the same target replaces the earlier response.
    routes_[target] = std::move(response);
}

void LocalHttpServer::setGate(std::size_t count) {
    const std::lock_guard lock(mutex_);
    gate_ = count;
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so callers can inspect it while the serving thread
    // keeps appending.
    return requests_;
}

void LocalHttpServer::answer(int client, const std::string& request, std::vector<int>& parked) {
    // "GET <target> HTTP/1.1"
    const auto first = request.find(' ');
    // The target is the text between the first two spaces; "GET /a?b HTTP/1.1" gives "/a?b".
    const auto second = request.find(' ', first + 1);
    const std::string target = request.substr(first + 1, second - first - 1);
    Response response{404, "not found", {}, false, false};
    std::size_t gate = 0;
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(target);
        auto found = routes_.find(target);
        if (found == routes_.end()) {
            // An exact match on path and query wins. Otherwise the path before any '?' is tried,
            // so a route for "/lookup" answers "/lookup?bundleId=x".
            found = routes_.find(target.substr(0, target.find('?')));
        }
        if (found != routes_.end()) {
            response = found->second;
        }
        // Copied under the lock so the gated handling below runs without holding it.
        gate = gate_;
    }
    if (response.hang) {
        // Parked sockets are never written to and stay open until serve returns, so the client
        // only gives up at its own time-out.
        parked.push_back(client);
        return;
    }
    if (response.gated) {
        gatedClients_.emplace_back(client, std::move(response));
        // With gate 0, gated clients wait until shutdown. With gate 3, the first two return here,
        // and the third sends all three in arrival order and empties the list.
        if (gate == 0 || gatedClients_.size() < gate) {
            return;
        }
        for (const auto& [waiting, held] : gatedClients_) {
            send(waiting, held);
        }
        gatedClients_.clear();
        return;
    }
    send(client, response);
}

void LocalHttpServer::send(int client, const Response& response) {
    std::string head =
        "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
        "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    sendAll(client, head + "\r\n" + response.body);
    ::close(client);
}

void LocalHttpServer::serve() {
    std::map<int, std::string> clients; // socket -> request bytes read so far
    std::vector<int> parked;
    for (;;) {
        // The wake pipe is always index 0 and the listener index 1, so client sockets start at
        // index 2 in the loop below.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& [socket, bytes] : clients) {
            watched.push_back({socket, POLLIN, 0});
        }
        // A failed poll is simply retried with a freshly built set.
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        // Any event on the wake pipe, even an error, ends serving before more connections are
        // accepted or read.
        if (watched[0].revents != 0) {
            break;
        }
        if (watched[1].revents & POLLIN) {
            if (const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                client >= 0) {
                clients.emplace(client, std::string());
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            const int socket = watched[i].fd;
            char buffer[4096];
            const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
            // Zero or a negative count means the peer closed or the read failed; whatever the
            // socket had sent is dropped with it.
            if (count <= 0) {
                ::close(socket);
                clients.erase(socket);
                continue;
            }
            std::string& bytes = clients[socket];
            bytes.append(buffer, static_cast<std::size_t>(count));
            // Only the header terminator is awaited; a request body, if any, is never read.
            if (bytes.find("\r\n\r\n") != std::string::npos) {
                const std::string request = std::move(bytes);
                // Erasing stops the socket being polled for reading. From here answer owns it: it
                // is sent and closed, parked, or held at the gate.
                clients.erase(socket);
                answer(socket, request, parked);
            }
        }
    }
    // On shutdown, every socket still open is closed, which ends those clients' waits: half-read,
    // parked or held at the gate.
    for (const auto& [socket, bytes] : clients) {
        ::close(socket);
    }
    for (const int socket : parked) {
        ::close(socket);
    }
    for (const auto& [socket, response] : gatedClients_) {
        ::close(socket);
    }
}

} // namespace ferrow::testsupport
