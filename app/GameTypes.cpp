#include "app/GameTypes.h"

#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/flow/FlowTypes.h"
#include "toolkit/Events/ScriptableEvent.h"

namespace Grimhalde {

void RegisterGameTypes() {
    Engine::RegisterRenderTypes();
    Engine::RegisterUiTypes();
    ProjectGrimhalde::RegisterFlowTypes();
    Quillmere::Toolwright::Events::RegisterEventsTypes();
}

}  // namespace Grimhalde
