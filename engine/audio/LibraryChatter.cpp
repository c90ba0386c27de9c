/*
 * Points file descriptor 2 at a temporary file on construction; destruction puts the saved
 * descriptor back, then reads the file and logs it line by line. Restoring first keeps the log's
 * own output out of the capture.
 */
#include "engine/audio/LibraryChatter.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <spdlog/spdlog.h>

namespace Engine {

LibraryChatter::LibraryChatter() {
    // A nameless file in the system's temporary folder, gone when closed.
    _capture = std::tmpfile();
    if (_capture == nullptr) {
        return;  // the output stays where it was
    }
    _captureFile = ::fileno(_capture);
    // Text still buffered in stderr belongs to the old target, so it is written out before the
    // switch.
    std::fflush(stderr);
    _savedError = ::dup(STDERR_FILENO);
    if (_savedError < 0 || ::dup2(_captureFile, STDERR_FILENO) < 0) {
        if (_savedError >= 0) {
            ::close(_savedError);
            _savedError = -1;
        }
        std::fclose(_capture);
        _capture = nullptr;
        _captureFile = -1;
    }
}

LibraryChatter::~LibraryChatter() {
    if (_captureFile < 0) {
        return;
    }
    std::fflush(stderr);
    ::dup2(_savedError, STDERR_FILENO);
    ::close(_savedError);
    std::string text;
    char buffer[4096];
    ::lseek(_captureFile, 0, SEEK_SET);
    ssize_t n = 0;
    // Stops collecting once 64 KiB are held, so a flood of messages cannot grow the text without
    // bound.
    while ((n = ::read(_captureFile, buffer, sizeof buffer)) > 0 && text.size() < 64 * 1024) {
        text.append(buffer, static_cast<size_t>(n));
    }
    std::fclose(_capture);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty()) {
            spdlog::debug("sound library: {}", line);
        }
    }
}

}  // namespace Engine
