#include "game/creatures/AnimalSave.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>

#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/creatures/Animal.h"
#include "game/creatures/ConcreteAnimal.h"

// The saved rows of the animals and their components. An animal is a family
// of rows: its two sprites ("image"), its mover (with the "fish_fall" row of
// its drop first), rotater, thinker and controller, and last the "animal"
// row, which names the others by their row index. Loading reads into a fresh
// clone of the animal's prototype, so whatever a row leaves out, or gives as
// no number, keeps the prototype's value; states outside their range are
// brought into it.

namespace kelvo {

namespace {

    constexpr char const* kAnimal[]
        = { "id", "state", "image", "logoimage", "pos", "targetpos", "minscale", "maxscale", "scale", "isfalling",
              "minz", "maxz", "dir", "mover", "rotater", "thinker", "controller", "isfirsttime", "angle" };
    constexpr char const* kFishController[] = { "last_dy", "time", "y", "inited" };
    constexpr char const* kCreeperMover[] = { "acc", "time", "vel", "under_water" };
    constexpr char const* kBonusCreeperMover[] = { "acc", "time", "vel" };
    constexpr char const* kFishFall[]
        = { "d_up", "d_down", "acc", "target_scale", "max_time", "time", "vel", "d_scale", "is_underwater" };
    constexpr char const* kFishMover[] = { "time", "vel", "state", "fall", "on_mouse_move" };
    constexpr char const* kBonusFishMover[] = { "time", "vel", "state", "on_mouse_move" };
    constexpr char const* kSharkMover[] = { "time", "vel", "state", "fall" };
    constexpr char const* kOctopusMover[] = { "time", "vel", "state", "cycle_time", "acc", "y", "fall" };
    constexpr char const* kBonusOctopusMover[] = { "time", "vel", "state", "cycle_time", "acc", "y" };
    constexpr char const* kRotater[] = { "time", "is_half_turn" };
    constexpr char const* kThinker[] = { "state", "time", "rep_left", "on_mouse" };

    // A saved value replaces the field unless it is no number.
    template <typename T>
    void Take(T& field, T const& value)
    {
        field = value;
    }
    void Take(float& field, float const& value)
    {
        if (std::isfinite(value))
            field = value;
    }
    void Take(Engine::Vector2& field, Engine::Vector2 const& value)
    {
        if (std::isfinite(value.m_X) && std::isfinite(value.m_Y))
            field = value;
    }

    // Reads the row into the fields; false, changing nothing, when the reader
    // holds no such row.
    template <typename... Fields>
    bool ReadRow(char const* element, int32_t row, Fields&... fields)
    {
        if (!save::g_Reader)
            return false;
        std::tuple<std::decay_t<Fields>...> values(fields...);
        int const read
            = std::apply([&](auto&... value) { return save::g_Reader->GetRow(element, row, value...); }, values);
        if (read == 0)
            return false;
        std::apply([&](auto const&... value) { (Take(fields, value), ...); }, values);
        return true;
    }

    template <typename... Values>
    int32_t WriteRow(char const* element, Values const&... values)
    {
        if (!save::g_Writer || !save::g_Writer->IsOpen())
            return 0;
        return save::g_Writer->WriteRow(element, values...);
    }

    bool IsWriterOpen()
    {
        return save::g_Writer && save::g_Writer->IsOpen();
    }

    // The state of a saved phase, kept within the phases the component has.
    int32_t KeptWithin(int32_t state, int32_t last)
    {
        return std::clamp(state, 0, last);
    }

    template <typename Component>
    void Register()
    {
        save::RegisterType(
            Component::kTypeId, nullptr, &Component::DeclareReaderSchema, &Component::DeclareWriterSchema);
    }

}

// The components' rows: the same names in the same order to the writer and the reader.
#define KELVO_ROW_SCHEMA(Component, element, columns)                                                                  \
    void Component::DeclareWriterSchema(CXmlDataWriter& writer)                                                        \
    {                                                                                                                  \
        save::DeclareColumns(writer, element, columns);                                                                \
    }                                                                                                                  \
    void Component::DeclareReaderSchema(CXmlDataReader& reader)                                                        \
    {                                                                                                                  \
        save::DeclareColumns(reader, element, columns);                                                                \
    }

KELVO_ROW_SCHEMA(CFishController, "fish_controller", kFishController)
KELVO_ROW_SCHEMA(CCreeperMover, "creeper_mover", kCreeperMover)
KELVO_ROW_SCHEMA(CBonusCreeperMover, "bonus_creeper_mover", kBonusCreeperMover)
KELVO_ROW_SCHEMA(CFishFall, "fish_fall", kFishFall)
KELVO_ROW_SCHEMA(CFishMover, "fish_mover", kFishMover)
KELVO_ROW_SCHEMA(CBonusFishMover, "bonus_fish_mover", kBonusFishMover)
KELVO_ROW_SCHEMA(CSharkMover, "shark_mover", kSharkMover)
KELVO_ROW_SCHEMA(COctopusMover, "octopus_mover", kOctopusMover)
KELVO_ROW_SCHEMA(CBonusOctopusMover, "bonus_octopus_mover", kBonusOctopusMover)
KELVO_ROW_SCHEMA(CRotater, "rotater", kRotater)
KELVO_ROW_SCHEMA(CThinker, "thinker", kThinker)

#undef KELVO_ROW_SCHEMA

// A creeper's controller has a row without attributes.
void CCreeperController::DeclareWriterSchema(CXmlDataWriter& writer)
{
    writer.DefineElement("creeper_controller");
}

void CCreeperController::DeclareReaderSchema(CXmlDataReader& reader)
{
    reader.DefineTable("creeper_controller");
}

// The kinds' "animal" row. The sprites and the components write their rows
// first, in the order of the row's references.
int32_t CAnimal::SaveAnimalRow(save::CSaveObject& mover, save::CSaveObject& rotater, save::CSaveObject& thinker,
    save::CSaveObject& controller, bool& isFirstTime)
{
    if (!IsWriterOpen())
        return 0;
    int32_t const imageRow = m_Image.Save();
    int32_t const logoRow = m_LogoImage.Save();
    int32_t const moverRow = mover.Save();
    int32_t const rotaterRow = rotater.Save();
    int32_t const thinkerRow = thinker.Save();
    int32_t const controllerRow = controller.Save();
    return WriteRow("animal", m_Id, m_State, imageRow, logoRow, m_Pos, m_TargetPos, m_MinScale, m_MaxScale, m_Scale,
        m_IsFalling, m_MinZ, m_MaxZ, m_Dir, moverRow, rotaterRow, thinkerRow, controllerRow, isFirstTime, m_Angle);
}

// The animal keeps the id of the prototype it was cloned from, whatever the
// row says, and the drawing layer drawn when it was made. Its state is set
// last and directly, so the running action goes on from its saved timers.
void CAnimal::LoadAnimalRow(int32_t row, save::CSaveObject& mover, save::CSaveObject& rotater,
    save::CSaveObject& thinker, save::CSaveObject& controller, bool& isFirstTime)
{
    std::string id = m_Id;
    int32_t state = m_State;
    int32_t imageRow = -1;
    int32_t logoRow = -1;
    int32_t moverRow = -1;
    int32_t rotaterRow = -1;
    int32_t thinkerRow = -1;
    int32_t controllerRow = -1;
    int32_t dir = m_Dir;
    if (!ReadRow("animal", row, id, state, imageRow, logoRow, m_Pos, m_TargetPos, m_MinScale, m_MaxScale, m_Scale,
            m_IsFalling, m_MinZ, m_MaxZ, dir, moverRow, rotaterRow, thinkerRow, controllerRow, isFirstTime, m_Angle))
        return;
    m_Image.Load(imageRow);
    m_LogoImage.Load(logoRow);
    m_Dir = dir < 0 ? -1 : 1;
    m_MaxZ = std::max(m_MinZ, m_MaxZ);
    mover.Load(moverRow);
    rotater.Load(rotaterRow);
    thinker.Load(thinkerRow);
    controller.Load(controllerRow);
    m_State = KeptWithin(state, THINK);
}

// A creeper's controller keeps nothing but its row, so that the animal's
// reference names one.
int32_t CCreeperController::Save()
{
    return WriteRow("creeper_controller");
}

void CCreeperController::Load(int32_t)
{
}

int32_t CFishController::Save()
{
    return WriteRow("fish_controller", m_LastDy, m_Time, m_Y, m_Inited);
}

void CFishController::Load(int32_t row)
{
    ReadRow("fish_controller", row, m_LastDy, m_Time, m_Y, m_Inited);
}

int32_t CRotater::Save()
{
    return WriteRow("rotater", m_Time, m_IsHalfTurn);
}

void CRotater::Load(int32_t row)
{
    ReadRow("rotater", row, m_Time, m_IsHalfTurn);
}

int32_t CThinker::Save()
{
    return WriteRow("thinker", m_State, m_Time, m_RepLeft, m_OnMouse);
}

void CThinker::Load(int32_t row)
{
    if (ReadRow("thinker", row, m_State, m_Time, m_RepLeft, m_OnMouse))
        m_State = KeptWithin(m_State, LAST_PAUSE);
}

// A fall whose time in the water is 0 or less ends at its next update.
int32_t CFishFall::Save()
{
    return WriteRow(
        "fish_fall", m_DUp, m_DDown, m_Acc, m_TargetScale, m_MaxTime, m_Time, m_Vel, m_DScale, m_IsUnderwater);
}

void CFishFall::Load(int32_t row)
{
    ReadRow("fish_fall", row, m_DUp, m_DDown, m_Acc, m_TargetScale, m_MaxTime, m_Time, m_Vel, m_DScale, m_IsUnderwater);
}

int32_t CCreeperMover::Save()
{
    return WriteRow("creeper_mover", m_Acc, m_Time, m_Vel, m_UnderWater);
}

void CCreeperMover::Load(int32_t row)
{
    ReadRow("creeper_mover", row, m_Acc, m_Time, m_Vel, m_UnderWater);
}

int32_t CBonusCreeperMover::Save()
{
    return WriteRow("bonus_creeper_mover", m_Acc, m_Time, m_Vel);
}

void CBonusCreeperMover::Load(int32_t row)
{
    ReadRow("bonus_creeper_mover", row, m_Acc, m_Time, m_Vel);
}

// The bonus octopus strokes (1) or rests (0); the octopus also falls (0)
// before it rests (1) and strokes (2).
int32_t CBonusOctopusMover::Save()
{
    return WriteRow("bonus_octopus_mover", m_Time, m_Vel, m_State, m_CycleTime, m_Acc, m_Y);
}

void CBonusOctopusMover::Load(int32_t row)
{
    if (ReadRow("bonus_octopus_mover", row, m_Time, m_Vel, m_State, m_CycleTime, m_Acc, m_Y))
        m_State = KeptWithin(m_State, 1);
}

int32_t COctopusMover::Save()
{
    if (!IsWriterOpen())
        return 0;
    int32_t const fallRow = m_Fall.Save();
    return WriteRow("octopus_mover", m_Time, m_Vel, m_State, m_CycleTime, m_Acc, m_Y, fallRow);
}

void COctopusMover::Load(int32_t row)
{
    int32_t fallRow = -1;
    if (!ReadRow("octopus_mover", row, m_Time, m_Vel, m_State, m_CycleTime, m_Acc, m_Y, fallRow))
        return;
    m_State = KeptWithin(m_State, 2);
    m_Fall.Load(fallRow);
}

// The bonus fish stops at an edge (0) or swims (1); the fish also falls (0)
// before it stops (1) and swims (2). The reaction to the mouse is 0, 1 or 2.
int32_t CBonusFishMover::Save()
{
    return WriteRow("bonus_fish_mover", m_Time, m_Vel, m_State, m_OnMouseMove);
}

void CBonusFishMover::Load(int32_t row)
{
    if (!ReadRow("bonus_fish_mover", row, m_Time, m_Vel, m_State, m_OnMouseMove))
        return;
    m_State = KeptWithin(m_State, 1);
    m_OnMouseMove = KeptWithin(m_OnMouseMove, 2);
}

int32_t CFishMover::Save()
{
    if (!IsWriterOpen())
        return 0;
    int32_t const fallRow = m_Fall.Save();
    return WriteRow("fish_mover", m_Time, m_Vel, m_State, fallRow, m_OnMouseMove);
}

void CFishMover::Load(int32_t row)
{
    int32_t fallRow = -1;
    if (!ReadRow("fish_mover", row, m_Time, m_Vel, m_State, fallRow, m_OnMouseMove))
        return;
    m_State = KeptWithin(m_State, 2);
    m_OnMouseMove = KeptWithin(m_OnMouseMove, 2);
    m_Fall.Load(fallRow);
}

// The shark falls, waits, swims, hunts and eats: phases 0 to 4.
int32_t CSharkMover::Save()
{
    if (!IsWriterOpen())
        return 0;
    int32_t const fallRow = m_Fall.Save();
    return WriteRow("shark_mover", m_Time, m_Vel, m_State, fallRow);
}

void CSharkMover::Load(int32_t row)
{
    int32_t fallRow = -1;
    if (!ReadRow("shark_mover", row, m_Time, m_Vel, m_State, fallRow))
        return;
    m_State = KeptWithin(m_State, EATING);
    m_Fall.Load(fallRow);
}

void RegisterAnimalSaveTypes()
{
    // The info record (-1619) registers with the profiles, which keep it.
    Register<CCreeperController>();
    Register<CFishController>();
    Register<CCreeperMover>();
    Register<CBonusCreeperMover>();
    Register<CFishFall>();
    Register<CFishMover>();
    Register<CBonusFishMover>();
    Register<CSharkMover>();
    Register<COctopusMover>();
    Register<CBonusOctopusMover>();
    Register<CRotater>();
    Register<CThinker>();
    save::RegisterType(
        CAnimal::kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, "animal", kAnimal); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, "animal", kAnimal); });
}

}
