/*
 * Checks that the game's interaction interfaces work together on components. Two test doubles
 * implement different sets of interfaces, and the tests find them through GetComponent by
 * interface instead of by class, then act on what they get. A drawer toggles and reports itself
 * through a callback; a lamp can be enabled and picked up but offers no interaction. The last test
 * pins the item names as literal text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/contracts/IEnableable.h"
#include "game/contracts/IInteractable.h"
#include "game/contracts/IInventoryItem.h"
#include "game/contracts/IOpenable.h"
#include "game/contracts/IPickupable.h"
#include "game/contracts/InventoryItemNames.h"

using namespace ProjectGrimhalde;

namespace {

/// A drawer-like test double: opens on interaction, then reports itself.
class TestDrawer final : public Engine::Component, public IInteractable, public IOpenable {
    ENGINE_OBJECT(TestDrawer, Engine::Component)
public:
    void Interact(const InteractionCallback& onInteraction) override {
        // The state changes before the callback runs, so whoever is called back sees the drawer as
        // it now stands. An empty callback skips only the report.
        IsOpened() ? Close() : Open();
        if (onInteraction) {
            onInteraction(*this);
        }
    }
    bool IsOpened() const override { return _opened; }
    Engine::Event<>& OnOpen() override { return _onOpen; }
    Engine::Event<>& OnClose() override { return _onClose; }
    void Open() override {
        // Set before publishing, so a subscriber that asks IsOpened during the event gets the new
        // state. Close keeps the same order.
        _opened = true;
        _onOpen.Publish();
    }
    void Close() override {
        _opened = false;
        _onClose.Publish();
    }

private:
    bool _opened = false;
    Engine::Event<> _onOpen;
    Engine::Event<> _onClose;
};

/// Enableable only, as the flashlight and the HUD elements are.
class TestLamp final : public Engine::Component, public IEnableable, public IPickupable {
    ENGINE_OBJECT(TestLamp, Engine::Component)
public:
    bool IsEnabled() const override { return _on; }
    Engine::Event<>& EnabledEvent() override { return _enabled; }
    Engine::Event<>& DisabledEvent() override { return _disabled; }
    void Enable() override { _on = true; }
    void Disable() override { _on = false; }
    void Pickup(const std::function<void(Engine::Component&)>&) override {}

private:
    bool _on = false;
    Engine::Event<> _enabled;
    Engine::Event<> _disabled;
};

TEST(InteractionContracts, AnInteractWithoutCallbackStillActs) {
    Engine::World world;
    world.CreateScene("Test");
    auto& drawer = world.CreateObject("Drawer").AddComponent<TestDrawer>();
    int opened = 0;
    drawer.OnOpen().SubscribeCallable(&opened, [&] { ++opened; });
    drawer.Interact(nullptr);
    EXPECT_TRUE(drawer.IsOpened());
    EXPECT_EQ(opened, 1);

    std::vector<std::string> handlers;
    // The second interaction closes the drawer again. The component handed to the callback reports
    // the name of the object it sits on, hence "Drawer".
    drawer.Interact([&](Engine::Component& handler) { handlers.push_back(handler.Name()); });
    EXPECT_FALSE(drawer.IsOpened());
    EXPECT_EQ(handlers, std::vector<std::string>{"Drawer"});
}

TEST(InteractionContracts, TheButtonFindsInteractablesButNeverEnableablesAlone) {
    Engine::World world;
    world.CreateScene("Test");
    Engine::GameObject& drawer = world.CreateObject("Drawer");
    drawer.AddComponent<TestDrawer>();
    Engine::GameObject& flashlight = world.CreateObject("Flashlight");
    flashlight.AddComponent<TestLamp>();

    EXPECT_NE(drawer.GetComponent<IInteractable>(), nullptr);
    EXPECT_NE(drawer.GetComponent<IOpenable>(), nullptr);
    // The lamp is found by the interfaces it implements, while the search for something to
    // interact with comes back null.
    EXPECT_EQ(flashlight.GetComponent<IInteractable>(), nullptr);
    EXPECT_NE(flashlight.GetComponent<IEnableable>(), nullptr);
    EXPECT_NE(flashlight.GetComponent<IPickupable>(), nullptr);

    Engine::Handle<IInteractable> handle(drawer.GetComponent<IInteractable>());
    EXPECT_TRUE(handle);
    world.Destroy(drawer);
    // The handle is read only after a step, when the destruction has been carried out; it then
    // compares equal to null instead of dangling.
    world.Step(0.016f);
    EXPECT_TRUE(handle == nullptr);
}

TEST(InteractionContracts, TheItemNamesAreTheOnesTheScenesUse) {
    EXPECT_EQ(InventoryItemNames::PuzzlePiece, "PuzzlePiece");
    EXPECT_EQ(InventoryItemNames::TrapdoorKey, "TrapdoorKey");
    // Two of these texts contain an underscore that their constants lack, so the text cannot be
    // worked out from the constant's name.
    EXPECT_EQ(InventoryItemNames::GrimhaldeRoomKey, "GrimhaldeRoom_Key");
    EXPECT_EQ(InventoryItemNames::GrimhaldeRoomDoor, "GrimhaldeRoom_Door");
}

}  // namespace
