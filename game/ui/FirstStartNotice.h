#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The first start's notice, over the main menu until it is answered: the game has sudden loud
/// sounds, screams and flickering pictures; reduce effects and captions can be switched on here
/// (the settings screen has both as well). Continue (or Esc, Back, a pad's B) closes it and
/// remembers it in the options (`NoticeSeen`), so it shows once; unanswered, it shows at the
/// first menu of each run only.
///
/// Its objects are named for scripts: NoticePanel, NoticeReduceEffectsSwitch,
/// NoticeCaptionsSwitch, NoticeContinueButton. Scripts and tests that start from a fresh data
/// folder pass it as they stand: `click` presses the menu's buttons by name under it; a script
/// that wants it gone says `option NoticeSeen on` first, or clicks NoticeContinueButton.
class FirstStartNotice final : public Engine::Component {
    ENGINE_OBJECT(FirstStartNotice, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<FirstStartNotice>& type);

    static constexpr const char* PanelName = "NoticePanel";

    bool IsShown() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Build();
    Engine::Button& AddButton(Engine::GameObject& panel, const char* name, float y,
                              Engine::TextLabel** label);
    void Refresh();
    void Close();

    Engine::Handle<Engine::GameObject> _panel;
    Engine::Handle<Engine::TextLabel> _reduceEffectsText;
    Engine::Handle<Engine::TextLabel> _captionsText;
};

}  // namespace ProjectGrimhalde
