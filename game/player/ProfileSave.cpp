/*
 * Turns a profile, its per-level records and its level logs into rows of the save XML and back,
 * and looks after the profile's own saved-game file. Nested objects are written as rows of their
 * own first, and the parent's row then holds what SaveEach returned for them; loading goes the
 * other way, from the profile's row to the nested ones. The row functions work through the shared
 * save::g_Writer and save::g_Reader and leave the object alone when its row cannot be found. The
 * saved game is a separate file named by a number that the profile holds, and SaveGame, LoadGame
 * and ResetSavedGame keep that number, the saved flag and the path in step.
 */
#include <cmath>

#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/Base64.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveFile.h"
#include "game/core/save/SaveLists.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/player/SaveRows.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace kelvo {

namespace {

    constexpr char const* kProfileElement = CProfile::kSaveElement;
    // The order is a contract: CProfile::Save passes its values in this order and CProfile::Load
    // picks cells by index, so a new column means a change in all three places. The cell
    // arithmetic in Load (9 + i, 15 + i) moves too when a column is put in the middle.
    constexpr char const* kProfileAttributes[] = { "name", "max_level", "is_saved", "save_file_num", "save_path",
        "show_hints", "medals", "crown", "level_infs", "bonus_levels", "destroy_elements", "free_animals", "blizzard",
        "use_bonus", "buy_bonus", "inserted", "inserted_random", "pearls", "birds", "trophy_flags",
        "count_destroy_elements", "play_time", "total_birds", "total_animals", "count_free_animals", "max_combo",
        "show_tutorial", "max_count_between_water_elements", "melted_locations", "level_logs" };

    constexpr char const* kLevelInfoElement = "profile_level_info";
    // The columns animal_missed, bonus_used and feedback hold m_NoMedal[0], [1] and [2], in that
    // order.
    constexpr char const* kLevelInfoAttributes[] = { "score", "pearls_count", "animal_released", "fire_level",
        "bonus_count", "animal_missed", "bonus_used", "feedback", "animals_info" };

    constexpr char const* kLevelLogElement = "level_log";
    constexpr char const* kLevelLogAttributes[] = { "number", "is_complete", "score", "total_score", "gained_pearls",
        "spended_pearls", "free_animals", "buy_animals", "use_animals", "medals", "max_combo", "fire_level", "trophys",
        "score_from_shell", "count_click_on_animals", "max_fps", "min_fps", "average_fps", "count_check_fps",
        "new_game", "tutorial", "complete_percent" };

    // The element and the attribute array are template arguments, so the two lambdas need no
    // captures and the array keeps its length for DeclareColumns.
    template <auto const& Element, auto const& Attributes>
    void RegisterRow(int32_t typeId)
    {
        save::RegisterType(
            typeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, Element, Attributes); },
            [](CXmlDataWriter& writer) { save::DeclareColumns(writer, Element, Attributes); });
    }

    // The row's cells in column order, or null when the reader does not hold
    // the row.
    std::string const* FindRow(char const* element, int32_t row, size_t expected)
    {
        size_t count = 0;
        std::string const* cells = save::g_Reader ? save::g_Reader->FindRow(element, row, count) : nullptr;
        // A row with fewer cells than expected counts as not found. A caller that gets a pointer
        // may therefore index up to expected - 1 without further checks.
        return cells && count >= expected ? cells : nullptr;
    }

}

int32_t CProfile::CProfileLevelInfo::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // The animals' rows have to be written before this one, because the last cell refers to them.
    std::vector<int32_t> const animals = save::SaveEach(m_AnimalsInfo);
    return save::g_Writer->WriteRow(kLevelInfoElement, m_Score, m_PearlsCount, m_AnimalReleased, m_FireLevel,
        std::vector<int32_t>(m_BonusCount.begin(), m_BonusCount.end()), m_NoMedal[0] != 0, m_NoMedal[1] != 0,
        m_NoMedal[2] != 0, animals);
}

// Without a complete row the record keeps the values it had, so a freshly made one stays at its
// defaults.
void CProfile::CProfileLevelInfo::Load(int32_t row)
{
    std::string const* cells = FindRow(kLevelInfoElement, row, std::size(kLevelInfoAttributes));
    if (!cells)
        return;
    m_Score = save::IntCell(cells[0]);
    m_PearlsCount = save::IntCell(cells[1]);
    m_AnimalReleased = save::IntCell(cells[2]);
    m_FireLevel = save::IntCell(cells[3]);
    save::ReadSlots(cells[4], m_BonusCount);
    // Cells 5 to 7 become exactly 1 or 0, the same form Save reduces them to with its != 0 tests.
    for (size_t k = 0; k < m_NoMedal.size(); ++k)
        m_NoMedal[k] = save::BoolCell(cells[5 + k]) ? 1 : 0;
    // kMaxAnimalsPerLevel is passed as the limit, so the number of animals does not depend on the
    // file alone.
    save::LoadEach(
        cells[8], m_AnimalsInfo, [] { return AnimalInfoT(); }, kMaxAnimalsPerLevel);
}

void CProfile::CProfileLevelInfo::RegisterSaveType()
{
    RegisterRow<kLevelInfoElement, kLevelInfoAttributes>(kTypeId);
}

int32_t CProfile::CLevelLog::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kLevelLogElement, m_Number, m_IsComplete, m_Score, m_TotalScore, m_GainedPearls,
        m_SpendedPearls, save::FormatIntMap(m_FreeAnimals), save::FormatIntMap(m_BuyAnimals),
        save::FormatIntMap(m_UseAnimals), m_Medals, m_MaxCombo, m_FireLevel, m_Trophys, m_ScoreFromShell,
        m_CountClickOnAnimals, m_MaxFps, m_MinFps, m_AverageFps, m_CountCheckFps, m_NewGame, m_Tutorial,
        m_CompletePercent);
}

void CProfile::CLevelLog::Load(int32_t row)
{
    std::string const* cells = FindRow(kLevelLogElement, row, std::size(kLevelLogAttributes));
    if (!cells)
        return;
    m_Number = save::IntCell(cells[0]);
    m_IsComplete = save::BoolCell(cells[1]);
    m_Score = save::IntCell(cells[2]);
    m_TotalScore = save::IntCell(cells[3]);
    m_GainedPearls = save::IntCell(cells[4]);
    m_SpendedPearls = save::IntCell(cells[5]);
    save::ReadIntMapField(cells[6], m_FreeAnimals);
    save::ReadIntMapField(cells[7], m_BuyAnimals);
    save::ReadIntMapField(cells[8], m_UseAnimals);
    // Ten plain numbers lie next to each other in cells 9 to 18, and this table must follow the
    // column order. For example, i = 3 reads cell 12, "trophys", into m_Trophys.
    int32_t* const numbers[] = { &m_Medals, &m_MaxCombo, &m_FireLevel, &m_Trophys, &m_ScoreFromShell,
        &m_CountClickOnAnimals, &m_MaxFps, &m_MinFps, &m_AverageFps, &m_CountCheckFps };
    for (size_t i = 0; i < std::size(numbers); ++i)
        *numbers[i] = save::IntCell(cells[9 + i]);
    m_NewGame = save::BoolCell(cells[19]);
    m_Tutorial = save::BoolCell(cells[20]);
    m_CompletePercent = save::IntCell(cells[21]);
}

void CProfile::CLevelLog::RegisterSaveType()
{
    RegisterRow<kLevelLogElement, kLevelLogAttributes>(kTypeId);
}

int32_t CProfile::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // Level infos and level logs write their own rows here, ahead of the profile's row that lists
    // them.
    std::vector<int32_t> const levelInfos = save::SaveEach(m_LevelInfos);
    std::vector<int32_t> const levelLogs = save::SaveEach(m_LevelLogs);
    std::string name;
    // The name goes into the file as Base64 and Load decodes it; m_SavePath is written as it is.
    EncodeBase64(name, m_Name);
    return save::g_Writer->WriteRow(kProfileElement, name, m_MaxLevel, m_IsSaved, m_SaveFileNum, m_SavePath,
        m_ShowHints, save::FormatIntMap(m_Medals), m_Crown, levelInfos, save::FormatIntSet(m_CompletedBonusLevels),
        save::FormatIntSet(m_LevelsWithoutDestroyElements), save::FormatIntSet(m_LevelsWithFreeAllAnimals),
        save::FormatIntSet(m_LevelsWithoutBlizzard), save::FormatIntSet(m_LevelsWithoutUseBonus),
        save::FormatIntSet(m_LevelsWithoutBuyBonus), m_CountInsertedElements, m_CountInsertedRandomElements,
        m_CountPearls, m_CountBirds, m_TrophyFlags, m_CountDestroyedElements, m_PlayTime, m_TotalCountBirds,
        m_TotalCountAnimals, m_CountFreeAnimals, m_MaxCombo, m_ShowTutorial, m_MaxCountBetweenWaterElements,
        save::FormatIntSet(m_MeltedLocations), levelLogs);
}

// Fills the profile from its row, then brings what was read into range: one record per campaign
// level, a finite play time that is not negative, and a furthest level inside the campaign. When
// the row is not found the profile is left unchanged.
void CProfile::Load(int32_t row)
{
    std::string const* cells = FindRow(kProfileElement, row, std::size(kProfileAttributes));
    if (!cells)
        return;
    m_Medals.clear();
    DecodeBase64(m_Name, cells[0].c_str());
    m_MaxLevel = save::IntCell(cells[1]);
    m_IsSaved = save::BoolCell(cells[2]);
    m_SaveFileNum = save::IntCell(cells[3]);
    m_SavePath = cells[4];
    m_ShowHints = save::BoolCell(cells[5]);
    save::ReadIntMapField(cells[6], m_Medals);
    m_Crown = save::BoolCell(cells[7]);
    // One record per campaign level: a file with fewer gets fresh ones, the
    // records past the campaign are dropped.
    size_t const levels = static_cast<size_t>(std::max(CCampaign::GetLevelCount(), 0));
    // The level count was held at 0 or more before the cast, since a negative count would turn
    // into a huge size_t. With 60 campaign levels and 40 records in the file, the resize below
    // adds 20 default ones.
    save::LoadEach(
        cells[8], m_LevelInfos, [] { return CProfileLevelInfo(); }, levels);
    m_LevelInfos.resize(levels);
    std::set<int32_t>* const sets[] = { &m_CompletedBonusLevels, &m_LevelsWithoutDestroyElements,
        &m_LevelsWithFreeAllAnimals, &m_LevelsWithoutBlizzard, &m_LevelsWithoutUseBonus, &m_LevelsWithoutBuyBonus };
    // Cells 9 to 14, in column order: i = 0 is "bonus_levels" and i = 5 is "buy_bonus".
    for (size_t i = 0; i < std::size(sets); ++i)
        save::ReadIntSetField(cells[9 + i], *sets[i]);
    int32_t* const counts[] = { &m_CountInsertedElements, &m_CountInsertedRandomElements, &m_CountPearls, &m_CountBirds,
        &m_TrophyFlags, &m_CountDestroyedElements };
    // Cells 15 to 20, from "inserted" to "count_destroy_elements".
    for (size_t i = 0; i < std::size(counts); ++i)
        *counts[i] = save::IntCell(cells[15 + i]);
    FromText(cells[21], m_PlayTime);
    // NaN compares false with everything, so the test for a negative time alone would let it
    // through; one such value would spoil every later sum.
    if (!std::isfinite(m_PlayTime) || m_PlayTime < 0.0f)
        m_PlayTime = 0.0f;
    m_TotalCountBirds = save::IntCell(cells[22]);
    m_TotalCountAnimals = save::IntCell(cells[23]);
    m_CountFreeAnimals = save::IntCell(cells[24]);
    m_MaxCombo = save::IntCell(cells[25]);
    m_ShowTutorial = save::BoolCell(cells[26]);
    m_MaxCountBetweenWaterElements = save::IntCell(cells[27]);
    save::ReadIntSetField(cells[28], m_MeltedLocations);
    save::LoadEach(cells[29], m_LevelLogs, [] { return CLevelLog(false, false); });
    // The furthest level stays inside the campaign.
    if (m_MaxLevel < 0)
        m_MaxLevel = 0;
    UpdateMaxLevel(m_MaxLevel);
    // These three have no column in the row. They get fixed starting values here, so nothing from
    // the object's earlier use survives a load.
    m_ShowDebugStatistics = false;
    m_NewTrophyFlags = 0;
    m_TutorialPending = false;
}

// Registers the nested row types as well, so this one call covers the whole tree a profile writes.
void CProfile::RegisterSaveType()
{
    RegisterRow<kProfileElement, kProfileAttributes>(kTypeId);
    CProfileLevelInfo::RegisterSaveType();
    CLevelLog::RegisterSaveType();
    AnimalInfoT::RegisterSaveType();
}

// Number 3 gives "saves/3" in the per-user data folder. A number outside 0 to kMaxSaveFileNum
// gives an empty string, which LoadGame and ResetSavedGame test before they touch the disk. The
// path comes from the number, not from the stored m_SavePath.
std::string CProfile::GetSaveFilePath() const
{
    if (m_SaveFileNum < 0 || m_SaveFileNum > kMaxSaveFileNum)
        return {};
    return Engine::GetAppDataFolder() + "saves/" + std::to_string(m_SaveFileNum);
}

// The first save takes the smallest free number and later saves reuse it. The number and path stay
// set even when writing fails, so another try goes to the same file, while m_IsSaved and the
// new-trophy flags change only after a successful write. The profile list itself is not saved
// here.
bool CProfile::SaveGame(save::CSaveObject& game)
{
    if (m_SaveFileNum < 0) {
        int32_t const number = CProfileManager::Instance().GetFreeSaveFileNumber();
        if (number > kMaxSaveFileNum) {
            Engine::DebugPrint("No free saved-game number is left for profile %s\n", m_Name.c_str());
            return false;
        }
        m_SaveFileNum = number;
    }
    std::string const path = GetSaveFilePath();
    m_SavePath = path;
    if (!save::WriteSaveFile(path, [&game] { game.Save(); })) {
        Engine::LogPrint("The saved game %s was not written\n", path.c_str());
        return false;
    }
    m_IsSaved = true;
    m_NewTrophyFlags = 0;
    return true;
}

bool CProfile::LoadGame(save::CSaveObject& game)
{
    if (!HasSavedGame())
        return false;
    std::string const path = GetSaveFilePath();
    std::string error;
    // An empty path is handled like a file that does not load; error is then still empty in the
    // log line.
    if (!path.empty()
        && save::LoadSaveFile(
            path, [&game] { game.Load(0); }, error))
        return true;
    // Neither the file nor its backup loads: the profile has no saved game,
    // and whatever is left on disk stays there for a developer.
    Engine::LogPrint("The saved game of profile %s does not load: %s\n", m_Name.c_str(), error.c_str());
    // Number, flag and path are given up together. The number no longer counts as held by this
    // profile, so the next SaveGame asks for a free one again.
    m_SaveFileNum = -1;
    m_IsSaved = false;
    m_SavePath.clear();
    return false;
}

void CProfile::ResetSavedGame()
{
    // The path has to be taken before the number is reset below, because it is built from it.
    std::string const path = GetSaveFilePath();
    if (!path.empty()) {
        plat::DeleteFile(path);
        // The backup must go too: loading falls back to it, and the deleted game could otherwise
        // come back.
        plat::DeleteFile(plat::BackupFileName(path));
    }
    m_SaveFileNum = -1;
    m_IsSaved = false;
    m_SavePath.clear();
}

}
