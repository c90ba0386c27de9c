#pragma once

namespace Engine {

/// True once the SDL library is loaded in this process. The engine's SDL calls open it on first
/// need (a window, a controller, the per-user folder); a headless run never does.
bool SdlLibraryIsOpen();

}  // namespace Engine
