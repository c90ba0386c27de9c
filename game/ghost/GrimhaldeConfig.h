#pragma once

#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilder.h"

namespace ProjectGrimhalde {

/// The ghost's timings in whole seconds, authored as a configuration asset
/// (assets/config/GrimhaldeConfig.json). A new asset holds 0 in each.
class GrimhaldeConfig final : public Engine::Asset {
    ENGINE_OBJECT(GrimhaldeConfig, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<GrimhaldeConfig>& type);

    /// Shortest wait before an appearance attempt, inclusive (authored within 1 to 10).
    int32_t MinSpawnTime() const { return _minAppearanceTime; }
    /// Upper end of that wait, exclusive (authored within 5 to 15).
    int32_t MaxSpawnTime() const { return _maxAppearanceTime; }
    /// How long an appearance lasts (authored within 2 to 5).
    int32_t TimeToDisappear() const { return _timeToDisappear; }

    /// For tests and tools that build a configuration in code.
    void SetValues(int32_t minAppearanceTime, int32_t maxAppearanceTime, int32_t timeToDisappear) {
        _minAppearanceTime = minAppearanceTime;
        _maxAppearanceTime = maxAppearanceTime;
        _timeToDisappear = timeToDisappear;
    }

private:
    int32_t _minAppearanceTime = 0;
    int32_t _maxAppearanceTime = 0;
    int32_t _timeToDisappear = 0;
};

}  // namespace ProjectGrimhalde
