#include "game/campaign/FireSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/support/DebugPrint.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"

namespace kelvo {

namespace {

    char const kTable[] = "fire";
    char const* const kColumns[] = { "image", "image_on", "delay_0", "cost_1", "delay_1", "cost_2", "delay_2", "cost_3",
        "delay_3", "fireplace_image", "fireplace_offset", "fireplace_image_1", "fireplace_image_2", "fireplace_image_3",
        "wood_start_level", "wood_image", "wood_offset", "wood_image_1", "wood_image_2", "wood_image_3", "wood_light" };

    char const kElement[] = "fire";
    char const* const kAttributes[] = { "is_faded", "pos", "firepos", "rect", "delay", "image", "fireplace", "wood",
        "light_wood", "is_light_wood", "is_bonus", "delay_time_left", "add_y", "manual_drop_fire", "wood_enabled" };
    // The places of the four sprite attributes among kAttributes.
    constexpr size_t kFirstSprite = 5;
    constexpr size_t kSpriteCount = 4;

    // The longest out-time a saved fire may keep, in units of its delay.
    constexpr float kMostDelayTimeLeft = 1.5f;

    // The out-time left brought into 0 to 1.5 times the delay (a value that is
    // not a number reads 0); reported once per run.
    float SaneDelayTimeLeft(float timeLeft, int32_t delay)
    {
        float const most = kMostDelayTimeLeft * static_cast<float>(std::max(delay, 0));
        if (timeLeft >= 0.0f && timeLeft <= most)
            return timeLeft;
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::DebugPrint("A saved fire's out-time left of %g lies outside 0 to %g; it is clamped\n",
                static_cast<double>(timeLeft), static_cast<double>(most));
        }
        return timeLeft > most ? most : 0.0f;
    }

}

FireInfoT CFireSettings::m_Info;

void CFireSettings::DeclareProperties(CXmlDataReader& reader)
{
    // Declared anew rather than appended to, so that a second declaration
    // cannot make the columns read twice.
    reader.DefineTable(kTable).m_Columns.clear();
    save::DeclareColumns(reader, kTable, kColumns);
}

void CFireSettings::LoadProperties(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < rows; ++row)
        GetPropertiesRow(reader, kTable, row, m_Info);
}

int CFireSettings::GetPropertiesRow(
    CXmlDataReader const& reader, std::string const& table, int32_t row, FireInfoT& info)
{
    return reader.GetRow(table, row, info.image, info.image_on, info.delay_0, info.cost[0], info.delay[0], info.cost[1],
        info.delay[1], info.cost[2], info.delay[2], info.fireplace_image, info.fireplace_offset,
        info.fireplace_images[0], info.fireplace_images[1], info.fireplace_images[2], info.wood_start_level,
        info.wood_image, info.wood_offset, info.wood_images[0], info.wood_images[1], info.wood_images[2],
        info.wood_light);
}

int32_t GetFireUpgradeCost(int32_t level)
{
    if (level < 1 || level > 3)
        return 0;
    return CFireSettings::m_Info.cost[static_cast<size_t>(level - 1)];
}

CFireState::CFireState()
    : m_Image(CFireSettings::m_Info.image)
    , m_Fireplace(CFireSettings::m_Info.fireplace_image)
    , m_Wood(CFireSettings::m_Info.wood_image)
    , m_LightWood(CFireSettings::m_Info.wood_light)
{
}

int32_t CFireState::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    int32_t const image = m_Image.Save();
    int32_t const fireplace = m_Fireplace.Save();
    int32_t const wood = m_Wood.Save();
    int32_t const lightWood = m_LightWood.Save();
    return save::g_Writer->WriteRow(kElement, m_IsFaded, m_Pos, m_FirePos, m_Rect, m_Delay, image, fireplace, wood,
        lightWood, m_IsLightWood, m_IsBonus, m_DelayTimeLeft, m_AddY, m_ManualDropFire, m_WoodEnabled);
}

void CFireState::Load(int32_t row)
{
    size_t count = 0;
    std::string const* cells = save::g_Reader ? save::g_Reader->FindRow(kElement, row, count) : nullptr;
    if (!cells || count < std::size(kAttributes))
        throw CDataError("The saved game names fire row " + std::to_string(row) + ", which it does not hold");
    int32_t sprites[kSpriteCount] = {};
    save::g_Reader->GetRow(kElement, row, m_IsFaded, m_Pos, m_FirePos, m_Rect, m_Delay, sprites[0], sprites[1],
        sprites[2], sprites[3], m_IsLightWood, m_IsBonus, m_DelayTimeLeft, m_AddY, m_ManualDropFire, m_WoodEnabled);
    // A sprite whose attribute is missing stays as it was built, rather than
    // taking the save's first sprite row.
    CImage* const images[kSpriteCount] = { &m_Image, &m_Fireplace, &m_Wood, &m_LightWood };
    for (size_t sprite = 0; sprite < kSpriteCount; ++sprite) {
        if (!cells[kFirstSprite + sprite].empty()) {
            images[sprite]->Load(sprites[sprite]);
            continue;
        }
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::DebugPrint("A saved fire has no \"%s\" sprite; it keeps the one it was built with\n",
                kAttributes[kFirstSprite + sprite]);
        }
    }
    m_DelayTimeLeft = SaneDelayTimeLeft(m_DelayTimeLeft, m_Delay);
    m_Image.SetImageId(CFireSettings::m_Info.image);
}

void CFireState::DeclareWriterSchema(CXmlDataWriter& writer)
{
    save::DeclareColumns(writer, kElement, kAttributes);
}

void CFireState::DeclareReaderSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kElement, kAttributes);
}

void CFireState::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
