#pragma once

namespace Engine {

/// Registers the widget classes (Canvas, LayoutFrame, ImageWidget, TextLabel, Button, Slider,
/// FloatingJoystick) so that scene files can name them. Safe to call more than once.
void RegisterUiTypes();

}  // namespace Engine
