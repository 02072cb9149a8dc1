/*
 * Builds and runs the scenery of one campaign level. StartLevel swaps the resource group when
 * needed, then sorts the location's image records into plain, delayed, waving and melting lists.
 * When the level ends, StartMelt replaces the melting images with effects and starts a timer;
 * Update moves everything and, once the timer runs out, releases the delayed images and the
 * stilled water. Only the level index is saved, and Load rebuilds the scenery from it through
 * StartLevel.
 */
#include "game/campaign/Location.h"

#include <cstdio>

#include "engine/app/AppBase.h"
#include "engine/resources/ResourceManager.h"
#include "game/campaign/LocationMeltEffect.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {

    char const kElement[] = "location";
    char const* const kAttributes[] = { "level" };

    char const kMeltScript[] = "scripts/effects/melt.lua";
    char const kBonusFadeScript[] = "scripts/effects/fade_bonus_image.lua";

    void ExchangeResourceGroup(int32_t from, int32_t to)
    {
        Engine::ResourceManager* resources = Engine::gAppBase ? Engine::gAppBase->m_ResourceManager.get() : nullptr;
        if (!resources)
            return;
        resources->DeleteResources("LOCATION" + std::to_string(from));
        resources->LoadResources("LOCATION" + std::to_string(to));
    }

}

int32_t CLocation::s_LoadedGroup = -1;

CLocation::CLocation()
    : m_Script("scripts/mainmenu.lua", "")
{
    // CImage has to be registered before the script runs, so that the script can already use it
    // while loading.
    CImage::RegisterLua(m_Script.GetState());
    m_Script.Run();
}

// The effects and images leave the layer list before the script state they may
// call into goes.
CLocation::~CLocation()
{
    m_MeltEffects.clear();
    m_Images.clear();
    m_DelayedImages.clear();
    m_WaverImages.clear();
    m_MeltImages.clear();
}

void CLocation::StartLevel(CCampaign::CLevelInfo const& level)
{
    CCampaign::CLocationInfo const* location = level.m_Location;
    if (!location)
        return;
    if (location->m_Index != s_LoadedGroup) {
        // The first location shares the group of the second.
        int32_t const from = s_LoadedGroup;
        s_LoadedGroup = location->m_Index == 0 ? 1 : location->m_Index;
        ExchangeResourceGroup(from, s_LoadedGroup);
    }
    m_Images.clear();
    m_DelayedImages.clear();
    m_WaverImages.clear();
    m_MeltImages.clear();
    // The level number, one more than the index, stays in m_Level while the lists are built
    // because AddImage compares records against it. The decrement at the end leaves the index that
    // Save writes.
    m_Level = level.m_Number;
    for (CCampaign::CLocationInfo::ImageT const& record : location->m_Images) {
        // A limit of 5 lets the image show up to level 4, melts it on level 5 and omits it from
        // level 6; 0 means no limit. This test precedes the bonus test, so a melting image is
        // taken whatever its bonus flag.
        if (record.m_MaxLevel != 0 && record.m_MaxLevel <= m_Level) {
            // An image whose level is over is not shown; on its own level it melts.
            if (record.m_MaxLevel == m_Level)
                m_MeltImages.emplace_back(record.m_Image, record.m_Pos, record.m_Z, record.m_Melt);
            continue;
        }
        if (level.m_IsBonus != (record.m_Bonus != 0))
            continue;
        AddImage(record);
    }
    // A tag of 7 keeps the water still through level 7, and -1 never does. On level 7 itself
    // Update frees it when the melt timer ends; from level 8 it moves from the start.
    for (CWaverImage& waver : m_WaverImages)
        waver.m_Still = waver.m_Tag != -1 && waver.m_Tag >= m_Level;
    --m_Level;
}

void CLocation::AddImage(CCampaign::CLocationInfo::ImageT const& record)
{
    // A waver text wins over an oscillation text. If it holds only two numbers, bound stays -1.
    if (!record.m_Waver.empty()) {
        float period = 0.0f;
        float amplitude = 0.0f;
        int bound = -1;
        std::sscanf(record.m_Waver.c_str(), "%f %f %d", &period, &amplitude, &bound);
        m_WaverImages.emplace_back(period, amplitude, bound, record.m_Image, record.m_Pos, record.m_Z);
        return;
    }
    int level = 0;
    int period = 0;
    float value1 = 0.0f;
    int value2 = 0;
    Engine::Vector2 pivot;
    // An oscillation needs its level, period and two values; a shorter text
    // leaves the image without one.
    bool const oscillates = !record.m_Oscillation.empty()
        && std::sscanf(record.m_Oscillation.c_str(), "%d %d %f %d %f %f", &level, &period, &value1, &value2, &pivot.m_X,
               &pivot.m_Y)
            >= 4;
    if (!oscillates) {
        m_Images.emplace_back(record.m_Image, record.m_Pos, record.m_Z, record.m_Anim, record.m_Move);
        return;
    }
    // m_Level is still the level number here. An image whose oscillation names this level goes
    // into its own list with its draw parameters marked not present, until Update switches them on
    // after the melt timer.
    bool const delayed = level == m_Level;
    std::list<CLayerImage>& list = delayed ? m_DelayedImages : m_Images;
    CLayerImage& image = list.emplace_back(record.m_Image, record.m_Pos, record.m_Z, record.m_Anim, record.m_Move);
    image.m_Image.SetDrawParams(static_cast<float>(period), value1, static_cast<float>(value2), pivot);
    image.m_Image.m_ScriptState = &m_Script;
    image.m_Image.m_DrawParams.m_Present = !delayed;
}

void CLocation::Update(float elapsed)
{
    // Removal comes first, so an effect that finishes in this update stays listed until the next
    // one.
    m_MeltEffects.remove_if([](std::shared_ptr<CLocationMeltEffect> const& effect) { return effect->IsFinished(); });
    for (CLayerImage& image : m_Images)
        image.Update(elapsed);
    for (CLayerImage& image : m_DelayedImages)
        image.Update(elapsed);
    for (CWaverImage& waver : m_WaverImages)
        waver.Update(elapsed);
    for (CMeltLayerImage& image : m_MeltImages)
        image.Update(elapsed);
    for (std::shared_ptr<CLocationMeltEffect> const& effect : m_MeltEffects)
        effect->Update(elapsed);
    if (!m_MeltTimerRunning)
        return;
    // The cast drops the fraction: 1000 less 16.5 ms leaves 983. A melt_time of 0 ends the wait at
    // the next update.
    m_MeltTimer = static_cast<int32_t>(static_cast<float>(m_MeltTimer) - elapsed);
    if (m_MeltTimer > 0)
        return;
    for (CWaverImage& waver : m_WaverImages)
        if (waver.m_Tag == m_Level + 1)
            waver.m_Still = false;
    for (CLayerImage& image : m_DelayedImages)
        image.m_Image.m_DrawParams.m_Present = true;
    m_MeltTimerRunning = false;
}

void CLocation::StartMelt(bool won)
{
    if (!m_MeltImages.empty() && won)
        PlaySoundResource("SOUND_MELT");
    for (CMeltLayerImage const& image : m_MeltImages) {
        int32_t kind = image.m_MeltKind;
        std::string script = kMeltScript;
        // The bonus kind: particles for a win, a plain fade otherwise.
        if (kind == CLocationMeltEffect::FADE && won) {
            kind = CLocationMeltEffect::PARTICLES;
            script = kBonusFadeScript;
        }
        // A kind outside the known range gives null, and its picture then vanishes without an
        // effect when the list is cleared below.
        if (std::shared_ptr<CLocationMeltEffect> effect
            = MakeLocationMeltEffect(kind, image.m_Image.m_Id, image.m_Image.m_Anchor, image.m_Layer, script))
            m_MeltEffects.push_back(effect);
    }
    m_MeltImages.clear();
    m_MeltTimerRunning = true;
    m_MeltTimer = 0;
    CConstants::Instance().GetInt("location_melt", "melt_time", m_MeltTimer);
}

int32_t CLocation::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kElement, m_Level);
}

void CLocation::Load(int32_t row)
{
    size_t count = 0;
    std::string const* cells = save::g_Reader ? save::g_Reader->FindRow(kElement, row, count) : nullptr;
    if (!cells || count < 1)
        throw CDataError("The saved game names location row " + std::to_string(row) + ", which it does not hold");
    StringToInt(cells[0], m_Level);
    // An index without level info is kept in m_Level but builds no scenery.
    if (CCampaign::CLevelInfo* level = CCampaign::GetLevelInfo(m_Level))
        StartLevel(*level);
}

void CLocation::RegisterSaveType()
{
    // Reader and writer declare the same columns, so the first cell Load reads is the level Save
    // wrote.
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
}

}
