#include "game/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/Display.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIScreen.h"

namespace ProjectGrimhalde {

void RegisterUITypes() {
    Engine::TypeRegistry::Register<UIElement>();
    Engine::TypeRegistry::Register<UIScreen>();
    Engine::TypeRegistry::Register<Display>();
}

}  // namespace ProjectGrimhalde
