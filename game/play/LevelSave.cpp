#include <algorithm>
#include <string>

#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/Level.h"
#include "game/play/features/BonusClockEffect.h"
#include "game/player/PlayerInfo.h"

// The level's record "level": its members as the rows they saved, its state,
// time, level index, flags and combo record. Effects, shells, birds and the
// bonus-level visuals are not saved; they are rebuilt from the campaign record.
// The environment saves its location, animals, sun and wind.

namespace kelvo {

namespace {

    char const kLevel[] = "level";
    char const* const kColumns[]
        = { "grid_container", "pipeline", "creator", "water", "fire", "environment", "state", "time_left", "level_num",
              "started", "max_combo", "lightning_cloud_controller", "dis_drp_w", "force_elem_pick", "is_active" };

    [[noreturn]] void Refuse(int32_t row, std::string const& problem)
    {
        std::string const source = save::g_Reader ? save::g_Reader->GetSourceName() : std::string();
        throw CDataError(source + ": saved level row " + std::to_string(row) + " " + problem);
    }

}

int32_t CLevel::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    WriteElementOffsetsFile();
    // Each member writes its rows as its attribute comes, in attribute order.
    int32_t const gridRow = m_GridContainer.Save();
    int32_t const pipelineRow = m_Pipeline.Save();
    int32_t const creatorRow = m_Creator.Save();
    int32_t const waterRow = m_Water.Save();
    int32_t const fireRow = m_Fire.Save();
    int32_t const environmentRow = m_Environment.Save();
    int32_t const cloudRow = m_LightningCloudController.Save();
    return save::g_Writer->WriteRow(kLevel, gridRow, pipelineRow, creatorRow, waterRow, fireRow, environmentRow,
        m_State, m_TimeLeft, CPlayerInfo::Instance().m_LevelNumber, m_Started, m_MaxCombo, cloudRow,
        m_DisableDropInWater, m_ForceElementPickup, m_IsActive);
}

void CLevel::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kLevel))
        Refuse(row, "is not in the file");
    int32_t gridRow = 0;
    int32_t pipelineRow = 0;
    int32_t creatorRow = 0;
    int32_t waterRow = 0;
    int32_t fireRow = 0;
    int32_t environmentRow = 0;
    int32_t state = m_State;
    float timeLeft = m_TimeLeft;
    int32_t levelNumber = CPlayerInfo::Instance().m_LevelNumber;
    bool started = m_Started;
    int32_t maxCombo = m_MaxCombo;
    int32_t cloudRow = 0;
    bool disableDrop = m_DisableDropInWater;
    int32_t forcePickup = m_ForceElementPickup;
    bool active = m_IsActive;
    int const read = save::g_Reader->GetRow(kLevel, row, gridRow, pipelineRow, creatorRow, waterRow, fireRow,
        environmentRow, state, timeLeft, levelNumber, started, maxCombo, cloudRow, disableDrop, forcePickup, active);
    // The members read their rows for the level they belong to: without its
    // record the grids, the stream and the creator cannot be restored, so a
    // level the campaign does not know refuses the saved game.
    CCampaign::CLevelInfo* level = CCampaign::GetLevelInfo(levelNumber);
    if (!level)
        Refuse(row, "names level " + std::to_string(levelNumber) + ", which the campaign does not have");
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.m_LevelNumber = levelNumber;
    player.m_IsBonusLevel = level->m_IsBonus;
    // A row with fewer columns fills only the leading fields.
    if (read > 0)
        m_GridContainer.Load(gridRow);
    if (read > 1)
        m_Pipeline.Load(pipelineRow);
    if (read > 2)
        m_Creator.Load(creatorRow);
    if (read > 3)
        m_Water.Load(waterRow);
    // A bonus level has no fire, and a level saved without a fire record (an
    // older save names row 0 and holds none) keeps its own.
    if (read > 4 && !level->m_IsBonus && fireRow < save::g_Reader->GetRowCount("fire"))
        m_Fire.Load(fireRow);
    m_State = state;
    // A bonus level's clock only runs down: a saved time beyond its whole
    // time, or one that is no number, cannot come from play.
    if (level->m_IsBonus)
        timeLeft = std::min(timeLeft >= 0.0f ? timeLeft : 0.0f, static_cast<float>(BonusClockTime(*level)));
    m_TimeLeft = timeLeft;
    m_Started = started;
    m_MaxCombo = maxCombo;
    m_DisableDropInWater = disableDrop;
    m_ForceElementPickup = forcePickup;
    m_IsActive = active;

    // The clouds take the settings of the level just named.
    if (read > 11)
        m_LightningCloudController.Load(cloudRow);
    m_LevelInfo = level;
    TakeLocationLayer();
    // The surroundings come back from their record; a save without one (an
    // older save names row 0 and holds none) sets them up for the level anew.
    if (read > 5 && environmentRow >= 0 && environmentRow < save::g_Reader->GetRowCount("environment"))
        m_Environment.Load(environmentRow);
    else
        m_Environment.StartLevel(*level);
    if (level->m_IsBonus) {
        m_Effects.push_back(std::make_shared<level_effects::CBonusClockEffect>(*this, BonusClockTime(*level)));
    } else {
        m_BirdController.StartLevel(*level);
        m_PearlShellController.Fill(*level);
    }
}

void CLevel::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr,
        [](CXmlDataReader& reader) {
            reader.DefineTable(kLevel);
            for (char const* column : kColumns)
                reader.DefineColumn(kLevel, column, "");
        },
        [](CXmlDataWriter& writer) {
            writer.DefineElement(kLevel);
            for (char const* column : kColumns)
                writer.DefineAttribute(kLevel, column);
        });
}

}
