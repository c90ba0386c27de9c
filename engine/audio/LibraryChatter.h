#pragma once

#include <cstdio>

namespace Engine {

/// While it lives, what libraries write to the process's error output goes to the game's log
/// files (as debug lines) instead of the player's terminal: the sound library and the system's
/// sound layers report every device they probe and cannot open, which on a machine without one is
/// no fault. Lines logged by the game meanwhile are kept too. Main thread only; not nestable.
class LibraryChatter {
public:
    LibraryChatter();
    ~LibraryChatter();
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

private:
    std::FILE* _capture = nullptr;
    int _savedError = -1;
    int _captureFile = -1;
};

}  // namespace Engine
