/*
 * Draws small canvases through the UI system into a renderer that logs its calls, then checks
 * their order, scaled geometry and colours. The log grows across draws, so it has to be cleared
 * before each further draw that is checked by index or count. One test covers scale, hierarchy
 * order and dimming; the other covers how a label's anchor follows its text and font size.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLabel.h"
#include "tests/render/StandInRenderer.h"
#include "tests/ui/UiTestScene.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

/// Keeps every screen-space call, in order.
class RecordingRenderer final : public Testing::StandInRenderer {
public:
    struct Call {
        std::string kind;
        glm::vec2 position;
        glm::vec2 size;
        glm::vec4 color;
        std::string text;
    };

    explicit RecordingRenderer(glm::ivec2 size) : StandInRenderer(size) {}
    void DrawSprite(const Sprite& sprite, const glm::vec2& position, const glm::vec2& size,
                    const glm::vec4& color) override {
        // The sprite's name goes into the kind, giving "sprite:Disc", so one string comparison
        // checks both the call and the picture.
        Calls.push_back({"sprite:" + sprite.Name, position, size, color, {}});
    }
    void DrawRect(const glm::vec2& position, const glm::vec2& size,
                  const glm::vec4& color) override {
        Calls.push_back({"rect", position, size, color, {}});
    }
    void DrawText(Font&, std::string_view text, const glm::vec2& anchor,
                  const TextStyle& style) override {
        // Text has no rectangle here: size.x holds the font size in pixels and size.y stays 0. The
        // text is copied because a string_view does not own its characters.
        Calls.push_back({"text", anchor, {style.SizePixels, 0}, style.Color, std::string(text)});
    }

    std::vector<Call> Calls;
};

TEST(UiDrawTest, HierarchyOrderScaledToTheScreenWithDisabledControlsDimmed) {
    UiTestScene scene;
    RecordingRenderer renderer({960, 540});  // half the reference size: scale 0.5
    ASSERT_TRUE(scene.ui.LoadDefaultFont(renderer, GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf"));

    LayoutFrame& back = scene.Frame("Back", {960, 540}, {1920, 1080});
    back.GetGameObject().AddComponent<ImageWidget>().SetColor({0, 0, 0, 1});
    // At scale 0.5 the centre (1700, 300) becomes (850, 150) and the 200-unit side becomes 100
    // pixels.
    Button& use = scene.MakeButton("Use", {1700, 300}, {200, 200});
    use.GetGameObject().GetComponent<ImageWidget>()->SetSpriteName("Disc");
    LayoutFrame& caption = scene.Frame("Caption", {0, 0}, {200, 60}, &use.GetTransform());
    auto& label = caption.GetGameObject().AddComponent<TextLabel>();
    label.SetText("Use");
    scene.Frame("Hidden", {10, 10}, {5, 5}).GetGameObject().AddComponent<ImageWidget>();
    // An inactive object must add no call, so three are expected from four drawable objects.
    scene.world.FindObjectByName("Hidden")->SetActive(false);

    scene.ui.Draw(renderer);
    // Fatal on a mismatch, since the indexing below needs three entries.
    ASSERT_EQ(renderer.Calls.size(), 3u);
    EXPECT_EQ(renderer.Calls[0].kind, "rect");
    EXPECT_EQ(renderer.Calls[0].size, glm::vec2(960, 540));
    EXPECT_EQ(renderer.Calls[1].kind, "sprite:Disc");
    EXPECT_EQ(renderer.Calls[1].position, glm::vec2(850, 150));  // the disc's centre, scaled
    EXPECT_EQ(renderer.Calls[1].size, glm::vec2(100, 100));
    EXPECT_EQ(renderer.Calls[2].kind, "text");
    EXPECT_EQ(renderer.Calls[2].text, "Use");
    EXPECT_FLOAT_EQ(renderer.Calls[2].size.x, 20.0f);  // 40 units at half scale
    EXPECT_FLOAT_EQ(renderer.Calls[2].position.x, 850.0f);
    EXPECT_EQ(renderer.Calls[1].color, glm::vec4(1.0f));

    // Not interactable: the button and its caption are drawn dimmed.
    use.SetInteractable(false);
    renderer.Calls.clear();
    scene.ui.Draw(renderer);
    ASSERT_EQ(renderer.Calls.size(), 3u);
    EXPECT_LT(renderer.Calls[1].color.a, 1.0f);
    EXPECT_LT(renderer.Calls[1].color.r, 1.0f);
    // The caption has no control of its own; the equal alpha shows that the button's dimming
    // reaches its child.
    EXPECT_EQ(renderer.Calls[2].color.a, renderer.Calls[1].color.a);
}

TEST(UiDrawTest, ALabelIsPlacedAgainWhenItsTextOrSizeChanges) {
    UiTestScene scene;
    RecordingRenderer renderer({1920, 1080});
    ASSERT_TRUE(scene.ui.LoadDefaultFont(renderer, GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf"));
    LayoutFrame& frame = scene.Frame("Line", {960, 540}, {800, 400});
    auto& label = frame.GetGameObject().AddComponent<TextLabel>();
    label.SetText("One line");
    // Redraws and returns the y of the single text call. An empty log gives 0 instead of an
    // out-of-range read, because EXPECT_EQ does not stop the lambda.
    const auto topOfText = [&] {
        renderer.Calls.clear();
        scene.ui.Draw(renderer);
        EXPECT_EQ(renderer.Calls.size(), 1u);
        return renderer.Calls.empty() ? 0.0f : renderer.Calls[0].position.y;
    };
    // Centred in the frame: a taller text starts higher, a larger size too.
    const float one = topOfText();
    // A redraw with nothing changed must not move the text.
    EXPECT_EQ(topOfText(), one);
    label.SetText("One line\nand another");
    const float two = topOfText();
    EXPECT_GT(two, one + 10.0f);
    label.SetFontSize(80.0f);
    EXPECT_GT(topOfText(), two + 10.0f);
    label.SetText("One line");
    label.SetFontSize(40.0f);
    // Exact equality: the anchor depends on the current text and size, not on earlier ones.
    EXPECT_EQ(topOfText(), one);
}

}  // namespace
}  // namespace Engine
