/*
 * Builds the drop text used for level titles, with one font lookup serving both the height and the
 * letters.
 */
#include "game/play/features/DropTitle.h"

#include "engine/graphics/Font.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo::level_effects {

namespace {

    Engine::Font* TitleFont()
    {
        return FindFontResource("FONT_BIG");
    }

}

float DropTitleHeight()
{
    Engine::Font* font = TitleFont();
    return font ? static_cast<float>(font->GetHeight()) : 0.0f;
}

std::unique_ptr<CTextDropEffect> MakeDropTitle(
    std::string const& text, float x, float targetY, float startSpeed, int32_t duration, int32_t stagger)
{
    auto title = std::make_unique<CTextDropEffect>(TitleFont());
    // The start y is a baseline, so one height above the edge keeps the letters out of sight until
    // they fall.
    title->SetText(text, Engine::Vector2(x, -DropTitleHeight()), targetY, Engine::Color(255, 255, 255, 255), startSpeed,
        duration, stagger);
    return title;
}

}
