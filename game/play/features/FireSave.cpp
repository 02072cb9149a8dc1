#include <algorithm>
#include <iterator>

#include "engine/support/DebugPrint.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/features/Fire.h"

// The fire's record "fire": its outage, places, flame rectangle, delay, four
// of its sprites and its flags. The glow, the hover flags, the flare and the
// effects are not saved.

namespace kelvo {

namespace {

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

int32_t CFire::Save()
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

void CFire::Load(int32_t row)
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
    // Only a water piece keeps the fire out longer than its delay; the save
    // does not say so, the out-time does.
    m_IsDoused = m_IsFaded && m_DelayTimeLeft > static_cast<float>(m_Delay);
    m_Image.SetImageId(m_Info.image);
    PlaceControls();
}

void CFire::DeclareWriterSchema(CXmlDataWriter& writer)
{
    save::DeclareColumns(writer, kElement, kAttributes);
}

void CFire::DeclareReaderSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kElement, kAttributes);
}

void CFire::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
