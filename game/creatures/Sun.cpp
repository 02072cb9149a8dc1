#include "game/creatures/Sun.h"

#include <algorithm>
#include <cmath>

#include "game/core/data/XmlDataReader.h"

namespace kelvo {

namespace {

    constexpr char const* kTable = "sun";
    constexpr char const* kColumns[] = { "intensity", "acc", "back_acc", "scaling", "back_scaling", "scaling_time",
        "back_scaling_time", "alpha", "back_alpha", "alpha_time", "back_alpha_time" };
    // Degrees to radians as the sun's data is meant: pi taken as 3.1415.
    constexpr double kRadiansPerDegree = 0.017452778294682503;

    // A 0..255 channel from a float, whatever the data gave (NaN reads 0).
    int32_t Channel(double value)
    {
        if (!(value > 0.0))
            return 0;
        return value >= 255.0 ? 255 : static_cast<int32_t>(value);
    }

    // A screen coordinate truncated toward zero; one that is no number or far
    // off the screen cannot become an int as it stands.
    int32_t Pixel(float value)
    {
        return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -1.0e6f, 1.0e6f)) : 0;
    }

    // A phase past its period starts over from the whole milliseconds it ran
    // over; a period of 0 or less never wraps (the pulse holds its low value).
    void Wrap(float& phase, int32_t period)
    {
        if (period > 0 && phase > static_cast<float>(period))
            phase = static_cast<float>(std::fmod(std::trunc(static_cast<double>(phase)), period));
    }

}

CSun::Settings CSun::s_Settings;

CSun::CSun(Engine::Vector2 const& position)
    : CLightSource(position, Engine::Color(255, 255, 255, Channel(s_Settings.m_Intensity * 255.0)))
    , m_Image("IMAGE_SUN", 0, 0)
    , m_BackImage("IMAGE_SUN_BACK", 0, 0)
{
    m_Image.AddFlags(CImage::CENTER_POS);
    m_BackImage.AddFlags(CImage::CENTER_POS);
}

float CSun::Pulse(float phase, int32_t period, Engine::Vector2 const& range)
{
    float const low = range.m_X;
    float const high = range.m_Y;
    if (period <= 0)
        return low;
    double const half = period * 0.5;
    if (phase >= static_cast<float>(period / 2))
        return static_cast<float>(high + (low - high) * (phase - half) / half);
    return static_cast<float>(low + (high - low) * phase / half);
}

void CSun::Update(float elapsed)
{
    Settings const& s = s_Settings;
    m_ScaleTime += elapsed;
    m_BackScaleTime += elapsed;
    m_AlphaTime += elapsed;
    m_BackAlphaTime += elapsed;
    Wrap(m_ScaleTime, s.m_ScalingTime);
    Wrap(m_BackScaleTime, s.m_BackScalingTime);
    Wrap(m_AlphaTime, s.m_AlphaTime);
    Wrap(m_BackAlphaTime, s.m_BackAlphaTime);
    m_Image.SetScale(Pulse(m_ScaleTime, s.m_ScalingTime, s.m_Scaling));
    m_BackImage.SetScale(Pulse(m_BackScaleTime, s.m_BackScalingTime, s.m_BackScaling));
    m_Image.m_Alpha = Channel(std::trunc(Pulse(m_AlphaTime, s.m_AlphaTime, s.m_Alpha)));
    m_BackImage.m_Alpha = Channel(std::trunc(Pulse(m_BackAlphaTime, s.m_BackAlphaTime, s.m_BackAlpha)));
    m_Image.Update(elapsed);
    m_BackImage.Update(elapsed);
    m_Angle += static_cast<float>(static_cast<double>(s.m_Acc) * elapsed / 1000.0);
    m_BackAngle += static_cast<float>(static_cast<double>(s.m_BackAcc) * elapsed / 1000.0);
}

void CSun::Draw(Engine::Graphics& g)
{
    int32_t const x = Pixel(m_Position.m_X);
    int32_t const y = Pixel(m_Position.m_Y);
    m_BackImage.DrawTransformed(g, x, y, m_BackAngle, -1, -1);
    m_Image.DrawTransformed(g, x, y, m_Angle, -1, -1);
}

void CSun::DeclareProperties(CXmlDataReader& reader)
{
    reader.DefineTable(kTable);
    for (char const* column : kColumns)
        reader.DefineColumn(kTable, column, "");
}

void CSun::LoadProperties(CXmlDataReader& reader, CApplication*)
{
    Settings s;
    if (reader.GetRow(kTable, 0, s.m_Intensity, s.m_Acc, s.m_BackAcc, s.m_Scaling, s.m_BackScaling, s.m_ScalingTime,
            s.m_BackScalingTime, s.m_Alpha, s.m_BackAlpha, s.m_AlphaTime, s.m_BackAlphaTime)
        == 0)
        return;
    s.m_Acc = static_cast<float>(s.m_Acc * kRadiansPerDegree);
    s.m_BackAcc = static_cast<float>(s.m_BackAcc * kRadiansPerDegree);
    s_Settings = s;
}

}
