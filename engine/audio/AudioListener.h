#pragma once

#include "engine/core/Component.h"

namespace Engine {

class AudioSystem;

/// The ears: put one on the main camera's object. While it is active and enabled, the world's
/// AudioSystem places the listener at this transform's position, facing its forward with its up,
/// every frame after the late updates. With several enabled, the one enabled last is heard.
class AudioListener : public Component {
    ENGINE_OBJECT(AudioListener, Component)
public:
    AudioListener();
    ~AudioListener() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* _system = nullptr;
};

}  // namespace Engine
