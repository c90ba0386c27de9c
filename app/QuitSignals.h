#pragma once

namespace Grimhalde {

/// Termination signals as a request to quit. SIGTERM, SIGINT and SIGHUP (a session that ends,
/// a system that shuts down, Ctrl+C) only set a flag that the frame loop reads, so the game
/// quits the normal way, quit save included, windowed or headless. SIGXFSZ is ignored: a
/// file-size limit makes a write fail with an error the save reports, instead of ending the
/// process in the middle of it; SIGPIPE too, so that writing to a closed standard output fails
/// as a write.
class QuitSignals {
public:
    /// Installs the handlers (before the window exists, so the window library keeps them).
    static void Install();
    /// The signal that asked to quit, or 0.
    static int Received();
};

}  // namespace Grimhalde
