#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/play/features/DropText.h"

namespace kelvo::level_effects {

// The height of the titles' font "FONT_BIG"; 0 when the font is missing.
float DropTitleHeight();

// A title of the level effects: the text in opaque white in "FONT_BIG",
// centred on x, starting one font height above the screen, its letters falling
// to targetY one after another (duration ms each, stagger ms apart, starting
// at startSpeed pixels per second). It draws itself from the layer list.
std::unique_ptr<CTextDropEffect> MakeDropTitle(
    std::string const& text, float x, float targetY, float startSpeed, int32_t duration, int32_t stagger);

}
