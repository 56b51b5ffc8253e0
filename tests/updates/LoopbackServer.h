#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the update tests: serves fixed bodies by path, and can
// announce a longer body than it sends (a download cut short).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vorn::test {

class LoopbackServer {
public:
    struct Resource {
        std::string body;
        std::string contentType = "application/octet-stream";
        std::size_t announcedExtra = 0; // Content-Length says this much more than is sent
        bool stalls = false;            // keeps the connection open after the body, until the server stops
        std::size_t slice = 0;          // when set, the reply goes out in slices of this many bytes…
        int pauseMilliseconds = 0;      // …with this pause after each, so a download is seen under way
    };

    LoopbackServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer()
    {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void put(const std::string& path, Resource resource)
    {
        std::lock_guard lock(mutex_);
        resources_[path] = std::move(resource);
    }
    // How many requests for `path` came so far, answered or not.
    std::size_t requests(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        const auto found = requests_.find(path);
        return found == requests_.end() ? 0 : found->second;
    }

private:
    void serve()
    {
        while (!stopping_) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const auto start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            std::string reply;
            bool stall = false;
            std::size_t slice = 0;
            int pause = 0;
            {
                std::lock_guard lock(mutex_);
                ++requests_[path];
                const auto found = resources_.find(path);
                stall = found != resources_.end() && found->second.stalls;
                if (found != resources_.end()) slice = found->second.slice, pause = found->second.pauseMilliseconds;
                if (found == resources_.end()) {
                    reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
                } else {
                    const Resource& r = found->second;
                    reply = "HTTP/1.0 200 OK\r\nContent-Type: " + r.contentType
                        + "\r\nContent-Length: " + std::to_string(r.body.size() + r.announcedExtra) + "\r\n\r\n" + r.body;
                }
            }
            for (std::size_t sent = 0; sent < reply.size() && !stopping_;) {
                const std::size_t part = slice > 0 ? std::min(slice, reply.size() - sent) : reply.size() - sent;
                const ssize_t n = ::send(client, reply.data() + sent, part, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
                if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            }
            while (stall && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, Resource> resources_;
    std::map<std::string, std::size_t> requests_;
    std::thread thread_;
};

} // namespace vorn::test
