#include "app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

#include "engine/platform/Window.h"

namespace Grimhalde {
namespace {

volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    received = signal;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart: a save in progress is never cut short by the request.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    // A reader of `dump -` that went away makes the write fail instead of ending the game.
    sigaction(SIGPIPE, &ignore, nullptr);
    Engine::Window::KeepProcessSignalHandlers();
}

int QuitSignals::Received() {
    return received;
}

}  // namespace Grimhalde
