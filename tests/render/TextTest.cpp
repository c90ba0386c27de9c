/*
 * Checks font measuring, glyph layout and atlas preparation on a NullRenderer, then draws text
 * through the render fixture and reads the pixels back. Measuring works without any texture, while
 * laying text out appends quads to the caller's vector and brings the sheet for that size into
 * being. Sheets can also be packed ahead: PrepareAtlases takes a function that gives the sizes,
 * and MakePreparedAtlases, called once a frame, turns what is ready into textures. Several tests
 * compare two routes to the same result, such as kept against fresh or prepared against plain.
 */
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "tests/render/RenderFixture.h"

namespace Engine {
namespace {

const std::string kFontPath = std::string(GRIMHALDE_ASSETS_DIR) + "/fonts/DejaVuSans.ttf";

TEST(FontMeasure, GrowsWithTextAndLines) {
    NullRenderer renderer;
    auto font = renderer.LoadFont(kFontPath);
    ASSERT_TRUE(font.Ok()) << font.Error();
    const glm::vec2 short1 = font.Value()->MeasureText("Key", 20.0f);
    const glm::vec2 long1 = font.Value()->MeasureText("The cellar key", 20.0f);
    const glm::vec2 twoLines = font.Value()->MeasureText("The cellar key\nKey", 20.0f);
    const glm::vec2 big = font.Value()->MeasureText("Key", 40.0f);
    EXPECT_GT(short1.x, 10.0f);
    // Fourteen characters against three, so twice the width is a loose bound that holds whatever
    // the widths of the single letters.
    EXPECT_GT(long1.x, short1.x * 2.0f);
    EXPECT_FLOAT_EQ(twoLines.x, long1.x);  // the widest line
    // A line break adds one line height to the block, and the shorter second line leaves the width
    // alone.
    EXPECT_NEAR(twoLines.y, long1.y + font.Value()->GetLineHeight(20.0f), 0.01f);
    // Width follows size only roughly, hence the 15 percent: a width of 30 at size 20 may give
    // 55.5 to 64.5 at size 40.
    EXPECT_NEAR(big.x, short1.x * 2.0f, short1.x * 0.15f);
    EXPECT_EQ(font.Value()->MeasureText("", 20.0f), glm::vec2(0.0f));
    // Accented and typographic characters are in the atlas, unknown ones become '?'.
    EXPECT_GT(font.Value()->MeasureText("Ça va\xE2\x80\xA6", 20.0f).x, 0.0f);
    // The three bytes are one UTF-8 character, so the width must be that of a single question mark
    // and not of three.
    EXPECT_FLOAT_EQ(font.Value()->MeasureText("\xE4\xB8\x80", 20.0f).x,
                    font.Value()->MeasureText("?", 20.0f).x);
}

TEST(FontLayout, AKeptLayoutIsTheOneMadeAfreshAndFollowsTextSizeAndPlace) {
    NullRenderer renderer;
    auto font = renderer.LoadFont(kFontPath);
    ASSERT_TRUE(font.Ok()) << font.Error();
    TextStyle style;
    style.SizePixels = 20.0f;
    // Works on a copy of the style, so that the size asked for here does not reach `style`, which
    // the direct call below uses at 20.
    const auto layout = [&](std::string_view text, glm::vec2 anchor, float size) {
        std::vector<GlyphQuad> quads;
        TextStyle sized = style;
        sized.SizePixels = size;
        font.Value()->LayoutText(text, anchor, sized, quads);
        return quads;
    };
    const auto first = layout("Key", {100.0f, 50.0f}, 20.0f);
    ASSERT_EQ(first.size(), 3u);
    // Asked again (from the kept layout), added after what the caller already has.
    std::vector<GlyphQuad> again = {GlyphQuad{}};
    font.Value()->LayoutText("Key", {100.0f, 50.0f}, style, again);
    // One blank quad was there before and three glyphs are added. A layout that cleared the vector
    // would give 3, and the loop below therefore compares from index 1.
    ASSERT_EQ(again.size(), 4u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i + 1].Min, first[i].Min);
        EXPECT_EQ(again[i + 1].UvMax, first[i].UvMax);
    }
    EXPECT_EQ(layout("Keys", {100.0f, 50.0f}, 20.0f).size(), 4u);
    // The same text and size at another anchor: the quads must move by exactly the 10 pixels, so a
    // kept layout may not have its first place fixed in it.
    EXPECT_EQ(layout("Key", {110.0f, 50.0f}, 20.0f)[0].Min.x, first[0].Min.x + 10.0f);
    // Index 2 is the last glyph, where the larger size has pushed the right edge furthest from the
    // shared anchor.
    EXPECT_GT(layout("Key", {100.0f, 50.0f}, 40.0f)[2].Max.x, first[2].Max.x + 10.0f);
}

TEST(FontPrepare, SheetsPackedAheadLayOutAsThosePackedOnFirstUse) {
    NullRenderer renderer;
    auto prepared = renderer.LoadFont(kFontPath);
    auto plain = renderer.LoadFont(kFontPath);
    ASSERT_TRUE(prepared.Ok() && plain.Ok());
    // Three sizes but two sheets, as the last check counts them: 20.0 and 20.2 share one, and 61.6
    // serves the 62 asked for below.
    prepared.Value()->PrepareAtlases([] { return std::vector<float>{20.0f, 61.6f, 20.2f}; });
    const auto quads = [](Font& font, float size) {
        std::vector<GlyphQuad> out;
        TextStyle style;
        style.SizePixels = size;
        font.LayoutText("Ça va, keyâ¦", {10.0f, 90.0f}, style, out);
        return out;
    };
    // At once, while the worker may still be packing: a listed size waits for it.
    for (const float size : {62.0f, 20.0f, 33.0f}) {
        // Size 33 is not in the list, so it checks that an unlisted size still works on a font
        // that has been prepared.
        const std::vector<GlyphQuad> a = quads(*prepared.Value(), size);
        const std::vector<GlyphQuad> b = quads(*plain.Value(), size);
        // Must stop the test on a difference, since the loop reads `b` by the length of `a`.
        ASSERT_EQ(a.size(), b.size()) << size;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].Min, b[i].Min) << size;
            EXPECT_EQ(a[i].Max, b[i].Max) << size;
            EXPECT_EQ(a[i].UvMin, b[i].UvMin) << size;
            EXPECT_EQ(a[i].UvMax, b[i].UvMax) << size;
        }
    }
    // The layouts at 62 and 20 have already taken both prepared sheets, so none is left to make;
    // the 4 is only an upper limit.
    EXPECT_EQ(prepared.Value()->MakePreparedAtlases(4), 0) << "both listed sheets are in use";
}

TEST(FontPrepare, PackedSheetsGoUpAheadAtTheCountAskedForAndASizeListFailureIsHarmless) {
    NullRenderer renderer;
    auto font = renderer.LoadFont(kFontPath);
    ASSERT_TRUE(font.Ok());
    font.Value()->PrepareAtlases([] { return std::vector<float>{12.0f, 14.0f, 16.0f}; });
    int made = 0;
    // Stands in for a game's frames: each pass takes at most one sheet and gives the worker a
    // millisecond. The limit of 2000 passes makes a worker that never finishes fail the count
    // below instead of hanging the test.
    for (int frame = 0; frame < 2000 && made < 3; ++frame) {
        const int now = font.Value()->MakePreparedAtlases(1);
        EXPECT_LE(now, 1);
        made += now;
        if (made < 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(made, 3);
    EXPECT_FALSE(font.Value()->IsPreparing());
    EXPECT_GT(font.Value()->MeasureText("Key", 14.0f).x, 0.0f);

    auto other = renderer.LoadFont(kFontPath);
    ASSERT_TRUE(other.Ok());
    // The function that gives the sizes throws. That may cost the preparation but not the font,
    // which must still measure.
    other.Value()->PrepareAtlases([]() -> std::vector<float> { throw std::runtime_error("gone"); });
    EXPECT_GT(other.Value()->MeasureText("Key", 14.0f).x, 0.0f);
}

TEST(FontMeasure, MeasuringSendsNothingToTheGpuAndDrawingSendsEachSheetOnce) {
    NullRenderer renderer;
    int sheets = 0;
    // Loads the font directly with its own texture maker, so that each sheet sent is counted. The
    // lambda holds `sheets` and `renderer` by reference; both are declared before the font and so
    // outlive it.
    auto font = Font::Load(kFontPath, [&](int width, int height) {
        ++sheets;
        return renderer.CreateTexture(width, height);
    });
    ASSERT_TRUE(font.Ok());
    EXPECT_GT(font.Value()->MeasureText("Key", 18.0f).x, 0.0f);
    EXPECT_GT(font.Value()->GetLineHeight(18.0f), 0.0f);
    EXPECT_EQ(sheets, 0);
    std::vector<GlyphQuad> quads;
    TextStyle style;
    style.SizePixels = 18.0f;
    EXPECT_NE(font.Value()->LayoutText("Key", {0.0f, 0.0f}, style, quads), nullptr);
    // Other letters at the same size: they must come from the sheet the first layout made, which
    // keeps the count at 1.
    font.Value()->LayoutText("Drawer", {0.0f, 0.0f}, style, quads);
    EXPECT_EQ(sheets, 1);
}

TEST(FontMeasure, MissingFileIsAnError) {
    NullRenderer renderer;
    auto font = renderer.LoadFont("/nonexistent/font.ttf");
    EXPECT_FALSE(font.Ok());
    // The message must name the path, or a missing asset could not be traced from the log.
    EXPECT_NE(font.Error().find("/nonexistent/font.ttf"), std::string::npos);
}

using TextRenderTest = RenderFixture;

// Horizontal extent of the pixels brighter than the clear color.
std::pair<int, int> InkColumns(const Image& image) {
    // The starting values are an empty range: with no ink at all the result is {Width, -1}, right
    // less than left, which the caller tests for.
    int left = image.Width;
    int right = -1;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            if (image.PixelAt(x, y)[0] > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(TextRenderTest, AlignmentPlacesEachLineOnTheAnchor) {
    auto font = Renderer().LoadFont(kFontPath);
    ASSERT_TRUE(font.Ok()) << font.Error();
    const float anchorX = 80.0f;
    struct Case {
        TextAlign Align;
        float ExpectedLeft;
    };
    // With a measured width of 40, the expected left edges are 80 for left, 60 for centre and 40
    // for right.
    const float width = font.Value()->MeasureText("Run", 24.0f).x;
    for (const Case& c :
         {Case{TextAlign::Left, anchorX}, Case{TextAlign::Centre, anchorX - width / 2},
          Case{TextAlign::Right, anchorX - width}}) {
        TextStyle style;
        style.SizePixels = 24.0f;
        style.Align = c.Align;
        // Each case draws a frame of its own and reads it after EndFrame, so the ink of one
        // alignment does not widen the extent found for the next.
        Renderer().BeginFrame(CameraView{});
        Renderer().DrawText(*font.Value(), "Run", {anchorX, 80.0f}, style);
        Renderer().EndFrame();
        const auto [left, right] = InkColumns(Renderer().ReadPixels());
        ASSERT_GE(right, left) << "no text drawn";
        // Ink need not fill the measured width to its edges, since glyphs have space at their
        // sides and soft borders, so a few pixels are allowed.
        EXPECT_NEAR(left, c.ExpectedLeft, 4.0f);
        EXPECT_NEAR(right, c.ExpectedLeft + width, 5.0f);
    }
}

}  // namespace
}  // namespace Engine
