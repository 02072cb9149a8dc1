/*
 * Runs one pearl from its release to its death and carries it through a saved game. Update takes a
 * single clock, m_TimeLeft, down from kLifeTime; the fade and the glow's angle are worked out from
 * that clock at each Draw, so restoring the time restores both. Pearls are moved through SetPos,
 * which keeps the stored point, the two images and the control together. Save and Load work on the
 * global writer and reader, with the columns that RegisterSaveType declares.
 */
#include "game/campaign/Pearl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/DebugPrint.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/script/EventLua.h"

namespace kelvo {

namespace {

    char const kPearl[] = "pearl";
    // Save and Load pass their values in this order, so a change here has to be made in both.
    char const* const kColumns[] = { "pos", "image", "enabled", "time", "dead" };

    // The fade at each end of the pearl's life, milliseconds.
    constexpr float kFadeTime = 500.0f;
    // One turn of the glow, milliseconds, and the angle it turns by then.
    constexpr int32_t kGlowPeriod = 3000;
    constexpr float kFullTurn = 6.28f;
    // The farthest a saved pearl may lie from the origin, pixels.
    constexpr float kFarthest = 1.0e6f;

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
    // The images and the control get whole pixels, cut towards zero; m_Pos keeps the fraction and
    // is what Save writes.
    int32_t const x = static_cast<int32_t>(position.m_X);
    int32_t const y = static_cast<int32_t>(position.m_Y);
    m_Image.SetPos(x, y);
    m_Glow.SetPos(x, y);
    m_Control.SetPosition(x, y);
}

void CPearl::Update(float elapsed)
{
    if (m_Active) {
        m_TimeLeft -= elapsed;
        if (m_TimeLeft <= 0.0f) {
            m_Active = false;
            m_Dead = true;
        }
        m_Image.Update(elapsed);
        m_Glow.Update(elapsed);
        // Also reached in the step that ends the life: one long step from 10000 to below 0 kills
        // the pearl and still announces it.
        if (!m_Announced && m_TimeLeft < kLifeTime - kFadeTime) {
            m_Announced = true;
            CEventLua::Instance().CallFunction("on_pearl_creation", { m_Control.m_Id });
        }
    }
    // Runs for an inactive pearl too, outside the life's clock.
    m_Control.Update(elapsed);
}

int32_t CPearl::GetDrawAlpha() const
{
    float fade = 1.0f;
    if (m_TimeLeft < kFadeTime)
        fade = m_TimeLeft / kFadeTime;
    else if (m_TimeLeft > kLifeTime - kFadeTime)
        fade = (kLifeTime - m_TimeLeft) / kFadeTime;
    // With 250 ms left, or 250 ms after the start, fade is 0.5 and the result 127. A step past the
    // end leaves the time negative, which the lower bound turns into 0.
    return std::max(static_cast<int32_t>(fade * 255.0f), 0);
}

float CPearl::GetGlowAngle() const
{
    // The angle falls as the life runs out: 10000 ms left gives phase 1000, a third of a turn, and
    // 9000 gives 0.
    int32_t const phase = static_cast<int32_t>(m_TimeLeft) % kGlowPeriod;
    return static_cast<float>(phase) / static_cast<float>(kGlowPeriod) * kFullTurn;
}

void CPearl::Draw(Engine::Graphics& g)
{
    if (!m_Active)
        return;
    int32_t const alpha = GetDrawAlpha();
    int32_t const x = static_cast<int32_t>(m_Pos.m_X);
    int32_t const y = static_cast<int32_t>(m_Pos.m_Y);
    // The additive mode is for the glow alone; the caller's mode is back before the pearl is
    // drawn.
    int const mode = g.GetDrawMode();
    g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    m_Glow.SetAlpha(alpha);
    m_Glow.DrawTransformed(g, x, y, GetGlowAngle(), -1, -1);
    g.SetDrawMode(mode);
    m_Image.SetAlpha(alpha);
    m_Image.Draw(g, x, y);
}

int32_t CPearl::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // The image is written first because the pearl's row stores the number of the image's row.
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
    // Coordinates that no pixel position can hold refuse the save.
    auto const onScreen = [](float coordinate) { return std::fabs(coordinate) < kFarthest; };
    if (!onScreen(position.m_X) || !onScreen(position.m_Y))
        throw CDataError("The saved game's pearl row " + std::to_string(row) + " lies at no place on the screen");
    // A damaged time cannot outlast a pearl's life or stop its clock.
    if (!(m_TimeLeft >= 0.0f && m_TimeLeft <= kLifeTime)) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::DebugPrint(
                "A saved pearl's time of %g lies outside its life; it is clamped\n", static_cast<double>(m_TimeLeft));
        }
        // 12000 becomes 10000; a negative time becomes 0, and so does a NaN, for which the
        // comparison is false.
        m_TimeLeft = m_TimeLeft > kLifeTime ? kLifeTime : 0.0f;
    }
    m_Image.Load(imageRow);
    // Comes after the image's own load, so that the pearl's position has the last word.
    SetPos(position);
}

void CPearl::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kPearl, kColumns); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kPearl, kColumns); });
}

}
