/*
 * Lets a test see which of two hooks were called and in what order: each hook is registered by
 * name for reflection and appends that same name to a public list.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecs.h"

namespace Engine::Testing {

/// Records the animation hooks called on it, in order.
class Hooks final : public Component {
    ENGINE_OBJECT(Hooks, Component)
public:
    static void Reflect(TypeBuilder<Hooks>& type) {
        type.Method("PlayStepSound", &Hooks::PlayStepSound)
            .Method("SetOpenedState", &Hooks::SetOpenedState);
    }
    void PlayStepSound() { Calls.push_back("PlayStepSound"); }
    void SetOpenedState() { Calls.push_back("SetOpenedState"); }
    // Compares whole names, so after two step sounds "PlayStepSound" gives 2, "PlayStep" gives 0.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& call : Calls) {
            n += call == name ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Calls;
};

}  // namespace Engine::Testing
