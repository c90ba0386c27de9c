#include "app/TestAdvertisementScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"

namespace Grimhalde {
namespace {

// The LayoutFrame is added here because callers fetch it with GetComponent and use it without a
// null check.
Engine::GameObject& AddWidget(Engine::World& world, Engine::GameObject& parent,
                              const std::string& name) {
    Engine::GameObject& object = world.CreateObject(name, &parent.GetTransform());
    object.AddComponent<Engine::LayoutFrame>();
    return object;
}

Engine::TextLabel& AddLabel(Engine::World& world, Engine::GameObject& parent,
                            const std::string& name, const std::string& text, float size,
                            const Engine::Color& color) {
    Engine::GameObject& object = AddWidget(world, parent, name);
    object.GetComponent<Engine::LayoutFrame>()->Stretch();
    auto& label = object.AddComponent<Engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

// A button is its own object with a filled frame and a label child; the service call is bound
// by the caller.
Engine::Button& AddButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                          const std::string& text, const glm::vec2& position) {
    Engine::GameObject& object = AddWidget(world, parent, name);
    // Both buttons use the same anchor values and differ only in position: Skip at x -230 and
    // Close at x 230 are 460 apart, so with a width of 340 a gap of 120 stays between them.
    object.GetComponent<Engine::LayoutFrame>()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, position,
                                                      {340.0f, 110.0f});
    object.AddComponent<Engine::ImageWidget>().SetColor({0.86f, 0.86f, 0.9f, 1.0f});
    auto& button = object.AddComponent<Engine::Button>();
    AddLabel(world, object, name + "Label", text, 52.0f, {0.08f, 0.08f, 0.1f, 1.0f});
    return button;
}

}  // namespace

TestAdvertisementScreen::TestAdvertisementScreen(Engine::World& world) : _world(world) {}

// Refresh dereferences Showing(), so it may run only after this check has found an ad.
void TestAdvertisementScreen::OnInput() {
    const Engine::LocalAdvertisingService* service = Engine::Advertising::Local();
    const bool showing = service != nullptr && service->Showing().has_value();
    if (!showing) {
        Remove();
        return;
    }
    if (_root == nullptr) {
        Build();
    }
    Refresh(*service);
}

void TestAdvertisementScreen::Build() {
    Engine::GameObject& root = _world.CreateObject(kCanvasName);
    _world.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortOrder(kSortOrder);
    root.AddComponent<Engine::LayoutFrame>();

    // The panel is a button over the whole screen: a press on the ad, and the widget that
    // catches every finger landing anywhere the real buttons are not.
    Engine::GameObject& panel = AddWidget(_world, root, kPanelName);
    panel.GetComponent<Engine::LayoutFrame>()->Stretch();
    panel.AddComponent<Engine::ImageWidget>().SetColor({0.05f, 0.05f, 0.07f, 1.0f});
    panel.AddComponent<Engine::Button>().OnClick().AddCallable(this, [] {
        if (Engine::LocalAdvertisingService* local = Engine::Advertising::Local()) {
            local->PressAd();
        }
    });

    Engine::GameObject& text = AddWidget(_world, root, "AdText");
    text.GetComponent<Engine::LayoutFrame>()->Stretch({0.0f, 420.0f}, {0.0f, 160.0f});
    Engine::TextLabel& title = AddLabel(_world, text, "AdTitle", "Test advertisement", 110.0f,
                                        {0.95f, 0.95f, 0.95f, 1.0f});
    title.SetAlignment(Engine::TextHorizontalAlign::Centre, Engine::TextVerticalAlign::Top);
    Engine::TextLabel& note =
        AddLabel(_world, text, "AdNote", "The local test service shows this in place of an ad.",
                 44.0f, {0.65f, 0.65f, 0.7f, 1.0f});
    note.SetAlignment(Engine::TextHorizontalAlign::Centre, Engine::TextVerticalAlign::Middle);
    Engine::TextLabel& countdown =
        AddLabel(_world, text, "AdCountdown", "", 60.0f, {0.95f, 0.8f, 0.35f, 1.0f});
    countdown.SetAlignment(Engine::TextHorizontalAlign::Centre, Engine::TextVerticalAlign::Bottom);
    _countdown = &countdown;

    // Back (Esc, a pad's B) leaves the ad the way its buttons do, as a real network's ad does:
    // while it runs as a skip, which earns no reward, once it has ended as the close, which
    // does. Only one of the two can be pressed at a time; an ad that may not be skipped holds
    // Back until its end.
    Engine::Button& skip = AddButton(_world, root, kSkipButtonName, "Skip", {-230.0f, 120.0f});
    skip.SetBacksOut(true);
    skip.OnClick().AddCallable(this, [] {
        if (Engine::LocalAdvertisingService* local = Engine::Advertising::Local()) {
            local->PressSkip();
        }
    });
    _skip = &skip;
    Engine::Button& close = AddButton(_world, root, kCloseButtonName, "Close", {230.0f, 120.0f});
    close.SetBacksOut(true);
    close.OnClick().AddCallable(this, [] {
        if (Engine::LocalAdvertisingService* local = Engine::Advertising::Local()) {
            local->PressClose();
        }
    });
    _close = &close.GetGameObject();
    _root = &root;
}

// Without a canvas this only clears handles, so OnInput can call it whenever no ad is showing.
void TestAdvertisementScreen::Remove() {
    if (Engine::GameObject* root = _root.Get()) {
        // Destruction waits for the frame's end; hidden now, it is neither drawn nor touched.
        root->SetActive(false);
        _world.Destroy(*root);
    }
    // Cleared now and not at the frame's end, so IsShown turns false at once and the next ad gets
    // a new canvas.
    _root = nullptr;
    _countdown = nullptr;
    _skip = nullptr;
    _close = nullptr;
}

void TestAdvertisementScreen::Refresh(const Engine::LocalAdvertisingService& service) {
    const Engine::LocalAdvertisingService::ShowingAd& ad = *service.Showing();
    if (Engine::TextLabel* countdown = _countdown.Get()) {
        // Rounding up means 4.2 seconds left reads "Ends in 5 s", and the last fraction of a
        // second still reads 1, not 0.
        countdown->SetText(
            ad.CanClose ? std::string("The advertisement has ended")
                        : fmt::format("Ends in {} s", static_cast<int>(std::ceil(ad.SecondsLeft))));
    }
    if (Engine::Button* skip = _skip.Get()) {
        // Once the ad can be closed, Skip goes dead even if CanSkip is still set, leaving Close as
        // the one way out.
        skip->SetInteractable(ad.CanSkip && !ad.CanClose);
    }
    if (Engine::GameObject* close = _close.Get()) {
        // Compares first, so SetActive is called only when the state changes. Build leaves Close
        // as created, and the first Refresh corrects it.
        if (close->ActiveSelf() != ad.CanClose) {
            close->SetActive(ad.CanClose);
        }
    }
}

// Gives an empty string when no canvas is up.
std::string TestAdvertisementScreen::CountdownText() const {
    const Engine::TextLabel* countdown = _countdown.Get();
    return countdown != nullptr ? countdown->Text() : std::string();
}

}  // namespace Grimhalde
