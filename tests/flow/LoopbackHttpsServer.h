/*
 * Runs `openssl s_server` as a child process for the life of one object. The constructor makes a
 * key and a certificate in the given folder, picks a port and forks; the destructor ends the
 * child. A test checks Started(), waits in AwaitListening(), and then connects to Url() with the
 * certificate from CertificateFile() or CertificatePem().
 */
#pragma once
// An https server on 127.0.0.1 for the connectivity check, with a certificate no system bundle
// knows: `openssl s_server` on a self-signed certificate made for the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/TemporaryFolder.h"

namespace GrimhaldeTest {

/// It answers every GET with a page and 200. The certificate is `CertificateFile()`.
class LoopbackHttpsServer {
public:
    explicit LoopbackHttpsServer(const GrimhaldeTest::TemporaryFolder& folder)
        : _certificate(folder.File("server.pem")), _key(folder.File("server.key")) {
        const std::string made =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            _key + "' -out '" + _certificate + "' > /dev/null 2>&1";
        // On failure _server stays -1, so Started() is false and the destructor has no child to
        // end.
        if (std::system(made.c_str()) != 0) {
            return;
        }
        // A port that was just free; the server takes it next.
        const std::string closed = GrimhaldeTest::LoopbackHttpServer::ClosedPortUrl();
        // The port is what follows the last colon: a URL ending in `:45678/` gives 45678, as stoi
        // stops at the slash.
        _port = std::stoi(closed.substr(closed.rfind(':') + 1));
        const std::string accept = "127.0.0.1:" + std::to_string(_port);
        _server = ::fork();
        if (_server == 0) {
            // Only the child gets here. If exec fails, _exit ends it without running the exit
            // handlers inherited from the test process.
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
                     "-cert", _certificate.c_str(), "-key", _key.c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~LoopbackHttpsServer() {
        // Waiting after the signal reaps the child, so no zombie is left once the destructor
        // returns.
        if (_server > 0) {
            ::kill(_server, SIGTERM);
            ::waitpid(_server, nullptr, 0);
        }
    }
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    // Tells that the fork worked, not that the server listens yet.
    bool Started() const { return _server > 0; }
    /// True once the server takes connections (within a few seconds).
    bool AwaitListening() const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            // Each try takes a fresh socket, since one whose connect failed cannot portably be
            // used again.
            const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(_port));
            const bool connected =
                ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(probe);
            if (connected) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(_port) + "/"; }
    const std::string& CertificateFile() const { return _certificate; }
    std::string CertificatePem() const {
        std::ifstream in(_certificate);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string _certificate;
    std::string _key;
    int _port = 0;
    pid_t _server = -1;
};

}  // namespace GrimhaldeTest
