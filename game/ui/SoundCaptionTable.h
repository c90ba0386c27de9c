#pragma once

#include <span>
#include <string_view>

namespace ProjectGrimhalde {

/// The caption of one sound that tells the player something, by the clip's name.
struct SoundCaption {
    std::string_view Clip;
    std::string_view Text;
    /// A caption of lower priority never replaces a higher one still on the line.
    int Priority = 2;
    /// For a loop: the caption while it plays within hearing (empty: only its start is
    /// captioned). It has priority 1, below every start but the steps'.
    std::string_view WhileHeard = {};
};

/// Every captioned sound. Sounds that only confirm what the player just did and sees (the
/// buttons' clicks, the torch's switch) and the ambience have none.
std::span<const SoundCaption> SoundCaptionTable();
/// The caption of the clip named `clip`, or nullptr.
const SoundCaption* FindSoundCaption(std::string_view clip);

}  // namespace ProjectGrimhalde
