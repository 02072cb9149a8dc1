/*
 * Keeps the pictures of one map dot in step with its flags, tests points against it and draws it.
 * The three setters store their flag and go through UpdateImages, which picks the state image and
 * the picture inside; Contains and Draw then work from that choice, so a flag written directly
 * would leave them with the old image. Update and Draw share m_GlowTime, from which the glow's
 * scale and angle are both derived.
 */
#include "game/screens/MapDot.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "game/core/data/Constants.h"
#include "game/screens/Map.h"

namespace kelvo {

namespace {

    char const kGlowGroup[] = "glow_button_map";

    // The dot images by type (small, big, star) and state.
    struct DotImages {
        char const* m_Current;
        char const* m_Off;
        char const* m_Over;
        char const* m_None;
    };
    // The rows are picked by position in UpdateImages: 0 small, 1 big, 2 star.
    DotImages const kDotImages[] = {
        { "IMAGE_GUI_MAP_SMALLDOT_PRESS", "IMAGE_GUI_MAP_SMALLDOT_OFF", "IMAGE_GUI_MAP_SMALLDOT_OVER",
            "IMAGE_GUI_MAP_SMALLDOT" },
        { "IMAGE_GUI_MAP_BIGDOT_PRESS", "IMAGE_GUI_MAP_BIGDOT_OFF", "IMAGE_GUI_MAP_BIGDOT_OVER",
            "IMAGE_GUI_MAP_BIGDOT" },
        { "IMAGE_GUI_MAP_STARDOT_PRESS", "IMAGE_GUI_MAP_STARDOT_OFF", "IMAGE_GUI_MAP_STARDOT_OVER",
            "IMAGE_GUI_MAP_STARDOT" },
    };

    int32_t GlowInt(char const* name)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(kGlowGroup, name, value);
        return value;
    }

    // The share (0 to 1) of a period that the time has run; a period of 0 or
    // less stands still at 0.
    float PeriodShare(float time, int32_t period)
    {
        if (period <= 0)
            return 0.0f;
        // The time is cut to a whole number before the remainder is taken: 2500.7 with a period of
        // 1000 gives 500 / 1000 = 0.5.
        return static_cast<float>(static_cast<int32_t>(time) % period) / static_cast<float>(period);
    }

}

CMapDot::CMapDot(Engine::Vector2 const& pos, int32_t type, std::string const& image, Engine::Vector2 const& imageOffset,
    std::string const& lockedImage)
    : m_Type(type)
    , m_Pos(pos)
    , m_Content(image, static_cast<int32_t>(imageOffset.m_X), static_cast<int32_t>(imageOffset.m_Y))
    , m_LockedImage(FindImageResource(lockedImage))
    , m_Glow("IMAGE_GUI_MAP_GLOW_ACTIVE_BUTTON", 0, 0)
{
    // The level's own picture is remembered because UpdateImages puts the locked picture in its
    // place and has to bring it back later. This must come before the first UpdateImages, which
    // reads it.
    m_ContentImage = m_Content.m_Image;
    m_Content.AddFlags(CImage::CENTER_POS);
    m_Glow.AddFlags(CImage::CENTER_POS);
    UpdateImages();
}

void CMapDot::SetOver(bool over)
{
    m_Over = over;
    UpdateImages();
}

void CMapDot::SetCurrent(bool current)
{
    m_Current = current;
    UpdateImages();
}

void CMapDot::SetOff(bool off)
{
    m_Off = off;
    UpdateImages();
}

void CMapDot::UpdateImages()
{
    if (m_Off) {
        m_Content.SetImageHandle(m_LockedImage);
        // The alpha comes from the configuration unchecked, so it is brought into 0 to 255 here.
        m_Content.SetAlpha(std::clamp(CMap::s_Config.m_GrayImageAlpha, 0, 255));
    } else {
        m_Content.SetImageHandle(m_ContentImage);
        m_Content.SetAlpha(255);
    }
    // A type other than SMALL and BIG takes the star row, so a stray number from the table cannot
    // index past the end.
    DotImages const& images = kDotImages[m_Type == SMALL ? 0 : m_Type == BIG ? 1 : 2];
    // The first flag that holds decides: the chosen state hides the locked one, and a locked dot
    // under the mouse keeps its locked image.
    char const* id = m_Current ? images.m_Current : m_Off ? images.m_Off : m_Over ? images.m_Over : images.m_None;
    m_StateImage = FindImageResource(id);
}

bool CMapDot::Contains(int32_t x, int32_t y) const
{
    if (!m_StateImage)
        return false;
    int32_t const width = m_StateImage->GetWidth();
    int32_t const height = m_StateImage->GetHeight();
    // The same halving as in Draw, so the area tested is the area of the image drawn. A width of
    // 33 at x 100 covers 84 to 116.
    int32_t const left = static_cast<int32_t>(m_Pos.m_X) - width / 2;
    int32_t const top = static_cast<int32_t>(m_Pos.m_Y) - height / 2;
    return x >= left && x < left + width && y >= top && y < top + height;
}

void CMapDot::Update(float elapsed)
{
    if (!m_Current)
        return;
    // The time stands still while the dot is not chosen, so the glow goes on from where it
    // stopped.
    m_GlowTime += elapsed;
    float const base
        = CConstants::Instance().GetFloatValue(kGlowGroup, m_Type == SMALL ? "scale_for_small" : "scale_for_big");
    // The sine runs from -1 to 1 over a period; a delta_scale of 10 swings the scale between 0.9
    // and 1.1 times the base.
    float const pulse = std::sin(6.28f * PeriodShare(m_GlowTime, GlowInt("period_scaling")));
    m_Glow.SetScale(base * (1.0f + pulse * static_cast<float>(GlowInt("delta_scale")) / 100.0f));
}

void CMapDot::Draw(Engine::Graphics& g)
{
    int32_t const x = static_cast<int32_t>(m_Pos.m_X);
    int32_t const y = static_cast<int32_t>(m_Pos.m_Y);
    if (m_Current) {
        // The saved state keeps the tint and the additive mode from reaching the dot drawn on top.
        g.PushState();
        g.SetTintImages(true);
        g.SetColor(Engine::Color::White);
        if (GlowInt("additive_mode") != 0)
            g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
        float const angle = PeriodShare(m_GlowTime, GlowInt("period_rotating")) * -6.28f;
        m_Glow.DrawTransformed(g, x, y, angle, -1, -1);
        g.PopState();
    }
    if (m_StateImage)
        g.DrawImage(m_StateImage, x - m_StateImage->GetWidth() / 2, y - m_StateImage->GetHeight() / 2);
    if (m_Content.m_Image) {
        g.PushState();
        // The content's position is an offset from the dot's centre, so the origin is moved there
        // first: an offset of (5, -3) on a dot at (300, 200) lands at (305, 197).
        g.Translate(x, y);
        m_Content.DrawAtPos(g);
        g.PopState();
    }
}

}
