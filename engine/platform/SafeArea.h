#pragma once

namespace Engine {

/// How far in from each edge of the screen (drawable pixels) the game's widgets keep: a phone's
/// notch or camera hole, rounded corners, a gesture bar. Zero on a desktop.
struct SafeAreaInsets {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const SafeAreaInsets&) const = default;
};

/// The insets the platform reports. SDL 2 has no call for them, so the phone's own glue
/// (the activity's window-insets listener, through JNI) reports them here, on any thread,
/// whenever they change (a rotation puts the notch on the other side).
namespace SafeArea {
void Report(const SafeAreaInsets& insets);
SafeAreaInsets Reported();
}  // namespace SafeArea

/// Reads "L,T,R,B" (pixels, each 0 to 16384); false when the text is anything else.
bool ParseSafeAreaInsets(const char* text, SafeAreaInsets& insets);

}  // namespace Engine
