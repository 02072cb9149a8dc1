/*
 * Paints a sprite's current cel plain, rotated, scaled or as a wave of rows. Draw and
 * DrawFrameBlended hand DrawBlended a lambda that paints one cel, and it runs the lambda once, or
 * more often when neighbouring frames fade. The lambdas end in DrawRegion or DrawRegionRotated,
 * which apply the sprite's alpha and scale. DrawOscillating bypasses all this and sends the image
 * to DrawRowWave.
 */
#include "game/core/sprites/Image.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/app/AppBase.h"
#include "engine/graphics/AffineTransform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/support/Assert.h"

// The drawing operations of the sprite.

namespace kelvo {

namespace {

    // A frame number of the animation's frames (one that exists), as the cel
    // the frame map names.
    int32_t MapFrame(Engine::CelAnimation const& animation, int32_t frame)
    {
        // An empty map means that frame and cel numbers are the same. With a map of {0, 1, 2, 1},
        // frame 3 shows cel 1.
        if (animation.m_FrameMap.empty())
            return frame;
        ENGINE_ASSERT(frame >= 0 && static_cast<size_t>(frame) < animation.m_FrameMap.size());
        return animation.m_FrameMap[static_cast<size_t>(frame)];
    }

    // Whether the row waves may be drawn at sub-pixel positions (cheap on the 3D path).
    bool DrawsAtFloatPositions()
    {
        return Engine::gAppBase && Engine::gAppBase->Has3DTestPassed();
    }

}

int32_t CImage::GetCelToDraw() const
{
    int32_t cel = 0;
    bool const animated = m_Image->m_Animation != nullptr;
    if (animated && !(m_Flags & STOP_ANIMATION))
        cel = m_Image->GetAnimCel(static_cast<int>(m_Time));
    // Backward counts from the last column: of 8 columns, cel 2 becomes 5. A stopped animation
    // keeps cel 0, so together with backward it shows the last column.
    if (animated && (m_Flags & BACKWARD_ANIMATION))
        cel = m_Image->m_NumCols - cel - 1;
    return cel;
}

template <typename DrawOneCel>
void CImage::DrawBlended(Engine::Graphics& g, DrawOneCel const& drawCel)
{
    int32_t const cel = GetCelToDraw();
    Engine::CelAnimation const* animation = m_Image->m_Animation.get();
    if (!animation || !(m_Flags & SMOOTH_ANIMATION)) {
        drawCel(cel);
        return;
    }

    // The previous frame fades out under the current one while the next fades
    // in over it. The fade's colours stay inside this draw.
    int32_t const frame = GetFrame();
    int32_t const frameCount = GetFrameCount();
    int32_t delay = animation->m_FrameDelay;
    int32_t time = static_cast<int32_t>(m_Time);
    if (!animation->m_PerFrameDelay.empty()) {
        std::vector<int> const& delays = animation->m_PerFrameDelay;
        // With delays {100, 50, 200} and time 230 in frame 2, 150 has passed before the frame, so
        // the fade stands at 80 of 200: faded is 102 and alpha 153. A frame past the end of the
        // list gets delay 0.
        size_t const before = std::min(static_cast<size_t>(std::max(frame, 0)), delays.size());
        delay = before < delays.size() ? delays[before] : 0;
        time = static_cast<int32_t>(
            m_Time - static_cast<float>(std::accumulate(delays.begin(), delays.begin() + before, 0)));
    }
    // A frame without time shows no fade.
    int32_t const faded = delay > 0 ? static_cast<int32_t>(static_cast<double>(time % delay) / delay * 255.0) : 0;
    int32_t const alpha = std::clamp(255 - faded, 0, 255);
    // The neighbours wrap round: with 5 frames, frame 0 follows frame 4, and frame 4 leads to
    // frame 0.
    int32_t const previous = MapFrame(*animation, frame == 0 ? frameCount - 1 : frame - 1);
    int32_t const next = MapFrame(*animation, frame + 1 >= frameCount ? 0 : frame + 1);

    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    drawCel(previous);
    g.SetTintImages(false);
    drawCel(cel);
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, 255 - alpha));
    if (255 - alpha != 0)
        drawCel(next);
    g.PopState();
}

void CImage::Draw(Engine::Graphics& g, int32_t x, int32_t y)
{
    if (!m_Image)
        return;
    // A turned sprite is drawn as a single cel, without the blend. The test for a non-zero angle
    // also ends the recursion: DrawTransformed sends angle 0 back to Draw.
    if (m_DrawParams.m_Present && m_DiffAngle != 0.0f) {
        DrawTransformed(g, x, y, m_DiffAngle, static_cast<int32_t>(m_DrawParams.m_Pivot.m_X),
            static_cast<int32_t>(m_DrawParams.m_Pivot.m_Y));
        return;
    }
    DrawBlended(g, [&](int32_t cel) { DrawCel(g, x, y, cel); });
}

void CImage::DrawAtPos(Engine::Graphics& g)
{
    Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
}

void CImage::DrawCel(Engine::Graphics& g, int32_t x, int32_t y, int32_t cel)
{
    if (m_Image)
        DrawRegion(g, x, y, m_Image->GetCelRect(cel));
}

void CImage::DrawRegion(Engine::Graphics& g, int32_t x, int32_t y, Engine::Rect const& source)
{
    if (!m_Image)
        return;
    g.PushState();
    // Alpha 255 leaves tint and colour alone, so a fade colour set by DrawBlended still applies to
    // the cel.
    if (m_Alpha != 255) {
        g.SetTintImages(true);
        g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    }
    int32_t width = source.m_Width;
    int32_t height = source.m_Height;
    // A size with both parts non-zero replaces the source size; the scale then applies to
    // whichever was chosen.
    if (m_Size.m_X != 0.0f && m_Size.m_Y != 0.0f) {
        width = static_cast<int32_t>(m_Size.m_X);
        height = static_cast<int32_t>(m_Size.m_Y);
    }
    if (m_Scale != 1.0f) {
        width = static_cast<int32_t>(std::floor(static_cast<float>(width) * m_Scale));
        height = static_cast<int32_t>(std::floor(static_cast<float>(height) * m_Scale));
    }
    // Centring needs the final size, so it follows the scaling: a 64 by 32 source at scale 1.5
    // becomes 96 by 48, and position 100, 100 moves to 52, 76.
    if (m_Flags & CENTER_POS) {
        x -= width / 2;
        y -= height / 2;
    }
    Engine::Rect const destination(x, y, width, height);
    if (m_Flags & BOX_IMAGE)
        g.DrawImageBox(source, destination, m_Image);
    else if (m_Flags & MIRRORED)
        g.DrawImageToRectMirrored(m_Image, destination, source, true);
    else
        g.DrawImageToRect(m_Image, destination, source);
    g.PopState();
}

void CImage::DrawPart(Engine::Graphics& g, int32_t x, int32_t y, Engine::Rect const& source)
{
    DrawRegion(g, x, y, source);
}

void CImage::DrawRegionRotated(Engine::Graphics& g, int32_t x, int32_t y, double angle, Engine::Rect const& source,
    int32_t centerX, int32_t centerY)
{
    if (!m_Image)
        return;
    if (angle == 0.0) {
        DrawRegion(g, x, y, source);
        return;
    }
    g.PushState();
    if (m_Alpha != 255) {
        g.SetTintImages(true);
        g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    }
    int32_t const width = source.m_Width;
    int32_t const height = source.m_Height;
    if (m_Scale == 1.0f) {
        if (m_Flags & CENTER_POS) {
            x -= width / 2;
            y -= height / 2;
            // A pivot of -1, -1 means that the caller names none; a centred sprite then turns
            // about its middle.
            if (centerX == -1 && centerY == -1) {
                centerX = width / 2;
                centerY = height / 2;
            }
        }
        if (centerX != -1 && centerY != -1)
            g.DrawImageRotatedAround(m_Image, x, y, angle, centerX, centerY, &source);
        else
            g.DrawImageRotated(m_Image, x, y, angle, &source);
    } else {
        // With CENTER_POS the position goes on unchanged; otherwise half the unscaled source size
        // is added. The pivot arguments are not read in this branch.
        if (!(m_Flags & CENTER_POS)) {
            x += width / 2;
            y += height / 2;
        }
        Engine::AffineTransform transform;
        transform.Rotate(static_cast<float>(angle));
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        if (m_Size.m_X != 0.0f && m_Size.m_Y != 0.0f) {
            scaleX = m_Size.m_X / static_cast<float>(width);
            scaleY = m_Size.m_Y / static_cast<float>(height);
        }
        scaleX *= m_Scale;
        scaleY *= m_Scale;
        // Size and scale can cancel out: a width of 32 from a source of 64 at scale 2 gives 0.5 *
        // 2 = 1.
        if (scaleX != 1.0f || scaleY != 1.0f)
            transform.Scale(scaleX, scaleY);
        transform.Translate(static_cast<float>(x), static_cast<float>(y));
        g.DrawImageTransformed(m_Image, transform, source, 0.0f, 0.0f);
    }
    g.PopState();
}

void CImage::DrawTransformed(Engine::Graphics& g, int32_t x, int32_t y, float angle, int32_t centerX, int32_t centerY)
{
    if (!m_Image)
        return;
    // Angle 0 goes through Draw, which may still blend frames or apply m_DiffAngle; other angles
    // draw just the current cel.
    if (angle == 0.0f) {
        Draw(g, x, y);
        return;
    }
    DrawRegionRotated(g, x, y, angle, m_Image->GetCelRect(GetCelToDraw()), centerX, centerY);
}

void CImage::DrawFrameBlended(Engine::Graphics& g, int32_t x, int32_t y, float angle, int32_t centerX, int32_t centerY)
{
    if (!m_Image)
        return;
    DrawBlended(g, [&](int32_t cel) { DrawRegionRotated(g, x, y, angle, m_Image->GetCelRect(cel), centerX, centerY); });
}

void CImage::DrawOscillating(Engine::Graphics& g)
{
    if (!m_Image)
        return;
    if (m_Oscillation.m_Amplitude == 0.0f || m_Oscillation.m_Period == 0.0f) {
        g.DrawImage(m_Image, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
        return;
    }
    DrawRowWave(g, m_Image, m_Pos, m_Oscillation.m_Phase, m_Oscillation.m_Period, m_Oscillation.m_Amplitude);
}

// The image is used unchecked and the period is a divisor, so callers must rule out null and 0
// first.
void DrawRowWave(Engine::Graphics& g, Engine::Image* image, Engine::Vector2 const& position, float phase, float period,
    float amplitude)
{
    int32_t const width = image->GetWidth();
    int32_t const height = image->GetHeight();
    bool const floatPositions = DrawsAtFloatPositions();
    for (int32_t row = 0; row < height; ++row) {
        float const share = static_cast<float>(row) / static_cast<float>(height);
        // One full wave spans the height and weakens towards the bottom. With height 100,
        // amplitude 8 and phase 0, row 25 has share 0.25: the sine is about 1 and the offset 0.75
        // * 8 = 6.
        float const offset = std::sin(6.283f * phase / period + 6.283f * share) * ((1.0f - share) * amplitude);
        Engine::Rect const source(0, row, width, 1);
        float const x = position.m_X + offset;
        float const y = position.m_Y + static_cast<float>(row);
        if (floatPositions)
            g.DrawImageF(image, x, y, source);
        else
            g.DrawImageRegion(image, static_cast<int32_t>(x), static_cast<int32_t>(y), source);
    }
}

}
