#include "game/campaign/Pearl.h"

#include <algorithm>
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"

namespace kelvo {

namespace {

    char const kPearl[] = "pearl";
    char const* const kColumns[] = { "pos", "image", "enabled", "time", "dead" };

    // The fade at each end of the pearl's life, milliseconds.
    constexpr float kFadeTime = 500.0f;
    // The glow's turn, radians per millisecond.
    constexpr float kGlowTurn = 0.002f;

}

CPearl::CPearl()
    : m_Image("IMAGE_PEARL")
    , m_Glow("IMAGE_PEARL_GLOW")
    , m_Pos(-1.0f, -1.0f)
{
    m_Image.AddFlags(CImage::CENTER_POS);
    m_Glow.AddFlags(CImage::CENTER_POS);
}

void CPearl::SetPos(Engine::Vector2 const& position)
{
    m_Pos = position;
    m_Image.SetPos(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y));
    m_Glow.SetPos(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y));
}

void CPearl::Update(float elapsed)
{
    if (!m_Active)
        return;
    m_TimeLeft -= elapsed;
    m_Image.Update(elapsed);
    m_Glow.Update(elapsed);
    if (m_TimeLeft <= 0.0f) {
        m_Active = false;
        m_Dead = true;
    }
}

void CPearl::Draw(Engine::Graphics& g)
{
    if (!m_Active)
        return;
    float const shown = kLifeTime - m_TimeLeft;
    float const fade = std::clamp(std::min(shown, m_TimeLeft) / kFadeTime, 0.0f, 1.0f);
    int32_t const alpha = static_cast<int32_t>(fade * 255.0f);
    m_Glow.SetAlpha(alpha);
    m_Glow.DrawTransformed(
        g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y), shown * kGlowTurn, -1, -1);
    m_Image.SetAlpha(alpha);
    m_Image.DrawAtPos(g);
}

int32_t CPearl::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    int32_t const imageRow = m_Image.Save();
    return save::g_Writer->WriteRow(kPearl, m_Pos, imageRow, m_Active, m_TimeLeft, m_Dead);
}

void CPearl::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kPearl))
        throw CDataError("The saved game names pearl row " + std::to_string(row) + ", which it does not hold");
    int32_t imageRow = 0;
    Engine::Vector2 position;
    save::g_Reader->GetRow(kPearl, row, position, imageRow, m_Active, m_TimeLeft, m_Dead);
    m_Image.Load(imageRow);
    SetPos(position);
}

void CPearl::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr,
        [](CXmlDataReader& reader) {
            reader.DefineTable(kPearl);
            for (char const* column : kColumns)
                reader.DefineColumn(kPearl, column, "");
        },
        [](CXmlDataWriter& writer) {
            writer.DefineElement(kPearl);
            for (char const* column : kColumns)
                writer.DefineAttribute(kPearl, column);
        });
}

}
