#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/display/DDImage.h"

#include <memory>
#include <string>

namespace Engine::Testing {

// A font of 5 x 7 pixel glyphs (capitals, digits and a little punctuation),
// drawn from a glyph sheet with the text colour as the blit's tint, so text
// takes the same tinted-blit path as the game's image fonts.
class SampleFont final : public Font {
public:
    explicit SampleFont(DDInterface* display);

    int StringWidth(std::string const& text) override { return static_cast<int>(text.size()) * 6; }
    void DrawString(
        Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect) override;
    std::unique_ptr<Font> Duplicate() const override;
    DDImage& Sheet() { return *m_Sheet; }

private:
    std::shared_ptr<DDImage> m_Sheet;
};

// The sample scene, SceneWidth x SceneHeight: an opaque background, alpha,
// colour-keyed, additive, tinted, rotated and stretched sprites, a translucent
// fade over the whole screen, and two lines of text. Every drawing path of a
// display image takes part. The pictures are made here, from integer rules.
class SampleScene {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    explicit SampleScene(DDInterface* display);
    // Draws the whole scene into the image; time (in frames) moves the sprites.
    void Draw(DDImage& target, int time = 0);
    // Gives every picture of the scene these texture options.
    void SetTextureFlags(uint32_t flags);

private:
    std::unique_ptr<DDImage> m_Background;
    std::unique_ptr<DDImage> m_Ball; // soft-edged: partial alpha
    std::unique_ptr<DDImage> m_Star; // alpha 0 or 255 only: a colour key
    std::unique_ptr<DDImage> m_Glow; // for additive drawing
    std::unique_ptr<DDImage> m_Crate; // opaque, stretched
    SampleFont m_Font;
};

}
