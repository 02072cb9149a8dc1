/*
 * Makes stars flash on an element's cells and lets the element glow from time to time, with ranges
 * taken from one global settings object. Each star cycles through waiting, being placed and
 * playing its animation once, while a glow is a separate effect created, updated, drawn and
 * released here. Without a bonus, Update starts nothing new and finishes when all has run out. The
 * constants must be read before an effect is built, since the number of stars and their pauses are
 * fixed then.
 */
#include "game/play/effects/BonusEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/core/data/Conversions.h"
#include "game/core/text/TextUtilities.h"
#include "game/play/effects/GlowEffects.h"
#include "game/play/element/Element.h"

namespace kelvo {

BonusEffectSettings g_BonusEffectSettings;

namespace {

    std::string Value(std::map<std::string, std::string> const& values, char const* name)
    {
        auto const found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }

    // "%i %i %i %i": red, green, blue, alpha.
    Engine::Color ColorValue(std::string const& text)
    {
        std::vector<int32_t> numbers;
        ParseIntList(text + " ", numbers);
        numbers.resize(4, 0);
        return Engine::Color(numbers[0], numbers[1], numbers[2], numbers[3]);
    }

    // min + random mod (max - min + 1); one draw per channel in the order alpha,
    // red, green, blue.
    int32_t RandomBetween(int32_t low, int32_t high)
    {
        // Both ends can come up: 10 and 12 give a range of 3, so 10, 11 or 12. With high below low
        // the result is low and no number is drawn.
        int32_t const range = high - low + 1;
        return range > 0 ? low + Rand() % range : low;
    }

    Engine::Color RandomColor(Engine::Color const& low, Engine::Color const& high)
    {
        // Separate statements fix the order of the draws; as constructor arguments the calls could
        // run in another order.
        int32_t const alpha = RandomBetween(low.m_Alpha, high.m_Alpha);
        int32_t const red = RandomBetween(low.m_Red, high.m_Red);
        int32_t const green = RandomBetween(low.m_Green, high.m_Green);
        int32_t const blue = RandomBetween(low.m_Blue, high.m_Blue);
        return Engine::Color(red, green, blue, alpha);
    }

    // A pause drawn from min + random mod trunc(max - min + 1); pauses whose
    // range truncates below 1 are 0 instead of a division by zero.
    float RandomPause(float low, float high)
    {
        // Limits of 100 and 250.5 give 151.5, truncated to 151, so the pause is 100 plus 0 to 150.
        int32_t const range = static_cast<int32_t>(high - low + 1.0f);
        return range >= 1 ? low + static_cast<float>(Rand() % range) : 0.0f;
    }

}

void ReadBonusEffectConstants(std::map<std::string, std::string> const& values)
{
    BonusEffectSettings& s = g_BonusEffectSettings;
    StringToInt(Value(values, "min_delay"), s.m_MinDelay);
    StringToInt(Value(values, "max_delay"), s.m_MaxDelay);
    StringToFloat(Value(values, "size_k"), s.m_SizeK);
    StringToFloat(Value(values, "min_scale"), s.m_MinScale);
    StringToFloat(Value(values, "max_scale"), s.m_MaxScale);
    StringToFloat(Value(values, "min_flash_pause"), s.m_MinFlashPause);
    StringToFloat(Value(values, "max_flash_pause"), s.m_MaxFlashPause);
    StringToFloat(Value(values, "flash_time"), s.m_FlashTime);
    s.m_MinColor = ColorValue(Value(values, "min_color"));
    s.m_MaxColor = ColorValue(Value(values, "max_color"));
}

}

namespace kelvo::element_effects {

Engine::Vector2 RandomPointInCell(int32_t column, int32_t row)
{
    // The line is the right edge of a triangle with corners near (0, 0), (40, 0) and (20, 35). A
    // point beyond it lies in the rhombus's other half and is moved back: dx 30 and dy 30 give
    // about (45, 26), which becomes (25, 9).
    static float const kSlope = std::tan(2.0943334f);
    static float const kIntercept = 35.0f - 40.0f * kSlope * 0.5f;
    float const dx = static_cast<float>(Rand() % 40);
    float const dy = static_cast<float>(Rand() % 40);
    float x = dx + std::cos(1.0471667f) * dy;
    float y = std::sin(1.0471667f) * dy;
    if (kSlope * x + kIntercept - y <= 0.0f) {
        x -= 20.0f;
        y = 35.0f - y;
    }
    // Neighbouring triangles point opposite ways, so cells with an even sum are mirrored top to
    // bottom. A column adds only 20, half a triangle's width, because neighbours interlock.
    if ((column + row) % 2 == 0)
        y = 35.0f - y;
    return Engine::Vector2(x + 20.0f * static_cast<float>(column), y + 35.0f * static_cast<float>(row));
}

CBonusEffect::CBonusEffect(CElement& element)
{
    BonusEffectSettings const& settings = g_BonusEffectSettings;
    for (uint8_t const flag : element.GetShapes()[0])
        m_CellCount += flag;
    // Truncated: 4 cells and a factor of 1.6 give 6 stars. A negative product becomes 0 before the
    // cast to size_t, where it would turn into a huge count.
    int32_t const count = static_cast<int32_t>(static_cast<float>(m_CellCount) * settings.m_SizeK);
    m_Stars.resize(static_cast<size_t>(std::max(count, 0)));
    for (Star& star : m_Stars) {
        // A first delay below 1 ms of range is 0: the star flashes at once.
        star.m_Delay = settings.m_MaxDelay >= 1 ? static_cast<float>(Rand() % settings.m_MaxDelay) : 0.0f;
        star.m_MinPause = static_cast<float>(settings.m_MinDelay);
        star.m_MaxPause = static_cast<float>(settings.m_MaxDelay);
        star.m_Sprite.SetFlags(CImage::CENTER_POS | CImage::STOP_ANIMATION);
        star.m_Sprite.RandomizeTime();
    }
}

void CBonusEffect::PlaceStar(Star& star, CElement& element)
{
    BonusEffectSettings const& settings = g_BonusEffectSettings;
    ElementShape const& shape = element.GetShapes()[0];
    // Needs at least one cell, which Update checks before it calls; a remainder by 0 is undefined.
    int32_t k = Rand() % m_CellCount;
    int32_t column = 0;
    int32_t row = 0;
    // Walks the set cells until k runs out: with k at 2, two set cells are passed, the third is
    // taken and k drops to -1, which ends both loops. This agrees with m_CellCount as long as the
    // flags are 0 or 1.
    for (int32_t i = 0; i < 5 && k >= 0; ++i) {
        for (int32_t j = 0; j < 5 && k >= 0; ++j) {
            if (shape[static_cast<size_t>(5 * i + j)] == 0)
                continue;
            if (k-- == 0) {
                column = i;
                row = j;
            }
        }
    }
    Engine::Vector2 point = RandomPointInCell(column, row);
    Engine::Vector2 const base = element.GetBaseCenter();
    point = Engine::Vector2(point.m_X - base.m_X, point.m_Y - base.m_Y);
    float const angle = element.GetDrawAngle();
    RotateVector(point, -angle);
    star.m_X = point.m_X;
    star.m_Y = point.m_Y;
    star.m_Color = RandomColor(settings.m_MinColor, settings.m_MaxColor);
    star.m_Angle = angle;
    star.m_Sprite.SetScale(
        settings.m_MinScale + (settings.m_MaxScale - settings.m_MinScale) * static_cast<float>(Rand() % 100) / 100.0f);
    star.m_Sprite.PlayAnimationOnce();
    star.m_Flashing = true;
}

void CBonusEffect::UpdateStar(Star& star, float elapsed)
{
    star.m_Sprite.Update(elapsed);
    if (star.m_Flashing) {
        if (!star.m_Sprite.IsAnimatingOnce()) {
            star.m_Flashing = false;
            star.m_Delay = RandomPause(star.m_MinPause, star.m_MaxPause);
        }
        return;
    }
    star.m_Delay = std::max(0.0f, star.m_Delay - elapsed);
}

void CBonusEffect::Update(float elapsed, CElement& element)
{
    if (m_Finished)
        return;
    auto const idle = [](Star const& star) { return !star.m_Flashing && star.m_Delay <= 0.0f; };
    if (element.m_Bonus.GetType() == CBonus::NONE) {
        if (m_Glow && m_Glow->IsFinished())
            m_Glow.reset();
        // A star still waiting out its pause keeps the effect alive too, because idle needs a
        // delay of 0.
        if (!m_Glow && std::all_of(m_Stars.begin(), m_Stars.end(), idle))
            m_Finished = true;
    } else {
        BonusEffectSettings const& settings = g_BonusEffectSettings;
        m_GlowPause -= elapsed;
        // The pause also runs down during a glow, so it counts from start to start, and a glow
        // that outlasts it delays the next one. It begins at 0, so the first update that finds a
        // bonus starts a glow.
        if (m_GlowPause <= 0.0f && !m_Glow) {
            m_GlowPause = RandomPause(settings.m_MinFlashPause, settings.m_MaxFlashPause);
            Engine::Color const color = RandomColor(settings.m_MinColor, settings.m_MaxColor);
            // The alpha is scaled from 0..255 down to 0..45, so 200 becomes 35.
            m_Glow = std::make_shared<CLightenEffect>(element,
                Engine::Color(color.m_Red, color.m_Green, color.m_Blue,
                    static_cast<int32_t>(static_cast<float>(color.m_Alpha) / 255.0f * 45.0f)),
                static_cast<int32_t>(settings.m_FlashTime));
        }
        if (m_Glow && m_Glow->IsFinished())
            m_Glow.reset();
        if (m_CellCount > 0) {
            for (Star& star : m_Stars) {
                if (idle(star))
                    PlaceStar(star, element);
            }
        }
    }
    for (Star& star : m_Stars)
        UpdateStar(star, elapsed);
    if (m_Glow)
        m_Glow->Update(elapsed, element);
}

void CBonusEffect::DrawOver(Engine::Graphics& g, CElement& element)
{
    if (m_Glow)
        m_Glow->DrawOver(g, element);
    float const angle = element.GetDrawAngle();
    for (Star& star : m_Stars) {
        if (!star.m_Flashing)
            continue;
        g.PushState();
        g.SetTintImages(true);
        g.SetColor(star.m_Color);
        Engine::Vector2 point(star.m_X, star.m_Y);
        // The point was stored already turned by the angle at placing, so only the turn since then
        // is applied: placed at 1.0 and drawn at 1.5, it turns by a further 0.5 and stays on its
        // cell.
        RotateVector(point, -(angle - star.m_Angle));
        star.m_Sprite.Draw(g, static_cast<int32_t>(point.m_X + element.m_Pos.m_X),
            static_cast<int32_t>(point.m_Y + element.m_Pos.m_Y));
        g.PopState();
    }
}

}
