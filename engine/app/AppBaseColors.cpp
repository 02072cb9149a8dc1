// Colour conversions between RGB and HSL, packed 0xAARRGGBB and 0xAALLSSHH
// (lightness in the red byte, saturation in the green one, hue in the blue
// one), every component 0..255 and the hue's 256 steps the whole circle.
#include "engine/app/AppBase.h"

#include <algorithm>

namespace Engine {

uint32_t AppBase::HSLToRGB(int h, int s, int l)
{
    int m2 = l < 128 ? l * (s + 255) / 255 : s + l - s * l / 255;
    int m1 = 2 * l - m2;
    int sextant = (6 * h) / 256;
    int f = 6 * (h - sextant * 256 / 6);
    int rising = std::min(static_cast<int>(m1 + (m2 - m1) * f / 255.0), 255);
    int falling = std::max(static_cast<int>(m2 - (m2 - m1) * f / 255.0), 0);
    int r = 0;
    int g = 0;
    int b = 0;
    switch (sextant) {
    case 0: r = m2, g = rising, b = m1; break;
    case 1: r = falling, g = m2, b = m1; break;
    case 2: r = m1, g = m2, b = rising; break;
    case 3: r = m1, g = falling, b = m2; break;
    case 4: r = rising, g = m1, b = m2; break;
    default: r = m2, g = m1, b = falling; break;
    }
    return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8)
        | static_cast<uint32_t>(b & 0xFF);
}

uint32_t AppBase::RGBToHSL(int r, int g, int b)
{
    int maximum = std::max({ r, g, b });
    int minimum = std::min({ r, g, b });
    int l = (maximum + minimum) / 2;
    int d = maximum - minimum;
    int h = 0;
    int s = 0;
    if (d != 0) {
        s = l <= 128 ? 256 * d / (maximum + minimum) : 256 * d / (512 - maximum - minimum);
        int h6 = 0;
        if (r == maximum)
            h6 = g == minimum ? 256 * (maximum - b) / d + 1280 : 256 * (g - maximum) / d + 256;
        else if (g == maximum)
            h6 = b == minimum ? 256 * (maximum - r) / d + 256 : 256 * (b - maximum) / d + 768;
        else
            h6 = r == minimum ? 256 * (maximum - g) / d + 768 : 256 * (r - maximum) / d + 1280;
        h = h6 / 6;
    }
    // A saturation or hue of 256 is kept at 255 so it stays in its own byte.
    s = std::min(s, 255);
    h = std::min(h, 255);
    return 0xFF000000u | (static_cast<uint32_t>(l) << 16) | (static_cast<uint32_t>(s) << 8) | static_cast<uint32_t>(h);
}

void AppBase::ConvertHSLToRGB(uint32_t const* source, uint32_t* destination, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t hsl = source[i];
        uint32_t rgb = HSLToRGB(
            static_cast<int>(hsl & 0xFF), static_cast<int>((hsl >> 8) & 0xFF), static_cast<int>((hsl >> 16) & 0xFF));
        destination[i] = (hsl & 0xFF000000u) | (rgb & 0x00FFFFFFu);
    }
}

void AppBase::ConvertRGBToHSL(uint32_t const* source, uint32_t* destination, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t rgb = source[i];
        uint32_t hsl = RGBToHSL(
            static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
        destination[i] = (rgb & 0xFF000000u) | (hsl & 0x00FFFFFFu);
    }
}

}
