#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace Engine {

class IRenderer;

/// Sprites that images name in scene files. Holds the built-in shapes, made once per renderer:
/// "Disc" (a filled circle) and "Ring" (a circle's outline), white with smooth edges, and
/// "Glow" (white fading smoothly from the centre to nothing at the rim), to be tinted by the
/// image's color.
class UiSpriteLibrary {
public:
    /// Makes the built-in shapes with `renderer` if they are not there yet.
    void CreateBuiltIns(IRenderer& renderer);
    void Add(std::string name, std::shared_ptr<const Sprite> sprite);
    /// The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    void Clear() { _sprites.clear(); }

private:
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> _sprites;
};

}  // namespace Engine
