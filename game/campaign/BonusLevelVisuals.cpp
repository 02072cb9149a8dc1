/*
 * Draws the moving light of a bonus level: scrolling strips for the waves and the light streams,
 * and a set of swinging, drifting, pulsing rays. Update only advances clocks, and Draw works out
 * each position, angle and alpha from them, so no drawn state builds up between frames. Strips
 * read their period once when built, while rays read most of their settings anew at each draw.
 * Both check their periods before drawing, because the layout and phase helpers divide by them
 * without a test of their own.
 */
#include "game/campaign/BonusLevelVisuals.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/support/DebugPrint.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"

namespace kelvo {

namespace {

    constexpr int32_t kScreenWidth = 1024;
    char const kGroup[] = "bonus_level";

    // The value starts at 0, so a setting that GetFloat doesn't fill in reads as 0, which the
    // drawing checks take as no period.
    float ReadFloat(std::string const& group, char const* name)
    {
        float value = 0.0f;
        CConstants::Instance().GetFloat(group, name, value);
        return value;
    }

    int32_t ReadInt(std::string const& group, char const* name)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(group, name, value);
        return value;
    }

    // Reads "%f %f" into the pair; a text that does not parse keeps it.
    void ReadPair(char const* name, float& first, float& second)
    {
        std::string text;
        CConstants::Instance().GetString(kGroup, name, text);
        // Both numbers are parsed into locals first, so a text with only one number changes
        // neither half of the pair.
        float a = 0.0f;
        float b = 0.0f;
        if (std::sscanf(text.c_str(), "%f %f", &a, &b) == 2) {
            first = a;
            second = b;
        }
    }

    void WarnOnce(char const* what)
    {
        // Draw would otherwise report the same problem at every frame. The list is shared by all
        // visuals, so several rays with bad settings give one message.
        static std::vector<std::string> s_Warned;
        if (std::find(s_Warned.begin(), s_Warned.end(), what) != s_Warned.end())
            return;
        s_Warned.emplace_back(what);
        Engine::DebugPrint(
            "The bonus level's %s has no period of its own (or a half period under 1 ms); it is not drawn\n", what);
    }

    constexpr float Radians(float degrees)
    {
        return degrees * 3.1415f / 180.0f;
    }

    // +1 in odd half periods, -1 in even ones, and how far into its half
    // period the time is (0 to 1).
    void HalfPeriodPhase(float time, float half, float& sign, float& fraction)
    {
        // With a half period of 500 and a time of 1200 the index is 2, the sign -1 and the
        // fraction 200 / 500 = 0.4. The half period must be at least 1, because it is cut to a
        // whole number for the remainder and 0 would divide by zero.
        auto const index = static_cast<int32_t>(time / half);
        sign = (index % 2 != 0) ? 1.0f : -1.0f;
        fraction = static_cast<float>(static_cast<int32_t>(time + half) % static_cast<int32_t>(half)) / half;
    }

    // The anchor and the swing limits of every ray, kept from the last text
    // that parsed.
    float s_RayX = 0.0f;
    float s_RayY = 0.0f;
    float s_AngleFrom = 0.0f;
    float s_AngleTo = 0.0f;

}

// For a 600-pixel image a quarter into its period, the source x is 150, the first piece covers 450
// pixels and one copy at 450 reaches 1050. Width and period must be positive, which CanDraw checks
// beforehand.
StripLayout LayOutStrip(int32_t width, float time, float period)
{
    StripLayout layout;
    layout.m_SourceX = static_cast<int32_t>(static_cast<float>(width) * time / period);
    int32_t const first = width - layout.m_SourceX;
    int32_t const copies = (kScreenWidth - first) / width + 1;
    for (int32_t i = 0; i < copies; ++i)
        layout.m_CopyOffsets.push_back(first + i * width);
    return layout;
}

CScrollingStrip::CScrollingStrip(std::string const& imageId, float period)
    : CImage(imageId)
    , m_Period(period)
{
}

void CScrollingStrip::Update(float elapsed)
{
    // After each update the time is below a positive period, so the source x in LayOutStrip stays
    // inside the image and the first piece is never empty.
    m_Time += elapsed;
    if (m_Time >= m_Period)
        m_Time = 0.0f;
}

// A missing picture is passed over silently; only a missing period is reported. DrawStrip uses the
// image and divides by the period, so it may run only after this returned true.
bool CScrollingStrip::CanDraw(char const* what) const
{
    if (!m_Image || m_Image->GetWidth() <= 0)
        return false;
    if (m_Period <= 0.0f) {
        WarnOnce(what);
        return false;
    }
    return true;
}

void CScrollingStrip::DrawStrip(Engine::Graphics& g, float originX, float originY)
{
    int32_t const width = m_Image->GetWidth();
    int32_t const height = m_Image->GetHeight();
    StripLayout const layout = LayOutStrip(width, m_Time, m_Period);
    auto const y = static_cast<int32_t>(originY);
    DrawPart(g, static_cast<int32_t>(originX), y, Engine::Rect(layout.m_SourceX, 0, width - layout.m_SourceX, height));
    for (int32_t offset : layout.m_CopyOffsets)
        Draw(g, static_cast<int32_t>(originX + static_cast<float>(offset)), y);
}

CBonusLevelWaves::CBonusLevelWaves()
    : CScrollingStrip("IMAGE_BONUS_WAVES", ReadFloat(kGroup, "time_wave"))
{
}

void CBonusLevelWaves::Draw(Engine::Graphics& g)
{
    if (!CanDraw("waves"))
        return;
    g.PushState();
    // The strip fades with the colour already set on the graphics: an alpha_wave of 200 under a
    // current alpha of 155 gives 100, and the result stops at 0. The current colour has to be read
    // before SetColor replaces it.
    int32_t const alpha = std::max(g.GetColor().m_Alpha + ReadInt(kGroup, "alpha_wave") - 255, 0);
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    DrawStrip(g, 0.0f, 0.0f);
    g.PopState();
}

// These settings are read once, so a later change of the constants doesn't reach a stream that
// already exists.
CBonusLevelStreams::CBonusLevelStreams(std::string const& imageId)
    : CScrollingStrip(imageId, ReadFloat(imageId, "time_stream"))
    , m_Alpha(ReadInt(imageId, "alpha_stream"))
    , m_Additive(ReadInt(imageId, "additive_mode") != 0)
{
    std::string text;
    CConstants::Instance().GetString(imageId, "pos_stream", text);
    // The scan may have stored the first number before it failed at the second, so a partial
    // result is put back to the default position.
    if (std::sscanf(text.c_str(), "%f %f", &m_Pos.m_X, &m_Pos.m_Y) != 2)
        m_Pos = Engine::Vector2();
}

void CBonusLevelStreams::Draw(Engine::Graphics& g)
{
    if (!CanDraw("light stream"))
        return;
    g.PushState();
    g.SetTintImages(true);
    // Unlike the waves, a stream uses its own alpha alone and takes no account of the alpha set
    // before.
    g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    g.SetDrawMode(m_Additive ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL);
    DrawStrip(g, m_Pos.m_X, m_Pos.m_Y);
    g.PopState();
}

// The phase shifts only the swing and drift clock. The alpha clock starts at 0 in each ray, so the
// rays of one set pulse in step.
CRayBonusLevel::CRay::CRay(float period, float phase, int32_t alphaFrom, int32_t alphaTo)
    : CImage("IMAGE_BONUS_UNDERWATER_LIGHT")
    , m_Time(phase)
    , m_Period(period)
    , m_AlphaFrom(alphaFrom)
    , m_AlphaTo(alphaTo)
{
}

void CRayBonusLevel::CRay::Update(float elapsed)
{
    m_Time += elapsed;
    m_AlphaTime += elapsed;
    // Turning the direction as the clock restarts keeps the drift continuous: a forward pass ends
    // at plus half the distance, and the backward pass starts there.
    if (m_Time >= m_Period) {
        m_Time = 0.0f;
        m_Forward = !m_Forward;
    }
    if (m_AlphaTime >= m_Period)
        m_AlphaTime = 0.0f;
}

// For limits 10 and 30 degrees, an even half swing starts at 20 + 10 = 30 and ends at 30 - 20 =
// 10; the odd one that follows runs from 10 back to 30. The ends meet, so the ray doesn't jump.
// halfSwing must be at least 1, as HalfPeriodPhase requires.
float RaySwingAngle(float time, float halfSwing, float fromDegrees, float toDegrees)
{
    float sign = 0.0f;
    float fraction = 0.0f;
    HalfPeriodPhase(time, halfSwing, sign, fraction);
    float const span = toDegrees - fromDegrees;
    return Radians(fromDegrees + span / 2.0f) - sign * Radians(span / 2.0f) + fraction * sign * Radians(span);
}

void CRayBonusLevel::CRay::Draw(Engine::Graphics& g)
{
    if (!m_Image)
        return;
    bool const additive = ReadInt(kGroup, "ray_draw_mode_additive") != 0;
    float const distance = ReadFloat(kGroup, "ray_dist");
    ReadPair("ray_pos", s_RayX, s_RayY);
    float const swings = ReadFloat(kGroup, "ray_rot_count");
    float const pulses = ReadFloat(kGroup, "ray_alph_change_count");
    ReadPair("ray_rot_angle", s_AngleFrom, s_AngleTo);
    // This test has to precede the divisions below, and the one after them keeps HalfPeriodPhase
    // from a remainder by 0.
    if (m_Period <= 0.0f || swings <= 0.0f || pulses <= 0.0f) {
        WarnOnce("ray");
        return;
    }
    // A period of 6000 with 3 swings gives half swings of 1000, so the ray goes there and back
    // three times per period.
    float const halfSwing = m_Period / (2.0f * swings);
    float const halfPulse = m_Period / (2.0f * pulses);
    if (halfSwing < 1.0f || halfPulse < 1.0f) {
        WarnOnce("ray");
        return;
    }
    float const angle = RaySwingAngle(m_Time, halfSwing, s_AngleFrom, s_AngleTo);
    // A distance of 200 moves the ray from -100 to +100 around its anchor on a forward pass, and
    // back again on the next.
    float const offset = (m_Forward ? 1.0f : -1.0f) * distance * (m_Time / m_Period - 0.5f);
    float sign = 0.0f;
    float fraction = 0.0f;
    HalfPeriodPhase(m_AlphaTime, halfPulse, sign, fraction);
    auto const span = static_cast<float>(m_AlphaTo - m_AlphaFrom);
    // The same curve as the swing: from the second alpha to the first in even half pulses, and
    // back in odd ones. The next line then takes off as much as the current colour lacks of 255.
    float const pulse = static_cast<float>(m_AlphaFrom) + span / 2.0f - sign * span / 2.0f + fraction * sign * span;
    float const alpha = std::max(pulse - static_cast<float>(255 - g.GetColor().m_Alpha), 0.0f);
    g.PushState();
    g.SetDrawMode(additive ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL);
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, static_cast<int32_t>(alpha)));
    DrawTransformed(g, static_cast<int32_t>(s_RayX + offset),
        static_cast<int32_t>(s_RayY - static_cast<float>(m_Image->GetHeight() / 2)), angle, 0, 0);
    g.PopState();
}

CRayBonusLevel::CRayBonusLevel()
{
    int32_t const count = ReadInt(kGroup, "ray_count");
    float const period = ReadFloat(kGroup, "ray_time");
    std::string text;
    CConstants::Instance().GetString(kGroup, "ray_alphas", text);
    std::vector<int32_t> alphas;
    ParseIntList(text + " ", alphas);
    // The list holds two alphas per ray, from and to; a ray whose numbers are missing gets 0 for
    // them.
    auto const alpha = [&alphas](size_t index) { return index < alphas.size() ? alphas[index] : 0; };
    // The first ray is made whatever the count says. The others spread over the period: 5 rays at
    // a period of 8000 start at 0, 2000, 4000, 6000 and 8000, and the last one turns round at its
    // first update. With a count of 1 the loop doesn't run, so count - 1 is never 0 as a divisor.
    m_Rays.push_back(std::make_shared<CRay>(period, 0.0f, alpha(0), alpha(1)));
    for (int32_t k = 1; k < count; ++k)
        m_Rays.push_back(std::make_shared<CRay>(period, period * static_cast<float>(k) / static_cast<float>(count - 1),
            alpha(2 * static_cast<size_t>(k)), alpha(2 * static_cast<size_t>(k) + 1)));
}

void CRayBonusLevel::Update(float elapsed)
{
    for (std::shared_ptr<CRay> const& ray : m_Rays)
        ray->Update(elapsed);
}

void CRayBonusLevel::Draw(Engine::Graphics& g)
{
    for (std::shared_ptr<CRay> const& ray : m_Rays)
        ray->Draw(g);
}

}
