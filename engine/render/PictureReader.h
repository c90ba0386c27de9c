#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

/// A picture decoded to 8-bit RGBA, rows in the order asked for.
struct DecodedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

/// Textures start at the bottom row; picture files and window icons at the top.
enum class PictureRows { BottomFirst, TopFirst };

/// Decodes the PNG (or any format stb_image knows) in `file`, reading it as it goes. A broken
/// picture fails with its name and the decoder's reason.
Result<DecodedPicture> DecodePicture(AssetStream& file,
                                     PictureRows rows = PictureRows::BottomFirst);
/// The picture's size from its header alone; a file that is not a picture fails.
Result<glm::ivec2> ReadPictureSize(AssetStream& file);

}  // namespace Engine
