#pragma once

#include <string>

#include "engine/graphics/Font.h"
#include "tests/game/core/RecordingImage.h"

// A font of 8-pixel characters that draws nothing but notes every string it is
// asked to draw, as a call "text:<string>" at the baseline point, in the
// recording target's list, so that tests see texts and images in draw order.
class RecordingFont : public Engine::Font {
public:
    explicit RecordingFont(RecordingImage& target)
        : m_Target(target)
    {
        m_Ascent = 10;
        m_Height = 12;
        m_LineSpacingOffset = 3;
    }

    int StringWidth(std::string const& text) override { return 8 * static_cast<int>(text.size()); }
    void DrawString(Engine::Graphics*, int x, int y, std::string const& text, Engine::Color const& color,
        Engine::Rect const&) override
    {
        m_Target.m_Calls.push_back({ "text:" + text, Engine::Rect(x, y, 0, 0), Engine::Rect(), color });
    }

private:
    RecordingImage& m_Target;
};
