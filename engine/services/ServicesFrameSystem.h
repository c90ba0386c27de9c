#pragma once

#include "engine/core/IFrameSystem.h"

namespace Engine {

/// Joins the services to the frame: before the updates it delivers what worker threads and the
/// advertising service have handed to the main thread, and advances the local test
/// advertisement's countdown in unscaled time (it goes on while the game's time is frozen).
class ServicesFrameSystem final : public IFrameSystem {
public:
    void OnInput() override;
};

}  // namespace Engine
