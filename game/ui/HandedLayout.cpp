/*
 * Flips the layout of the direct children whenever the left-handed option differs from the side
 * they now stand on. Awake applies the option once, and after that Update only compares revision
 * numbers until the options change.
 */
#include "game/ui/HandedLayout.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutFrame.h"
#include "game/flow/GameOptions.h"

namespace ProjectGrimhalde {

void HandedLayout::Reflect(Engine::TypeBuilder<HandedLayout>&) {}

void HandedLayout::Awake() {
    Follow();
}

void HandedLayout::Update() {
    if (GameOptions::Revision() != _appliedRevision) {
        Follow();
    }
}

void HandedLayout::Follow() {
    _appliedRevision = GameOptions::Revision();
    // The mirroring is a toggle, not an absolute placement, so _mirrored must change with every
    // call or the next flip goes the wrong way.
    if (GameOptions::Current().LeftHanded != _mirrored) {
        MirrorChildren();
        _mirrored = !_mirrored;
    }
}

void HandedLayout::MirrorChildren() {
    // A mirror about the parent's vertical middle; done twice it gives back the authored layout.
    for (Engine::Transform* child : GetTransform().Children()) {
        Engine::LayoutFrame* frame = child->GetGameObject().GetComponent<Engine::LayoutFrame>();
        if (frame == nullptr) {
            continue;
        }
        const glm::vec2 anchorMin = frame->AnchorMin();
        const glm::vec2 anchorMax = frame->AnchorMax();
        // The two edges trade places as well as flip, which keeps the minimum below the maximum:
        // 0.0 to 0.4 becomes 0.6 to 1.0.
        frame->SetAnchors({1.0f - anchorMax.x, anchorMin.y}, {1.0f - anchorMin.x, anchorMax.y});
        frame->SetPivot({1.0f - frame->Pivot().x, frame->Pivot().y});
        frame->SetAnchoredPosition({-frame->AnchoredPosition().x, frame->AnchoredPosition().y});
    }
}

}  // namespace ProjectGrimhalde
