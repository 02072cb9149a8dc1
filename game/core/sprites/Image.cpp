/*
 * Keeps a sprite's state: which image it shows, its size, its clocks and its saved row. Changing
 * the image or the scale ends in UpdateDimensions, so the size matches what is drawn. Update moves
 * the clocks, and GetFrame derives the frame from m_Time on demand without storing it. Saving and
 * loading go through the shared writer and reader, whose schemas must be declared first from the
 * same column list.
 */
#include "game/core/sprites/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/AppBase.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/app/Random.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/script/Lua.h"

namespace kelvo {

namespace {

    char const kElement[] = "image";
    // The order matches the values passed in Save and Load, so a new column has to be added in all
    // three at the same place.
    char const* const kColumns[] = { "pos", "time", "flags", "dimensions", "scale", "size", "id" };

}

Engine::Image* FindImageResource(std::string const& id)
{
    if (!Engine::gAppBase || !Engine::gAppBase->m_ResourceManager)
        return nullptr;
    // The resource manager keeps the image loaded while its group is; the
    // handle is only needed to reach it.
    return Engine::gAppBase->m_ResourceManager->GetImage(id).GetImage();
}

CImage::CImage(std::string const& id, int32_t x, int32_t y)
    : m_Image(FindImageResource(id))
    , m_Pos(static_cast<float>(x), static_cast<float>(y))
    , m_Id(id)
{
    UpdateDimensions();
}

CImage::CImage(std::string const& id)
    : CImage(id, 0, 0)
{
}

CImage::CImage(Engine::Image* image, int32_t x, int32_t y)
    : m_Image(image)
    , m_Pos(static_cast<float>(x), static_cast<float>(y))
    , m_Id(kUnknownId)
{
    UpdateDimensions();
}

void CImage::SetImageId(std::string const& id)
{
    m_Image = FindImageResource(id);
    m_Id = id;
    UpdateDimensions();
}

void CImage::ResetImageId(std::string const& id)
{
    m_AnimatingOnce = false;
    SetImageId(id);
    m_Time = 0.0f;
}

void CImage::SetImageHandle(Engine::Image* image)
{
    m_Image = image;
    // Load looks images up by id, so a row saved with this placeholder leaves the loading sprite's
    // image alone unless a resource bears that name.
    m_Id = kUnknownId;
    UpdateDimensions();
}

void CImage::ResetImageHandle(Engine::Image* image)
{
    m_AnimatingOnce = false;
    m_Time = 0.0f;
    SetImageHandle(image);
}

void CImage::SetPos(int32_t x, int32_t y)
{
    m_Pos = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
}

void CImage::SetScale(float scale)
{
    if (scale == m_Scale)
        return;
    m_Scale = scale;
    UpdateDimensions();
}

void CImage::SetAlpha(int32_t alpha)
{
    m_Alpha = std::clamp(alpha, 0, 255);
}

void CImage::SetSize(float width, float height)
{
    m_Size = Engine::Vector2(width, height);
}

void CImage::RandomizeTime()
{
    // The total time is the divisor below and must not be 0.
    if (!m_Image || !m_Image->m_Animation || m_Image->m_Animation->m_TotalTime <= 0)
        return;
    m_Time = static_cast<float>(Rand() % m_Image->m_Animation->m_TotalTime);
}

void CImage::PlayAnimationOnce()
{
    m_Flags &= ~STOP_ANIMATION;
    m_Time = 0.0f;
    m_AnimatingOnce = true;
}

void CImage::SetOscillation(float period, float amplitude)
{
    m_Oscillation.m_On = true;
    m_Oscillation.m_Period = period;
    m_Oscillation.m_Amplitude = amplitude;
}

void CImage::SetDrawParams(float period, float value1, float value2, Engine::Vector2 const& pivot)
{
    m_DrawParams.m_Present = true;
    m_DrawParams.m_Period = period;
    m_DrawParams.m_Value1 = value1;
    m_DrawParams.m_Value2 = value2;
    m_DrawParams.m_Pivot = pivot;
}

void CImage::SetDrawParamsFromString(std::string const& text)
{
    if (text.empty())
        return;
    int period = 0;
    float value1 = 0.0f;
    int value2 = 0;
    Engine::Vector2 pivot;
    // Reading stops at the first mismatch and the rest stays 0: "500 0.2" sets just the period and
    // the first value. A fraction in the third number would spill into the pivot: "1.5" is read as
    // 1, then .5 as pivot x.
    std::sscanf(text.c_str(), "%d %f %d %f %f", &period, &value1, &value2, &pivot.m_X, &pivot.m_Y);
    SetDrawParams(static_cast<float>(period), value1, static_cast<float>(value2), pivot);
}

int32_t CImage::GetFrame() const
{
    if (!m_Image)
        return -1;
    Engine::CelAnimation const* animation = m_Image->m_Animation.get();
    if (!animation)
        return 0;
    // A play-once animation holds its last frame past the end, where the remainder below would
    // start it over.
    if (animation->m_Type == Engine::CelAnimation::TYPE_ONCE && m_Time >= animation->m_TotalTime)
        return GetFrameCount() - 1;
    // An animation without time has only its first frame to show.
    if (animation->m_TotalTime <= 0)
        return 0;
    // The clock itself is not wrapped in a looping animation, so it is reduced here.
    int const time = static_cast<int>(m_Time) % animation->m_TotalTime;
    if (!animation->m_PerFrameDelay.empty())
        return animation->FindCelByDelays(time);
    if (animation->m_FrameDelay <= 0 || animation->m_NumCels <= 0)
        return 0;
    // With 4 cels of 50 ms and a total of 200, a clock of 330 leaves 130 and gives frame 2.
    return (time / animation->m_FrameDelay) % animation->m_NumCels;
}

int32_t CImage::GetFrameCount() const
{
    if (!m_Image || !m_Image->m_Animation)
        return 0;
    Engine::CelAnimation const& animation = *m_Image->m_Animation;
    // A frame map sets the length of the sequence, which may differ from the number of cels.
    return animation.m_FrameMap.empty() ? animation.m_NumCels : static_cast<int32_t>(animation.m_FrameMap.size());
}

int32_t CImage::GetPixelAlpha(int32_t x, int32_t y) const
{
    auto* image = dynamic_cast<Engine::MemoryImage*>(m_Image);
    if (!image)
        return 0;
    int64_t const rowLength = static_cast<int64_t>(m_Dimensions.m_X);
    // With rows 10 wide, column 3 of row 2 is index 23. The 64-bit arithmetic keeps large
    // coordinates from overflowing before the range check.
    int64_t const index = static_cast<int64_t>(y) * rowLength + x;
    int64_t const pixels = static_cast<int64_t>(image->GetWidth()) * image->GetHeight();
    // The column is checked by itself because one past the row's end would still give a valid
    // index, in the next row.
    if (x < 0 || y < 0 || x >= rowLength || index >= pixels)
        return 0;
    // The byte is not shifted down, and an alpha of 0x80 or more sets the sign bit. Callers should
    // compare with 0 for equality, not test for a positive value.
    return static_cast<int32_t>(image->GetBits()[index] & 0xFF000000u);
}

void CImage::Update(float elapsed)
{
    m_Time += elapsed;
    // An image without a cel animation has no end to reach, so m_AnimatingOnce stays set for it.
    if (m_AnimatingOnce && m_Image && m_Image->m_Animation && m_Time >= m_Image->m_Animation->m_TotalTime) {
        m_Flags |= STOP_ANIMATION;
        m_Time = 0.0f;
        m_AnimatingOnce = false;
    }
    if (m_Oscillation.m_On) {
        m_Oscillation.m_Phase += elapsed;
        if (m_Oscillation.m_Phase >= m_Oscillation.m_Period)
            m_Oscillation.m_Phase = 0.0f;
    }
    if (m_DrawParams.m_Present) {
        m_DrawParams.m_Time += elapsed;
        if (m_DrawParams.m_Time >= m_DrawParams.m_Period)
            m_DrawParams.m_Time = 0.0f;
        // Called after the clock has wrapped, so with a positive period the script gets a time
        // below it.
        if (m_ScriptState) {
            m_ScriptState->CallFunction("update_image_oscillation",
                { this, m_DrawParams.m_Period, m_DrawParams.m_Time, m_DrawParams.m_Value1, m_DrawParams.m_Value2 });
        }
    }
}

void CImage::UpdateDimensions()
{
    if (!m_Image) {
        // A size of 1 rather than 0 keeps sums that divide or step by the dimensions usable.
        m_Dimensions = Engine::Vector2(1.0f, 1.0f);
        return;
    }
    // A cel 33 wide at scale 0.5 measures 16.5 and is stored as 16.
    m_Dimensions = Engine::Vector2(std::floor(static_cast<float>(m_Image->GetCelWidth()) * m_Scale),
        std::floor(static_cast<float>(m_Image->GetCelHeight()) * m_Scale));
}

int32_t CImage::Save()
{
    if (!save::g_Writer)
        return 0;
    return save::g_Writer->WriteRow(kElement, m_Pos, m_Time, m_Flags, m_Dimensions, m_Scale, m_Size, m_Id);
}

void CImage::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kElement))
        return;
    // Opacity, row wave and swing are not in the row and keep their current values. The dimensions
    // come from the row and are not measured again.
    save::g_Reader->GetRow(kElement, row, m_Pos, m_Time, m_Flags, m_Dimensions, m_Scale, m_Size, m_Id);
    if (Engine::Image* image = FindImageResource(m_Id))
        m_Image = image;
}

void CImage::DeclareWriterSchema(CXmlDataWriter& writer)
{
    writer.DefineElement(kElement);
    for (char const* column : kColumns)
        writer.DefineAttribute(kElement, column);
}

void CImage::DeclareReaderSchema(CXmlDataReader& reader)
{
    reader.DefineTable(kElement);
    // Uses the writer's column list, so both schemas stay alike; the empty text is handed over as
    // each column's default.
    for (char const* column : kColumns)
        reader.DefineColumn(kElement, column, "");
}

void CImage::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
