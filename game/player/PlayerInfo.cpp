/*
 * Holds the state of the current run and moves it to and from the current profile.
 * LoadLevelInfoFromProfile fills pearls, fire level and bonus stock from the record of the level
 * before and marks a level as in progress; OnLevelFinished takes the mark away and stores the
 * result in the level's own record. A separate snapshot lets a level be put back to its start. The
 * statistics go straight into the profile and are dropped when there is none. The music methods
 * work on whichever channel carries the level's music.
 */
#include "game/player/PlayerInfo.h"

#include <loki/Singleton.h>

#include "engine/app/AppBase.h"
#include "engine/sound/MusicInterface.h"
#include "game/campaign/BonusTable.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/Constants.h"
#include "game/player/ProfileManager.h"

namespace kelvo {

namespace {

    // Bit 3 of the markers: a level was started from the profile and has not
    // finished yet.
    constexpr uint32_t kLevelInProgress = 0x8;

    // Has to pass before a slot is cast to size_t, where a negative number would become a huge
    // index.
    bool IsSlot(int32_t slot)
    {
        return slot >= 0 && slot < static_cast<int32_t>(CPlayerInfo::kBonusSlots);
    }

    // Slots and bonus types are numbered separately; the table knows only types, so the slot is
    // translated first.
    int32_t SlotCost(int32_t slot)
    {
        return CBonusTable::GetCost(CBonusTable::SlotToType(slot));
    }

    Engine::MusicInterface* Music()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_MusicInterface.get() : nullptr;
    }

}

// One snapshot shared by the whole program; storing again overwrites it.
CPlayerInfo::LevelStartStateT CPlayerInfo::s_LevelStartState;

CPlayerInfo& CPlayerInfo::Instance()
{
    return Loki::SingletonHolder<CPlayerInfo>::Instance();
}

CPlayerInfo::CPlayerInfo()
{
    m_BonusUsedFlags.fill(false);
}

CProfile* CPlayerInfo::GetProfile()
{
    return CProfileManager::Instance().m_CurrentProfile;
}

// Mode 2 means a level other than the profile's furthest one. With a furthest level of 12, level 7
// gives 2 and level 12 gives 0; without a profile it is 0. OnLevelFinished uses this to decide
// what it may overwrite.
void CPlayerInfo::SetLevel(int32_t levelNumber)
{
    m_LevelNumber = levelNumber;
    CProfile const* profile = GetProfile();
    m_ReplayMode = profile && profile->m_MaxLevel != levelNumber ? 2 : 0;
}

void CPlayerInfo::ResetLevelCounters()
{
    m_Statistic = LevelStatisticT();
    m_IsDestroyElementInFire = false;
    m_IsBuyBonus = false;
    m_IsInWaterElements = false;
    m_IsNoCaughtElements = false;
    m_PearlWas = false;
}

void CPlayerInfo::AddScore(int32_t amount, bool)
{
    m_Statistic.m_Score += amount;
}

// Spending lowers the balance but not the pearls gained: 10 earned and 4 spent leave a gain of 10
// and a balance 6 higher. Nothing stops the balance at zero here, so BuyBonus checks the price
// first.
void CPlayerInfo::AddPoints(int32_t amount)
{
    if (amount > 0)
        m_Statistic.m_PearlsGained += amount;
    m_Points += amount;
}

bool CPlayerInfo::AddPearlToShell()
{
    int32_t most = 0;
    CConstants::Instance().GetInt("pearl_shell", "max_pearls_count", most);
    if (m_Statistic.m_ShellPearls >= most)
        return false;
    ++m_Statistic.m_ShellPearls;
    return true;
}

int32_t CPlayerInfo::GetBonusCount(int32_t slot) const
{
    return IsSlot(slot) ? m_BonusCount[static_cast<size_t>(slot)] : 0;
}

// The stock never goes below zero: 2 with a delta of -5 becomes 0.
void CPlayerInfo::AddBonusCount(int32_t slot, int32_t delta)
{
    if (!IsSlot(slot))
        return;
    int32_t& stock = m_BonusCount[static_cast<size_t>(slot)];
    stock += delta;
    if (stock < 0)
        stock = 0;
}

// The two marks live for different times: ResetLevelCounters renews the statistic, while the flag
// of the slot stays until Reset.
void CPlayerInfo::SetBonusUsed(int32_t slot)
{
    if (!IsSlot(slot))
        return;
    m_BonusUsedFlags[static_cast<size_t>(slot)] = true;
    m_Statistic.m_AnyBonusUsed = true;
}

bool CPlayerInfo::IsBonusUsed(int32_t slot) const
{
    return IsSlot(slot) && m_BonusUsedFlags[static_cast<size_t>(slot)];
}

bool CPlayerInfo::CanBuyBonus(int32_t slot) const
{
    int32_t threshold = 0;
    CConstants::Instance().GetInt("can_buy_bonus_level", std::to_string(slot), threshold);
    // The threshold is one higher than the level number it stands for: a threshold of 5 opens the
    // slot from m_LevelNumber 4.
    if (m_LevelNumber < threshold - 1)
        return false;
    return m_Points >= SlotCost(slot);
}

void CPlayerInfo::BuyBonus(int32_t slot)
{
    if (!CanBuyBonus(slot))
        return;
    AddPoints(-SlotCost(slot));
    m_IsBuyBonus = true;
    AddBonusCount(slot, 1);
}

void CPlayerInfo::StoreLevelStartState()
{
    LevelStartStateT& state = s_LevelStartState;
    state.m_FireLevel = m_FireLevel;
    state.m_LevelNumber = m_LevelNumber;
    state.m_IsBonusLevel = m_IsBonusLevel;
    state.m_Points = m_Points;
    state.m_FreeSpace = m_FreeSpace;
    state.m_ElementsNum = m_ElementsNum;
    state.m_BonusCount = m_BonusCount;
}

// The level counters and the used flags are not in the snapshot, so they keep their values.
void CPlayerInfo::RestoreLevelStartState()
{
    LevelStartStateT const& state = s_LevelStartState;
    m_FireLevel = state.m_FireLevel;
    m_LevelNumber = state.m_LevelNumber;
    m_IsBonusLevel = state.m_IsBonusLevel;
    m_Points = state.m_Points;
    m_FreeSpace = state.m_FreeSpace;
    m_ElementsNum = state.m_ElementsNum;
    m_BonusCount = state.m_BonusCount;
}

// Level 6 starts with what the record of level 5 holds. Where there is no such record, the
// defaults of a fresh one are used. The mark is set even without a profile, so that losses are
// still counted.
void CPlayerInfo::LoadLevelInfoFromProfile()
{
    m_Flags |= kLevelInProgress;
    CProfile* profile = GetProfile();
    CProfile::CProfileLevelInfo const* previous = profile ? profile->GetLevelInfo(m_LevelNumber - 1) : nullptr;
    CProfile::CProfileLevelInfo const fresh;
    CProfile::CProfileLevelInfo const& info = previous ? *previous : fresh;
    m_Points = info.m_PearlsCount;
    m_FireLevel = info.m_FireLevel;
    m_BonusCount = info.m_BonusCount;
}

// The mark makes a second call for the same level do nothing. A lost normal level only updates the
// loss counters; a win, or a bonus level with either result, goes on to the profile.
void CPlayerInfo::OnLevelFinished(bool won, std::vector<AnimalInfoT> const* aquariumAnimals)
{
    if ((m_Flags & kLevelInProgress) == 0)
        return;
    m_Flags &= ~kLevelInProgress;
    if (!won && !m_IsBonusLevel) {
        m_ConsecutivelyWinCount = 0;
        // m_LostLevelCount counts neighbouring levels lost in a row, m_LostCount the losses on the
        // latest of them. Losing level 4 twice and then level 5, with no win between, gives 2 and
        // 1.
        if (m_LevelNumber != m_LastLostLevel) {
            if (m_LevelNumber - m_LastLostLevel != 1)
                m_LostLevelCount = 0;
            ++m_LostLevelCount;
            m_LastLostLevel = m_LevelNumber;
            m_LostCount = 0;
        }
        ++m_LostCount;
        return;
    }
    if (won) {
        ++m_ConsecutivelyWinCount;
        m_LostLevelCount = 0;
        m_LostCount = 0;
    }
    // Without a profile or a record of the level there is nothing to keep.
    CProfile* profile = GetProfile();
    CProfile::CProfileLevelInfo* record = profile ? profile->GetLevelInfo(m_LevelNumber) : nullptr;
    if (!record)
        return;
    // A null list keeps the animals already stored.
    if (!m_IsBonusLevel && aquariumAnimals)
        record->SetAnimalsInfo(*aquariumAnimals);
    int32_t const score = GetLevelScore();
    if (score > record->m_Score)
        record->m_Score = score;
    // The next level starts from these three values. Replaying an earlier level may raise its
    // score but must not change what the later levels were started with.
    if (m_ReplayMode != 2) {
        record->m_PearlsCount = m_Points;
        record->m_FireLevel = m_FireLevel;
        record->m_BonusCount = m_BonusCount;
    }
    CProfileManager::Instance().UpdateMaxLevel(m_LevelNumber + 1);
}

void CPlayerInfo::UpdateBonusLevelPercent(int32_t percent)
{
    // Only the bonus levels of the campaign have a place in the list.
    int32_t const index = (m_LevelNumber - 5) / 10;
    // Levels 5, 15 and 25 give 0, 1 and 2, but so do the nine levels after each of them, so the
    // caller must be on a bonus level.
    if (index < 0 || index >= CCampaign::GetLocationCount() - 1)
        return;
    // Bonus levels passed over get 0. The reference below is taken after this, as growing the
    // vector may move its contents.
    if (static_cast<size_t>(index) >= m_BonusLevelPercents.size())
        m_BonusLevelPercents.resize(static_cast<size_t>(index) + 1, 0);
    int32_t& best = m_BonusLevelPercents[static_cast<size_t>(index)];
    if (percent >= best)
        best = percent;
}

void CPlayerInfo::Reset()
{
    m_BonusLevelPercents.clear();
    m_BonusUsedFlags.fill(false);
    // Only these slots go back to the table's count; another slot, such as 3, keeps what it had.
    for (int32_t slot : { 0, 1, 2, 4 })
        m_BonusCount[static_cast<size_t>(slot)] = CBonusTable::GetCount(CBonusTable::SlotToType(slot));
    m_StartLevel = 0;
    m_LevelNumber = 0;
    m_Points = 0;
    m_FreeSpace = 0;
    m_ElementsNum = 0;
    m_FireLevel = 0;
    m_LostCount = 0;
    m_LostLevelCount = 0;
    m_ConsecutivelyWinCount = 0;
    m_Flags = 0;
    m_IsBonusLevel = false;
    m_GameCompleted = false;
    ClearRunningLevel();
    // -1 stands for no lost level, as 0 is a real level number.
    m_LastLostLevel = -1;
    m_CustomData.clear();
    ResetLevelCounters();
    m_PearlCreator.Rebuild();
}

void CPlayerInfo::StatAddDestroyedElements(int32_t count)
{
    if (CProfile* profile = GetProfile())
        profile->m_CountDestroyedElements += count;
}

void CPlayerInfo::StatAddPlayTime(float milliseconds)
{
    if (CProfile* profile = GetProfile())
        profile->m_PlayTime += milliseconds;
}

void CPlayerInfo::StatAddBirds(int32_t count)
{
    if (CProfile* profile = GetProfile())
        profile->m_TotalCountBirds += count;
}

void CPlayerInfo::StatAddAnimals(int32_t count)
{
    if (CProfile* profile = GetProfile())
        profile->m_TotalCountAnimals += count;
}

void CPlayerInfo::StatCountFreeAnimal()
{
    if (CProfile* profile = GetProfile())
        ++profile->m_CountFreeAnimals;
}

void CPlayerInfo::StatUpdateMaxCombo(int32_t combo)
{
    CProfile* profile = GetProfile();
    if (profile && combo > profile->m_MaxCombo)
        profile->m_MaxCombo = combo;
}

bool CPlayerInfo::HasNewTrophies() const
{
    CProfile const* profile = GetProfile();
    return profile && profile->m_NewTrophyFlags != 0;
}

// Gives -1 without a level and 1 without a music interface. On equal volumes it picks the first
// channel of the pair, where FadeChannel picks the second, so the two can differ.
int CPlayerInfo::GetLevelMusicChannel()
{
    if (!m_Level)
        return -1;
    if (m_IsBonusLevel)
        return 5;
    Engine::MusicInterface* music = Music();
    if (!music)
        return 1;
    // Channel 2 playing selects the pair 1 and 2, otherwise 3 and 4 are compared.
    int const first = music->IsPlaying(2) ? 1 : 3;
    return music->GetSongVolume(first + 1) > music->GetSongVolume(first) ? first + 1 : first;
}

namespace {

    // The channel the fades work on: the louder of the playing pair, the
    // second on a tie.
    int FadeChannel(Engine::MusicInterface& music, bool bonusLevel)
    {
        if (bonusLevel)
            return 5;
        int const first = music.IsPlaying(2) ? 1 : 3;
        return music.GetSongVolume(first) > music.GetSongVolume(first + 1) ? first : first + 1;
    }

}

// Returns true while there is more to fade, so it is meant to be called repeatedly. With a floor
// of 0.2 and a step of 0.1, 0.5 becomes 0.4 and returns true; 0.25 would pass the floor, so it is
// set to 0.2 and returns false. A volume already below the floor is raised to it.
bool CPlayerInfo::FadeLevelMusic(float step, float minFactor)
{
    Engine::MusicInterface* music = Music();
    if (!m_Level || !music)
        return false;
    int const channel = FadeChannel(*music, m_IsBonusLevel);
    double const volume = music->GetSongVolume(channel);
    double const lowest = minFactor * music->GetTrackVolumeCap(channel);
    if (lowest < volume - step) {
        music->SetSongVolume(channel, volume - step);
        return true;
    }
    music->SetSongVolume(channel, lowest);
    return false;
}

// Changes only the fade speed, on the same channel that FadeLevelMusic would use.
void CPlayerInfo::SetLevelMusicVolume(float speed)
{
    Engine::MusicInterface* music = Music();
    if (!m_Level || !music)
        return;
    music->SetFadeSpeed(FadeChannel(*music, m_IsBonusLevel), speed);
}

// The return value tells whether there is a profile; without one showHints is left untouched.
bool CPlayerInfo::GetShowHints(bool& showHints)
{
    CProfile const* profile = GetProfile();
    if (!profile)
        return false;
    showHints = profile->m_ShowHints;
    return true;
}

void CPlayerInfo::SetShowHints(bool showHints)
{
    if (CProfile* profile = GetProfile())
        profile->m_ShowHints = showHints;
}

PlayerDataHost::CScriptValues CPlayerInfo::GetScriptValues()
{
    CScriptValues values;
    values.m_Points = m_Points;
    values.m_LevelNumber = m_LevelNumber;
    values.m_IsBonusLevel = m_IsBonusLevel;
    values.m_ElementsNum = m_ElementsNum;
    values.m_FreeSpace = m_FreeSpace;
    values.m_FireLevel = m_FireLevel;
    values.m_Flags = m_Flags;
    return values;
}

int32_t CPlayerInfo::GetLevelScore() const
{
    int32_t score = m_Statistic.m_Score;
    // Pearls turn into score only from the campaign's last level on. There, 30 pearls at a
    // pearl_score of 10 add 300.
    if (static_cast<uint32_t>(m_LevelNumber) >= static_cast<uint32_t>(CCampaign::GetLevelCount() - 1)) {
        int32_t pearlScore = 0;
        CConstants::Instance().GetInt("statistics_window", "pearl_score", pearlScore);
        score += m_Points * pearlScore;
    }
    return score;
}

int32_t CPlayerInfo::GetTotalScore() const
{
    CProfile const* profile = GetProfile();
    if (!profile)
        return GetLevelScore();
    CProfile::CProfileLevelInfo const* record = profile->GetLevelInfo(m_LevelNumber);
    // Only the improvement over the stored score is added. With a total of 3000 and a record of
    // 500, a score of 700 gives 3200 and a score of 400 leaves 3000. Once OnLevelFinished has
    // stored the score the gain is 0, so it is not added twice.
    int32_t const gain = GetLevelScore() - (record ? record->m_Score : 0);
    return profile->GetTotalScore() + (gain >= 1 ? gain : 0);
}

}
