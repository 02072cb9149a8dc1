#include "engine/graphics/Graphics.h"

#include "engine/graphics/Font.h"

namespace Engine {

int Graphics::DrawColorCodedString(std::string const& text, int x, int y, int width, int justification, bool draw,
    int start, int count, int oldColor)
{
    return 0;
}

int Graphics::DrawColorCodedStringLimited(std::string const& text, int x, int y, int width, int justification,
    bool draw, int start, int count, int oldColor, int maxChars)
{
    return 0;
}

int Graphics::DrawWrappedText(Rect const& rect, std::string const& text, int lineSpacing, int justification,
    int* outMaxWidth, int maxChars, int* inOutLastWidth)
{
    return 0;
}

int Graphics::GetWrappedTextHeight(int width, std::string const& text, int lineSpacing, int* outMaxWidth)
{
    return 0;
}

}
