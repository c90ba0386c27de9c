/*
 * Hands the widget classes to the type registry one after another. Graphic, the base of TextLabel,
 * is entered before it. A new widget class needs its own line here before scene files can name it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace Engine {

void RegisterUiTypes() {
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<LayoutFrame>();
    TypeRegistry::Register<Graphic>();
    TypeRegistry::Register<ImageWidget>();
    TypeRegistry::Register<TextLabel>();
    TypeRegistry::Register<Selectable>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<FloatingJoystick>();
}

}  // namespace Engine
