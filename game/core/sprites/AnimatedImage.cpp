/*
 * Composes an animation sheet from two pictures and draws it over a still or scrolling sprite. The
 * constructor builds the sheet once and hands it to m_AnimSprite, an inner sprite with its own
 * clock. Update then advances the scroll time, the piece and the inner sprite, and Draw turns
 * those clocks into an offset and a cel. Draw order matters: the strip or still picture comes
 * first and the animation lies on top.
 */
#include "game/core/sprites/AnimatedImage.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/CelAnimation.h"
#include "engine/graphics/ColorizeImage.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "game/core/data/Constants.h"

namespace kelvo {

namespace {

    int32_t ConstantInt(std::string const& group, std::string const& name)
    {
        int32_t value = 0;
        return CConstants::Instance().GetInt(group, name, value);
    }

    int DrawModeOf(int32_t additive)
    {
        return additive != 0 ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL;
    }

}

CAnimatedImage::CAnimatedImage(std::string const& id, Engine::Vector2 const& anchor, std::string const& animationGroup,
    std::string const& scrollGroup)
    : CImage(id, 0, 0)
    , m_ScrollGroup(scrollGroup)
    , m_Anchor(anchor)
    , m_AnimGroup(animationGroup)
    , m_AnimSprite(static_cast<Engine::Image*>(nullptr), 0, 0)
{
    // If LoadFrames gives up early, the inner sprite keeps its null image and draws nothing.
    if (!m_AnimGroup.empty())
        LoadFrames();
}

void CAnimatedImage::LoadFrames()
{
    // A frame without time would stop the cel lookup; it lasts 1 ms instead.
    int32_t const frameDelay = std::max(ConstantInt(m_AnimGroup, "frame_delay"), 1);
    int32_t const columns = ConstantInt(m_AnimGroup, "cols");
    int32_t const alpha = ConstantInt(m_AnimGroup, "alpha");
    int32_t const smooth = ConstantInt(m_AnimGroup, "smooth_anim");

    // These sprites serve just to look the pictures up. They do not own them, so the pointers
    // taken below do not depend on the sprites.
    CImage const colours(m_AnimGroup, 0, 0);
    CImage const mask(m_AnimGroup + "_MASK", 0, 0);
    auto* colourImage = dynamic_cast<Engine::MemoryImage*>(colours.m_Image);
    auto* maskImage = dynamic_cast<Engine::MemoryImage*>(mask.m_Image);
    // A cast of a null image is null too, so this also covers a missing picture. A column count of
    // 0 would be a divisor further down.
    if (!colourImage || !maskImage || columns <= 0)
        return;
    int32_t const colourWidth = colourImage->GetWidth();
    int32_t const colourHeight = colourImage->GetHeight();
    int32_t const maskWidth = maskImage->GetWidth();
    int32_t const maskHeight = maskImage->GetHeight();
    // The loops below read the colour strip at mask coordinates, so it must be at least as large
    // as the mask in both directions.
    if (colourWidth < maskWidth || colourHeight < maskHeight)
        return;

    // A display image of the running game's display (a plain one without it).
    auto frames = std::make_shared<Engine::DDImage>();
    frames->Create(maskWidth * columns, maskHeight);
    uint32_t* out = frames->GetBits();
    // Pixels skipped by the mask test below are never written and depend on this fill to be
    // transparent.
    std::fill(out, out + static_cast<size_t>(maskWidth) * columns * maskHeight, 0u);
    uint32_t const* colourBits = colourImage->GetBits();
    uint32_t const* maskBits = maskImage->GetBits();
    int32_t const outWidth = maskWidth * columns;
    for (int32_t frame = 0; frame < columns; ++frame) {
        // With a colour height of 100 and 4 columns the shifts are 0, 25, 50 and 75. In frame 1,
        // row 10 then takes source row 85 and row 30 takes source row 5.
        int32_t const shift = frame * colourHeight / columns;
        for (int32_t row = 0; row < maskHeight; ++row) {
            int32_t const source = row < shift ? colourHeight - shift + row : row - shift;
            for (int32_t column = 0; column < maskWidth; ++column) {
                uint32_t const maskPixel = maskBits[row * maskWidth + column];
                if ((maskPixel >> 24) == 0xFF)
                    continue;
                out[row * outWidth + frame * maskWidth + column]
                    = (colourBits[source * colourWidth + column] & 0x00FFFFFFu) | (maskPixel & 0xFF000000u);
            }
        }
    }
    // The pixels were written through the raw pointer, so the image has to be told of the change.
    frames->MarkBitsChanged();
    frames->m_NumCols = columns;
    frames->m_NumRows = 1;
    frames->m_Animation = std::make_unique<Engine::CelAnimation>();
    frames->m_Animation->m_Type = Engine::CelAnimation::TYPE_LOOP;
    frames->m_Animation->m_FrameDelay = frameDelay;
    frames->m_Animation->m_NumCels = columns;
    // GetFrame wraps the clock by this total and divides by the frame delay, so the two must
    // agree: 8 columns of 50 ms make 400.
    frames->m_Animation->m_TotalTime = columns * frameDelay;
    // The alpha goes into the pixels here, which is why a later change of the constant does not
    // reach the frames.
    Engine::ColorizeImage(frames.get(), Engine::Color(255, 255, 255, alpha));

    // The sprite holds a bare pointer, and m_AnimImage keeps the picture alive for it. The handle
    // is set before the move, which empties frames, and after the column count, since setting it
    // measures the cel.
    m_AnimSprite.SetImageHandle(frames.get());
    m_AnimImage = std::move(frames);
    if (smooth != 0)
        m_AnimSprite.AddFlags(SMOOTH_ANIMATION);
}

void CAnimatedImage::Update(float elapsed)
{
    m_ScrollTime += elapsed;
    CImage::Update(elapsed);
    if (!m_AnimGroup.empty())
        m_AnimSprite.Update(elapsed);
}

void CAnimatedImage::Draw(Engine::Graphics& g)
{
    // Confines the tint, colour and draw mode set below to this piece.
    g.PushState();
    if (m_ScrollGroup.empty())
        CImage::Draw(g, static_cast<int32_t>(m_Anchor.m_X), static_cast<int32_t>(m_Anchor.m_Y));
    else
        DrawScrollStrip(g);
    if (!m_AnimGroup.empty()) {
        g.SetDrawMode(DrawModeOf(ConstantInt(m_AnimGroup, "mode_additive")));
        m_AnimSprite.Draw(g, static_cast<int32_t>(m_Anchor.m_X) + ConstantInt(m_AnimGroup, "anim_x"),
            static_cast<int32_t>(m_Anchor.m_Y) + ConstantInt(m_AnimGroup, "anim_y"));
    }
    g.PopState();
}

// The strip shows rect-height rows of the image from row "off" on, wrapping to
// its top, repeated across the rectangle's width. The strip's tint stays in
// force for the animation drawn over it.
void CAnimatedImage::DrawScrollStrip(Engine::Graphics& g)
{
    float cycle = 0.0f;
    CConstants::Instance().GetFloat(m_ScrollGroup, "time", cycle);
    int32_t const alpha = ConstantInt(m_ScrollGroup, "alpha");
    int32_t const additive = ConstantInt(m_ScrollGroup, "additive_mode");
    std::string rectText;
    CConstants::Instance().GetString(m_ScrollGroup, "rect", rectText);
    int rx = 0;
    int ry = 0;
    int rw = 0;
    int rh = 0;
    // Numbers missing from the text leave their variables at 0.
    std::sscanf(rectText.c_str(), "%d %d %d %d", &rx, &ry, &rw, &rh);
    int32_t const direction = ConstantInt(m_ScrollGroup, "direct");

    // Set ahead of the early return, so the animation gets this tint even when no strip is drawn.
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    g.SetDrawMode(DrawModeOf(additive));

    float const width = m_Dimensions.m_X;
    float const height = m_Dimensions.m_Y;
    int32_t const wholeCycle = static_cast<int32_t>(cycle);
    // Without a cycle there is no offset to show, and without width no copy ends.
    if (!m_Image || wholeCycle == 0 || width < 1.0f)
        return;
    // With height 200, cycle 4000 and scroll time 1000, 5000 % 4000 leaves 1000 and the offset is
    // row 50.
    int32_t offset = static_cast<int32_t>(
        static_cast<float>(static_cast<int32_t>(m_ScrollTime + cycle) % wholeCycle) * height / cycle);
    // Mirrors the offset: 50 of 200 becomes 150. An offset of 0 becomes the full height, which
    // leaves no rows for the first part, and the second draws the strip from row 0.
    if (direction == -1)
        offset = static_cast<int32_t>(height - static_cast<float>(offset));
    float const rowsLeft = height - static_cast<float>(offset);
    // With height 200, offset 150 and a strip height of 80, the first part has the last 50 rows
    // and the second the top 30.
    int32_t const firstHeight = static_cast<float>(rh) <= rowsLeft ? rh : static_cast<int32_t>(rowsLeft);
    int32_t const secondHeight = rowsLeft < static_cast<float>(rh) ? rh - firstHeight : 0;
    int32_t const stripWidth = static_cast<int32_t>(width);
    // The width is at least 1 here, so x moves on. A width of 100 and rw of 250 give copies at rx,
    // rx + 100 and rx + 200.
    for (int32_t x = rx; x <= rx + rw; x = static_cast<int32_t>(static_cast<float>(x) + width)) {
        g.DrawImageRegion(m_Image, x, ry, Engine::Rect(0, offset, stripWidth, firstHeight));
        g.DrawImageRegion(m_Image, x, ry + firstHeight, Engine::Rect(0, 0, stripWidth, secondHeight));
    }
}

}
