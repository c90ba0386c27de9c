#pragma once

#include <memory>
#include <string>

namespace Engine {

class AudioClip;

/// The outcome of loading a clip: either a clip, or a message naming the file and the cause.
struct AudioClipResult {
    std::shared_ptr<const AudioClip> Clip;
    std::string Error;

    bool Ok() const { return Clip != nullptr; }
};

}  // namespace Engine
