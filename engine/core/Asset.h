#pragma once

#include <string>

#include "engine/core/EngineObject.h"
#include "engine/core/TypeBuilder.h"

namespace Engine {

/// Something loaded once and shared by reference: a configuration asset, an event channel, a
/// clip, a texture. Loading the same path again yields the same object, across scene loads.
class Asset : public EngineObject {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    /// Path relative to the assets folder, as scenes name it; empty for assets made in code.
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

    /// Runs once the authored field values have been read.
    virtual void OnLoaded() {}

private:
    std::string _assetPath;
};

}  // namespace Engine
