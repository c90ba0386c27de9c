#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace Engine {

class AudioClip;

/// A sound as scenes and configuration assets name it: a shared asset wrapping one decoded
/// clip. Loaded once per path (see LoadAudioClipAsset) and shared by every source that plays it.
/// An asset without a clip (made by the registry before loading, or after a failed load) is
/// valid and plays nothing.
class AudioClipAsset : public Asset {
    ENGINE_OBJECT(AudioClipAsset, Asset)
public:
    AudioClipAsset() = default;
    /// Wraps a clip decoded or generated elsewhere; `assetPath` may stay empty for clips made
    /// in code.
    static std::shared_ptr<AudioClipAsset> FromClip(std::shared_ptr<const AudioClip> clip,
                                                    std::string assetPath = {});

    /// The decoded clip, or null.
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }

    /// The clip's name (its file name without directory and extension), or "" without a clip.
    const std::string& Name() const;
    /// Seconds at pitch 1; 0 without a clip.
    double Length() const;

private:
    std::shared_ptr<const AudioClip> _clip;
};

}  // namespace Engine
