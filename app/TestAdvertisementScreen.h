#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/IFrameSystem.h"

namespace Engine {
class Button;
class GameObject;
class LocalAdvertisingService;
class TextLabel;
class World;
}  // namespace Engine

namespace Grimhalde {

/// Puts the local advertising service's test advertisement on screen. While the service shows
/// an ad, a canvas above every other one covers the screen: a dark panel (pressing it is a
/// press on the ad), a title, the countdown, a Skip button (interactable when the ad may be
/// skipped) and a Close button (shown once the countdown has ended); Back presses whichever of
/// the two can be pressed (skipping gives no reward). They are ordinary widgets
/// on named objects, so fingers, the mouse and scripts' `click` reach them alike, and the panel
/// takes every finger that lands while the ad is up, so the game's own interface underneath
/// gets none. The canvas is made when an ad starts and destroyed when it ends, so it is in no
/// state dump taken without an ad on screen.
///
/// Add it to the world after the ServicesFrameSystem, so it sees the countdown of this frame.
class TestAdvertisementScreen final : public Engine::IFrameSystem {
public:
    static constexpr const char* kCanvasName = "TestAdvertisement";
    static constexpr const char* kPanelName = "AdPanel";
    static constexpr const char* kSkipButtonName = "AdSkipButton";
    static constexpr const char* kCloseButtonName = "AdCloseButton";
    /// Above any canvas the game authors.
    static constexpr int kSortOrder = 32000;

    explicit TestAdvertisementScreen(Engine::World& world);

    void OnInput() override;

    /// True while the advertisement's canvas is up.
    bool IsShown() const { return _root != nullptr; }
    /// The countdown line as shown now (for tests).
    std::string CountdownText() const;

private:
    void Build();
    void Remove();
    void Refresh(const Engine::LocalAdvertisingService& service);

    Engine::World& _world;
    Engine::Handle<Engine::GameObject> _root;
    Engine::Handle<Engine::TextLabel> _countdown;
    Engine::Handle<Engine::Button> _skip;
    Engine::Handle<Engine::GameObject> _close;
};

}  // namespace Grimhalde
