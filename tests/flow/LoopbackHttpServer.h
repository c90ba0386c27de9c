/*
 * Gives tests a real HTTP endpoint on the loopback interface, so web requests can be tried without
 * any outside network. The constructor binds, reads back its port and listens before the worker
 * thread starts, so Url() works as soon as the object exists. The worker takes one client at a
 * time, reads up to the blank line after the headers, counts the request, sends a fixed page and
 * hangs up. The destructor wakes the worker by shutting the listening socket down, then joins it.
 * The stop flag and the counter are atomic because both threads use them.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace GrimhaldeTest {

/// A tiny HTTP server on 127.0.0.1 for connectivity checks: it answers every GET with 200, or,
/// when told to stay silent, accepts connections and never answers.
class LoopbackHttpServer {
public:
    enum class Mode { Answer, NeverAnswer };

    explicit LoopbackHttpServer(Mode mode = Mode::Answer) : _mode(mode) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel test runs do not collide;
        // getsockname then tells which one it was.
        address.sin_port = 0;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::listen(_socket, 16);
        // Without a worker the system still completes connections into the listen backlog, so a
        // client connects, sends and then waits in vain.
        if (_mode == Mode::Answer) {
            _thread = std::thread([this] { Serve(); });
        }
    }
    ~LoopbackHttpServer() {
        // Set before the shutdown, so a worker busy with a client leaves its loop afterwards. The
        // shutdown wakes one blocked in accept, which the join relies on.
        _stopping = true;
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        if (_thread.joinable()) {
            _thread.join();
        }
    }
    // The worker holds this object's address and the socket has one owner, so a copy would close
    // it twice.
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int Requests() const { return _requests; }

    /// An address on which nothing listens: a port that was just free and is closed again.
    static std::string ClosedPortUrl() {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        const int port = ntohs(address.sin_port);
        ::close(probe);
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }

private:
    void Serve() {
        while (!_stopping) {
            const int client = ::accept(_socket, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            char buffer[2048];
            std::string request;
            // The headers may arrive in pieces, so reading goes on until the blank line or until
            // the client closes or fails.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<size_t>(n));
            }
            // Counted before the reply goes out, so a test that has its answer already sees the
            // request in Requests().
            ++_requests;
            // Content-Length must match the body: "<html>" is 6 bytes and "</html>" 7, together
            // 13. MSG_NOSIGNAL keeps a client that has already hung up from killing the process
            // with SIGPIPE.
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n"
                "Connection: close\r\n\r\n<html></html>";
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    Mode _mode;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

}  // namespace GrimhaldeTest
