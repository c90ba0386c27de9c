#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/IFrameSystem.h"
#include "engine/core/Subscription.h"

namespace Engine {

class AssetDatabase;
class World;

/// Loads the assets the scenes will ask for ahead of them, over frames with time to spare, so
/// that a scene's opening frame finds its pictures, sounds, meshes and configuration assets
/// already in the database (which keeps every asset for its whole life). The scene files are
/// read in the order given, each followed by the prefabs it places, and what each names is
/// loaded before the next is read; every string naming a file that a loader serves becomes one
/// load. A frame that opened a scene and the few after it are left alone; later ones work
/// until `budget` has passed (one step at least). An asset that fails here, or loads with
/// problems, is forgotten again (its problems logged), so that the scene that needs it
/// reports it as it always did.
class AssetPrefetch final : public IFrameSystem {
public:
    static constexpr int kSettlingFrames = 10;

    AssetPrefetch(World& world, AssetDatabase& assets, std::vector<std::string> sceneFiles,
                  std::chrono::microseconds budget = std::chrono::microseconds(2000));

    /// Other work made ahead that wants the same quiet frames: one `step` in each, before the
    /// assets, until it returns false.
    void SetQuietWork(std::function<bool()> step) { _quietWork = std::move(step); }
    ~AssetPrefetch() override;
    AssetPrefetch(const AssetPrefetch&) = delete;
    AssetPrefetch& operator=(const AssetPrefetch&) = delete;

    void OnFrameEnd() override;

    /// While held (the app is off the screen, where a picture cannot go up to the GPU), no frame
    /// does anything ahead; the work goes on from where it stood once let go.
    void SetHeld(bool held) { _held = held; }

    /// Gives up what is still to be made ahead (a system short of memory); scenes load what
    /// they need when they open, as without a prefetch.
    void Stop();

    /// Loads or reads one more thing; false once everything is done.
    bool Advance();
    bool Done() const { return _documents.empty() && _paths.empty(); }

private:
    void ReadDocument(const std::string& path);

    World& _world;
    AssetDatabase& _assets;
    std::chrono::microseconds _budget;
    std::deque<std::string> _documents;  ///< scene and prefab files still to read
    std::deque<std::string> _paths;      ///< assets still to load, in the order found
    std::set<std::string> _seen;
    std::function<bool()> _quietWork;
    int _quietFrames = 0;
    bool _held = false;
    Subscription _sceneLoaded;  // last, so it goes first
};

}  // namespace Engine
