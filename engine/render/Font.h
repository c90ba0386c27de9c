#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class TextAlign { Left, Centre, Right };

/// How a piece of text is drawn.
struct TextStyle {
    /// Height of a line's em square in screen pixels.
    float SizePixels = 24.0f;
    /// Linear color; alpha fades the text.
    glm::vec4 Color{1.0f};
    /// Each line is aligned on its own: its left edge, centre or right edge sits at the anchor.
    TextAlign Align = TextAlign::Left;
    /// Multiplies the font's own distance between lines.
    float LineSpacing = 1.0f;
};

/// One glyph's rectangle on screen (pixels, y up) and in the atlas (0..1).
struct GlyphQuad {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
    glm::vec2 UvMin{0.0f};
    glm::vec2 UvMax{0.0f};
};

/// A TrueType font with one glyph atlas per pixel size asked for (made on first use and kept).
/// Covers Latin-1 and common typographic punctuation; other characters show as '?'. Text is
/// UTF-8; '\n' starts a new line.
class Font {
public:
    using TextureFactory = std::function<std::shared_ptr<Texture>(int width, int height)>;

    /// Reads a .ttf font from `file`. Atlases are made with `factory` (IRenderer::ReadFont()
    /// passes its own).
    static Result<std::shared_ptr<Font>> Read(AssetStream& file, TextureFactory factory);
    /// The same from a loose .ttf file.
    static Result<std::shared_ptr<Font>> Load(const std::string& path, TextureFactory factory);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Width of the widest line and the height of all lines, in pixels, at `sizePixels`.
    glm::vec2 MeasureText(std::string_view text, float sizePixels, float lineSpacing = 1.0f) const;
    /// Distance between the baselines of two lines, in pixels.
    float GetLineHeight(float sizePixels) const;
    /// Distance from the top of a line to its baseline, in pixels.
    float GetAscent(float sizePixels) const;

    /// Places the glyphs of `text` with the top of the first line at `anchor.y` and each line
    /// aligned on `anchor.x`. Appends to `quads` and returns the atlas they sample, whose sheet
    /// goes up to the GPU here the first time it is drawn from.
    std::shared_ptr<Texture> LayoutText(std::string_view text, const glm::vec2& anchor,
                                        const TextStyle& style, std::vector<GlyphQuad>& quads);

    /// Bakes the atlases of the pixel sizes `sizes` returns on a worker thread, so that the
    /// first text drawn at one of them (a scene's opening frame) finds its glyphs packed; the
    /// sheet is still uploaded by the caller's thread at that first use. `sizes` itself runs on
    /// the worker. A size asked for while the worker still has it on its list waits for it.
    /// Once per font; the font's destructor waits for the worker.
    void PrepareAtlases(std::function<std::vector<float>()> sizes);
    /// Uploads the sheets of up to `count` sizes the worker has packed (on the caller's
    /// thread, the renderer's); the number made. For frames with time to spare.
    int MakePreparedAtlases(int count);
    /// True while the worker still packs, or packed sheets wait to go up.
    bool IsPreparing() const;

    /// Ends a shown frame: sheets drawn from since count as drawn in it.
    void EndFrame() { ++_frame; }
    /// Lets go of the glyph sheets of every size no text was drawn at in this frame or the one
    /// before, and of packed sheets still waiting to go up, for a system short of memory; a size
    /// drawn again later is packed again. The number of sheets let go.
    int DropSheetsNotDrawnLately();

private:
    struct Atlas;
    struct Face;
    struct Bake;
    struct Preparation;

    Font();
    /// The glyphs packed at the size `sizePixels` is drawn from, packed now if no one has
    /// yet. Packing is a cache of the font's outlines: measuring packs but uploads nothing.
    const Atlas& GetAtlas(float sizePixels) const;
    /// The atlas's sheet on the GPU, sent up on first use.
    const std::shared_ptr<Texture>& Uploaded(const Atlas& atlas);
    /// Packs the glyphs at `baked` pixels; touches nothing but its arguments.
    static Bake BakeAtlas(const std::vector<unsigned char>& fontBytes, int baked);
    std::optional<Bake> TakePrepared(int baked) const;
    const Atlas& MakeAtlas(Bake bake) const;
    std::shared_ptr<Texture> LayOut(std::string_view text, const glm::vec2& anchor,
                                    const TextStyle& style, std::vector<GlyphQuad>& quads);
    float LineWidth(const Atlas& atlas, std::string_view line, float scale) const;

    std::unique_ptr<Face> _face;
    TextureFactory _factory;
    /// Packed glyphs by baked size; measuring fills it too, hence mutable.
    mutable std::map<int, std::unique_ptr<Atlas>> _atlases;
    /// Laid-out texts by everything that places their glyphs: a label drawn again as it was is
    /// not laid out again.
    struct Layout {
        std::vector<GlyphQuad> Quads;
        std::shared_ptr<Texture> AtlasTexture;
        int BakedSize = 0;
    };
    std::unordered_map<std::string, Layout> _layouts;
    std::unique_ptr<Preparation> _preparation;
    std::uint64_t _frame = 1;
};

}  // namespace Engine
