/*
 * Keeps one player's progress: it builds the fresh level records, answers for scores, medals and
 * trophy counters, and draws the counters on screen. StartNewGame sizes the record list to the
 * campaign, and lookups by level index go through GetLevelInfo, which gives null outside that
 * list. Medals are held in two separate places: the marks in each level record, where 0 means
 * earned, and the bits by level number that SetLevelMedal collects. Changing one here does not
 * change the other.
 */
#include "game/player/Profile.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/support/StringHelpers.h"
#include "game/campaign/BonusTable.h"
#include "game/campaign/Campaign.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

CProfile::CProfileLevelInfo::CProfileLevelInfo()
{
    // The table's numbers 1 to 4 fill slots 0, 1, 2 and 4. Slot 3 has no entry among them and
    // starts at 0, so table number and slot differ by one except for the last.
    m_BonusCount
        = { CBonusTable::GetCount(1), CBonusTable::GetCount(2), CBonusTable::GetCount(3), 0, CBonusTable::GetCount(4) };
}

void CProfile::CProfileLevelInfo::SetAnimalsInfo(std::vector<AnimalInfoT> const& animals)
{
    // The first records win: of 300 animals, 0 to 255 are kept.
    size_t const kept = std::min(animals.size(), kMaxAnimalsPerLevel);
    m_AnimalsInfo.assign(animals.begin(), animals.begin() + static_cast<std::ptrdiff_t>(kept));
}

// Level number and fire level are copied when the log is made; later changes of the player data do
// not reach it.
CProfile::CLevelLog::CLevelLog(bool newGame, bool tutorial)
    : m_NewGame(newGame)
    , m_Tutorial(tutorial)
    , m_Number(CPlayerInfo::Instance().m_LevelNumber)
    , m_FireLevel(CPlayerInfo::Instance().m_FireLevel)
{
}

CProfile::CProfile(std::string const& name)
    : m_Name(name)
    , m_ShowHints(true)
    , m_ShowTutorial(true)
{
    // Creates the level records; a default-constructed profile has none until it is loaded.
    StartNewGame();
}

void CProfile::StartNewGame()
{
    for (std::set<int32_t>* levels :
        { &m_CompletedBonusLevels, &m_LevelsWithoutDestroyElements, &m_LevelsWithFreeAllAnimals,
            &m_LevelsWithoutBlizzard, &m_LevelsWithoutUseBonus, &m_LevelsWithoutBuyBonus })
        levels->clear();
    m_PlayTime = 0.0f;
    // m_NewTrophyFlags is reset here but m_TrophyFlags is not, so earlier trophies stay gained and
    // merely stop counting as new.
    for (int32_t* count : { &m_CountInsertedElements, &m_CountInsertedRandomElements, &m_CountPearls, &m_CountBirds,
             &m_NewTrophyFlags, &m_MaxLevel, &m_CountDestroyedElements, &m_TotalCountBirds, &m_TotalCountAnimals,
             &m_CountFreeAnimals, &m_MaxCombo, &m_MaxCountBetweenWaterElements })
        *count = 0;
    // A negative count would turn into a huge size, hence the lower bound of 0. The assignment
    // replaces every record, so pointers taken from GetLevelInfo before a new game must not be
    // used after it.
    m_LevelInfos.assign(static_cast<size_t>(std::max(CCampaign::GetLevelCount(), 0)), CProfileLevelInfo());
    m_MeltedLocations.clear();
}

CProfile::CProfileLevelInfo* CProfile::GetLevelInfo(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < m_LevelInfos.size() ? &m_LevelInfos[static_cast<size_t>(index)]
                                                                          : nullptr;
}

CProfile::CProfileLevelInfo const* CProfile::GetLevelInfo(int32_t index) const
{
    // The cast only picks the other overload, which changes nothing in the profile; the result is
    // const again on return.
    return const_cast<CProfile*>(this)->GetLevelInfo(index);
}

int32_t CProfile::GetLevelMedalFlags(int32_t index) const
{
    CProfileLevelInfo const* info = GetLevelInfo(index);
    if (!info)
        return 0;
    int32_t flags = 0;
    for (size_t k = 0; k < info->m_NoMedal.size(); ++k) {
        // The marks { 0, 1, 0 } give 1 + 4 = 5: medals 0 and 2 are earned, medal 1 is not.
        if (info->m_NoMedal[k] == 0)
            flags |= 1 << k;
    }
    return flags;
}

int32_t CProfile::CountMedals(int32_t k) const
{
    // k indexes the three marks of each record, so other values must be turned away first.
    if (k < 0 || k > 2)
        return 0;
    return static_cast<int32_t>(std::count_if(m_LevelInfos.begin(), m_LevelInfos.end(),
        [k](CProfileLevelInfo const& info) { return info.m_NoMedal[static_cast<size_t>(k)] == 0; }));
}

int32_t CProfile::GetTotalScore() const
{
    int32_t total = 0;
    for (CProfileLevelInfo const& info : m_LevelInfos)
        total += info.m_Score;
    return total;
}

void CProfile::UpdateMaxLevel(int32_t n)
{
    // The furthest level only rises here; replaying an earlier level leaves it alone.
    if (n > m_MaxLevel)
        m_MaxLevel = n;
    int32_t const count = CCampaign::GetLevelCount();
    // Levels count from 0, so finishing the last of 60 levels and passing 60 gives 59.
    if (static_cast<uint32_t>(m_MaxLevel) >= static_cast<uint32_t>(count))
        m_MaxLevel = count - 1;
}

// Trophies 8 and 15 are measured by the same counter. Numbers 7, 10 and 11 fall to the default;
// their -1 can be told from a counter that is still 0.
int32_t CProfile::GetTrophyStatistic(int32_t i) const
{
    auto const size = [](std::set<int32_t> const& levels) { return static_cast<int32_t>(levels.size()); };
    switch (i) {
    case 0: return size(m_CompletedBonusLevels);
    case 1: return size(m_LevelsWithoutDestroyElements);
    case 2: return size(m_LevelsWithFreeAllAnimals);
    case 3: return size(m_LevelsWithoutBlizzard);
    case 4: return size(m_LevelsWithoutUseBonus);
    case 5: return size(m_LevelsWithoutBuyBonus);
    case 6: return m_MaxCountBetweenWaterElements;
    case 8:
    case 15: return m_CountInsertedElements;
    case 9: return m_CountInsertedRandomElements;
    case 12: return m_MaxCombo;
    case 13: return m_CountPearls;
    case 14: return m_CountBirds;
    default: return -1;
    }
}

int32_t CProfile::SetLevelMedal(int32_t level, int32_t bit)
{
    // A level without an entry starts from 0, and earlier bits are kept: adding 1 and later 4
    // returns 5. The level is not checked against the campaign.
    return m_Medals[level] |= bit;
}

void CProfile::DrawDebugStatistics(Engine::Graphics& g) const
{
    if (!m_ShowDebugStatistics)
        return;
    struct Line {
        int y;
        char const* label;
        int32_t value;
    };
    auto const size = [](std::set<int32_t> const& levels) { return static_cast<int32_t>(levels.size()); };
    Line const lines[] = {
        { 40, "m_CompletedBonusLevels", size(m_CompletedBonusLevels) },
        { 60, "m_LevelsWithoutDestroyElements", size(m_LevelsWithoutDestroyElements) },
        { 80, "m_LevelsWithFreeAllAnimals", size(m_LevelsWithFreeAllAnimals) },
        { 100, "m_LevelsWithoutBlizzard", size(m_LevelsWithoutBlizzard) },
        { 120, "m_LevelsWithoutUseBonus", size(m_LevelsWithoutUseBonus) },
        { 140, "m_LevelsWithoutBuyBonus", size(m_LevelsWithoutBuyBonus) },
        { 160, "m_CountInsertedElements", m_CountInsertedElements },
        { 180, "m_CountInsertedRandomElements", m_CountInsertedRandomElements },
        { 200, "m_CountPearls", m_CountPearls },
        { 220, "m_CountBirds", m_CountBirds },
        { 260, "m_CountDestroyedElements", m_CountDestroyedElements },
        { 280, "m_TotalCountBirds", m_TotalCountBirds },
        { 300, "m_TotalCountAnimals", m_TotalCountAnimals },
        { 320, "m_MaxCombo", m_MaxCombo },
        { 340, "m_MaxCountBetweenWaterElements", m_MaxCountBetweenWaterElements },
    };
    // Paired with PopState below, so that the font and colour set here do not carry over into
    // later drawing.
    g.PushState();
    g.SetFont(FindFontResource("FONT_DEFAULT"));
    g.SetColor(Engine::Color(0, 0, 0, 255));
    for (Line const& line : lines)
        g.DrawString(Engine::FormatString("%s: %d", line.label, line.value), 5, line.y);
    // The time is kept in milliseconds and shown in seconds: 90500 is drawn as 90.5.
    g.DrawString(Engine::FormatString("m_PlayTime: %0.1f", static_cast<double>(m_PlayTime / 1000.0f)), 5, 360);
    g.DrawString(Engine::FormatString("m_MeltedLocations: %d", static_cast<int32_t>(m_MeltedLocations.size())), 5, 380);
    g.PopState();
}

}
