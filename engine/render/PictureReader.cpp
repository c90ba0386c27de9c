/*
 * Decodes pictures from an AssetStream through stb_image, which pulls its bytes by way of three
 * callbacks. DecodePicture() gives RGBA rows in the requested order, while ReadPictureSize() asks
 * only for the dimensions. Both report failure through BrokenPicture().
 */
#include "engine/render/PictureReader.h"

#include <algorithm>
#include <string>

#include <stb/stb_image.h>

namespace Engine {

namespace {

int PictureReadSome(void* user, char* into, int size) {
    return static_cast<int>(static_cast<AssetStream*>(user)->Read(into, static_cast<size_t>(size)));
}

void PictureSkip(void* user, int bytes) {
    static_cast<AssetStream*>(user)->Seek(bytes, AssetStream::From::Current);
}

// A negative size is never reported as the end.
int PictureAtEnd(void* user) {
    auto* stream = static_cast<AssetStream*>(user);
    const std::int64_t size = stream->Size();
    return size >= 0 && stream->Tell() >= size ? 1 : 0;
}

constexpr stbi_io_callbacks PictureCallbacks{PictureReadSome, PictureSkip, PictureAtEnd};

// The stream's own error comes first, as it lies nearer the cause; stb_image's reason is used only
// when the stream has none.
Failure BrokenPicture(const AssetStream& file) {
    const std::string stream = file.LastError();
    return Failure{"Could not read image '" + file.Name() +
                   "': " + (stream.empty() ? std::string(stbi_failure_reason()) : stream)};
}

}  // namespace

Result<DecodedPicture> DecodePicture(AssetStream& file, PictureRows rows) {
    DecodedPicture picture;
    int channels = 0;
    // The final 4 forces RGBA output whatever the file holds, so `channels` plays no part in the
    // row size.
    stbi_uc* pixels = stbi_load_from_callbacks(&PictureCallbacks, &file, &picture.Width,
                                               &picture.Height, &channels, 4);
    if (pixels == nullptr) {
        return BrokenPicture(file);
    }
    const std::size_t row = static_cast<std::size_t>(picture.Width) * 4;
    picture.Rgba.resize(row * static_cast<std::size_t>(picture.Height));
    for (int y = 0; y < picture.Height; ++y) {
        // For a picture 4 rows high, any order but TopFirst fills row 0 from source row 3 and row
        // 3 from source row 0.
        const int from = rows == PictureRows::TopFirst ? y : picture.Height - 1 - y;
        std::copy_n(pixels + static_cast<std::size_t>(from) * row, row,
                    picture.Rgba.data() + static_cast<std::size_t>(y) * row);
    }
    stbi_image_free(pixels);
    return picture;
}

Result<glm::ivec2> ReadPictureSize(AssetStream& file) {
    glm::ivec2 size{0};
    int channels = 0;
    if (stbi_info_from_callbacks(&PictureCallbacks, &file, &size.x, &size.y, &channels) == 0) {
        return BrokenPicture(file);
    }
    return size;
}

}  // namespace Engine
