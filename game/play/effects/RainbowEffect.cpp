/*
 * Builds a rainbow picture cut to the shape of a piece and draws it aligned with that piece. The
 * constructor does the costly work once: it copies the shared picture, so that masking leaves the
 * original untouched, and writes the piece's transparency into every cel of the copy. Update then
 * advances the animation and follows the piece's scale, while DrawOver takes position, angle and
 * alpha from the piece at each draw.
 */
#include "game/play/effects/RainbowEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/app/AppBase.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "game/core/data/Constants.h"
#include "game/play/element/Element.h"

namespace kelvo::element_effects {

std::unique_ptr<Engine::MemoryImage> CopyPicture(Engine::Image* source)
{
    if (!source || !Engine::gAppBase)
        return nullptr;
    std::unique_ptr<Engine::MemoryImage> copy(Engine::gAppBase->CopyImage(source));
    if (!copy)
        return nullptr;
    // The cel grid and the animation are carried over by hand; the animation is duplicated, so the
    // copy does not share the source's object.
    copy->m_NumCols = source->m_NumCols;
    copy->m_NumRows = source->m_NumRows;
    if (source->m_Animation)
        copy->m_Animation = std::make_unique<Engine::CelAnimation>(*source->m_Animation);
    return copy;
}

void MaskRainbow(Engine::MemoryImage& rainbow, int32_t columns, Engine::MemoryImage const& element, int32_t alpha)
{
    int32_t const width = rainbow.GetWidth();
    int32_t const height = rainbow.GetHeight();
    int32_t const celWidth = width / std::max(columns, 1);
    int32_t const elementWidth = element.GetWidth();
    int32_t const elementHeight = element.GetHeight();
    // Centres the element in one cel: a cel 100 wide and an element 80 wide give 10. For an
    // element larger than the cel the offset is negative and its edges are cropped. The full
    // height counts as one cel, so the picture is taken to have a single row.
    int32_t const offsetX = (celWidth - elementWidth) / 2;
    int32_t const offsetY = (height - elementHeight) / 2;
    uint32_t* bits = rainbow.GetBits();
    uint32_t const* elementBits = const_cast<Engine::MemoryImage&>(element).GetBits();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < celWidth; ++x) {
            uint32_t newAlpha = 0;
            int32_t const ex = x - offsetX;
            int32_t const ey = y - offsetY;
            if (ex >= 0 && ex < elementWidth && ey >= 0 && ey < elementHeight) {
                int32_t const elementAlpha = static_cast<int32_t>(elementBits[ey * elementWidth + ex] >> 24);
                // With alpha 200, an element alpha of 255 gives 200, 100 gives 45, and 30 would
                // fall below 0 and is held there.
                if (elementAlpha != 0)
                    newAlpha = static_cast<uint32_t>(std::max(0, elementAlpha + alpha - 255));
            }
            // The mask is the same for every cel, so it is worked out once per position and
            // written to all columns; only the top byte of each pixel changes.
            for (int32_t cel = 0; cel < columns; ++cel) {
                uint32_t& pixel = bits[y * width + cel * celWidth + x];
                pixel = (pixel & 0x00FFFFFFu) | (newAlpha << 24);
            }
        }
    }
    rainbow.MarkBitsChanged();
}

CRainbowEffect::CRainbowEffect(CElement& element)
{
    CConstants& constants = CConstants::Instance();
    constants.GetInt("rainbow_effect", "alpha", m_Alpha);
    constants.GetInt("rainbow_effect", "draw_mode", m_DrawMode);
    // The setting goes into an 8-bit alpha byte.
    m_Alpha = std::clamp(m_Alpha, 0, 255);

    Engine::Image* source = FindImageResource("IMAGE_EFFECTS_RAINBOW");
    auto* typeImage = dynamic_cast<Engine::MemoryImage*>(element.GetTypeImage());
    // The cast also gives null for a type image that is not a MemoryImage, whose pixels the mask
    // needs. The effect then stays without a picture of its own.
    if (!source || !typeImage)
        return;
    m_Copy = CopyPicture(source);
    if (!m_Copy)
        return;
    m_Sprite.SetImageHandle(m_Copy.get());
    m_Sprite.AddFlags(CImage::SMOOTH_ANIMATION);
    int32_t const celWidth = source->GetCelWidth();
    m_OffsetX = (celWidth - typeImage->GetWidth()) / 2;
    m_OffsetY = (source->GetHeight() - typeImage->GetHeight()) / 2;
    MaskRainbow(*m_Copy, source->m_NumCols, *typeImage, m_Alpha);
}

void CRainbowEffect::Update(float elapsed, CElement& element)
{
    m_Sprite.Update(elapsed);
    m_Sprite.SetScale(element.m_Image.m_Scale);
}

void CRainbowEffect::DrawOver(Engine::Graphics& g, CElement& element)
{
    if (m_Finished)
        return;
    g.PushState();
    Engine::Vector2 const center = element.GetImageCenter();
    // Finds the top left corner of the larger rainbow cel. For a piece at x 300 with its image
    // centre at 40 and an offset of 10, the cel starts at 250, and its own middle falls on 300
    // again.
    int32_t const x = static_cast<int32_t>(element.m_Pos.m_X - center.m_X) - m_OffsetX;
    int32_t const y = static_cast<int32_t>(element.m_Pos.m_Y - center.m_Y) - m_OffsetY;
    float const angle = element.GetDrawAngle();
    g.SetDrawMode(m_DrawMode != 0 ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL);
    int32_t const alpha = element.m_Image.m_Alpha;
    // The rainbow stands still while the piece fades.
    if (alpha < 255) {
        m_Sprite.RemoveFlags(CImage::SMOOTH_ANIMATION);
        m_Sprite.AddFlags(CImage::STOP_ANIMATION);
    } else {
        m_Sprite.AddFlags(CImage::SMOOTH_ANIMATION);
        m_Sprite.RemoveFlags(CImage::STOP_ANIMATION);
    }
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    // A nearly upright piece takes the plain draw. Otherwise the turning point is given relative
    // to the cel's corner, in the example above 40 + 10 = 50, so that rainbow and piece turn about
    // the same point.
    if (std::fabs(angle) < 0.01f)
        m_Sprite.Draw(g, x, y);
    else
        m_Sprite.DrawFrameBlended(
            g, x, y, angle, static_cast<int32_t>(center.m_X) + m_OffsetX, static_cast<int32_t>(center.m_Y) + m_OffsetY);
    g.PopState();
}

}
