#pragma once

#include <cstdint>

namespace Engine {

// A colour of four signed channels, nominally 0..255 each, alpha 255 opaque.
// The type does not clamp: drawing code that adds or scales colours may pass
// values outside the nominal range through it.
struct Color {
    int32_t m_Red = 0;
    int32_t m_Green = 0;
    int32_t m_Blue = 0;
    int32_t m_Alpha = 255;

    static const Color White;
    static const Color Black;

    constexpr Color() = default;
    constexpr Color(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255)
        : m_Red(red)
        , m_Green(green)
        , m_Blue(blue)
        , m_Alpha(alpha)
    {
    }

    // 0xAARRGGBB; an alpha byte of 0 reads as opaque, so 0xRRGGBB literals mean opaque colours.
    static constexpr Color FromPackedARGB(uint32_t value)
    {
        int32_t alpha = static_cast<int32_t>((value >> 24) & 0xFF);
        return Color(static_cast<int32_t>((value >> 16) & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
            static_cast<int32_t>(value & 0xFF), alpha == 0 ? 255 : alpha);
    }

    // Colour from the low 24 bits of value, alpha as given (0 stays 0).
    static constexpr Color FromPackedRGBAlpha(uint32_t value, int32_t alpha)
    {
        return Color(static_cast<int32_t>((value >> 16) & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
            static_cast<int32_t>(value & 0xFF), alpha);
    }

    static constexpr Color FromRGB(int32_t red, int32_t green, int32_t blue) { return Color(red, green, blue, 255); }
    static constexpr Color FromRGBArray(int32_t const* rgb) { return Color(rgb[0], rgb[1], rgb[2], 255); }

    // Packs the channels as 0xAARRGGBB without masking them: a channel outside
    // 0..255 spills into the bytes above it.
    constexpr uint32_t ToInt() const
    {
        uint32_t value = static_cast<uint32_t>(m_Alpha);
        value = (value << 8) | static_cast<uint32_t>(m_Red);
        value = (value << 8) | static_cast<uint32_t>(m_Green);
        value = (value << 8) | static_cast<uint32_t>(m_Blue);
        return value;
    }

    constexpr int32_t GetRed() const { return m_Red; }
    constexpr int32_t GetGreen() const { return m_Green; }
    constexpr int32_t GetBlue() const { return m_Blue; }
    constexpr int32_t GetAlpha() const { return m_Alpha; }

    // The system's 0x00BBGGRR colour value, built from the low byte of each channel.
    constexpr uint32_t ToColorRef() const
    {
        return (static_cast<uint32_t>(m_Red) & 0xFF) | ((static_cast<uint32_t>(m_Green) & 0xFF) << 8)
            | ((static_cast<uint32_t>(m_Blue) & 0xFF) << 16);
    }

    constexpr bool operator==(Color const& other) const
    {
        return m_Red == other.m_Red && m_Green == other.m_Green && m_Blue == other.m_Blue && m_Alpha == other.m_Alpha;
    }
    constexpr bool operator!=(Color const& other) const { return !(*this == other); }
};

inline constexpr Color Color::White{ 255, 255, 255, 255 };
inline constexpr Color Color::Black{ 0, 0, 0, 255 };

}
