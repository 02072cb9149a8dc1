/*
 * Counts progress in the current profile and turns it into trophies, each one bit of the profile's
 * flags. CheckTrophies handles an inserted element and, when the level is won, the level's medals
 * and streaks; CheckLevelTrophies adds birds and pearls to running totals. Both change nothing in
 * the tutorial or without a profile, and both return whether this very call gained a new trophy.
 * Thresholds read from the constants have the trophy's number plus one as their key, so trophy 15
 * reads key 16.
 */
#include <algorithm>
#include <set>

#include "engine/support/DebugPrint.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"

namespace kelvo {

namespace {

    constexpr int32_t kRandomKind = 1;
    constexpr int32_t kFireKind = 3;
    constexpr int32_t kWaterKind = 4;
    constexpr int32_t kCampaignTrophy = 16;

    // The threshold of the trophy whose constant has the key; false (warned
    // once per key) when the constant is missing, so that the trophy cannot be
    // gained rather than being gained at 0.
    bool Threshold(int32_t key, int32_t& value)
    {
        std::string text;
        CConstants::Instance().GetString("conditions_get_trophy", std::to_string(key), text);
        if (text.empty()) {
            static std::set<int32_t> s_Warned;
            if (s_Warned.insert(key).second)
                Engine::DebugPrint("The trophy constant %d of conditions_get_trophy is missing\n", key);
            return false;
        }
        FromText(text, value);
        return true;
    }

    bool Reaches(int32_t count, int32_t key)
    {
        int32_t threshold = 0;
        // The comparison is inclusive, and a missing constant ends the test before it.
        return Threshold(key, threshold) && count >= threshold;
    }

    // Collects the gains of one check. It writes straight into the profile it refers to, so it
    // must not outlive that profile.
    class TrophyGain {
    public:
        explicit TrophyGain(CProfile& profile)
            : m_Profile(profile)
        {
        }

        void Gain(int32_t trophy)
        {
            int32_t const bit = 1 << trophy;
            // A trophy already held leaves the new-trophy flags and the result alone, so repeated
            // checks can call this freely.
            if ((m_Profile.m_TrophyFlags & bit) != 0)
                return;
            m_Profile.m_TrophyFlags |= bit;
            m_Profile.m_NewTrophyFlags |= bit;
            m_Gained = true;
        }

        bool Has(int32_t trophy) const { return (m_Profile.m_TrophyFlags & (1 << trophy)) != 0; }

        // One more level of a streak; its trophy comes when the streak reaches
        // the threshold, and then the streak starts again.
        void Extend(std::set<int32_t>& streak, int32_t level, int32_t trophy, int32_t key)
        {
            // The set holds distinct levels, so replaying one does not lengthen the streak: with a
            // threshold of 3, levels 4, 5, 5, 6 reach it at 6. Once the trophy is held, the set
            // keeps growing and is no longer cleared here.
            streak.insert(level);
            if (Reaches(static_cast<int32_t>(streak.size()), key) && !Has(trophy)) {
                Gain(trophy);
                streak.clear();
            }
        }

        bool Gained() const { return m_Gained; }

    private:
        CProfile& m_Profile;
        bool m_Gained = false;
    };

    bool OnTutorial(CRunningLevel const* level)
    {
        // No running level counts as not being in the tutorial.
        return level && level->GetNumber() == CCampaign::kTutorialNumber;
    }

    // The first level at which any bonus can be bought, as a level count.
    int32_t FirstBuyingLevel()
    {
        // Starting from the level count caps the result there, even if every slot's constant is
        // higher.
        int32_t first = CCampaign::GetLevelCount();
        for (int32_t slot = 0; slot < static_cast<int32_t>(CPlayerInfo::kBonusSlots); ++slot) {
            int32_t level = 0;
            CConstants::Instance().GetInt("can_buy_bonus_level", std::to_string(slot), level);
            first = std::min(first, level);
        }
        return first;
    }

}

bool CPlayerInfo::CheckTrophies(int32_t kind, int32_t run, int32_t combo, bool levelWon, bool final)
{
    CProfile* profile = GetProfile();
    if (OnTutorial(m_RunningLevel) || !profile)
        return false;
    TrophyGain trophies(*profile);

    // Fire and water kinds do not count as inserted elements, but the checks below still run for
    // them.
    if (kind != kFireKind && kind != kWaterKind) {
        ++profile->m_CountInsertedElements;
        if (kind == kRandomKind)
            ++profile->m_CountInsertedRandomElements;
    }
    if (Reaches(profile->m_CountInsertedElements, 16))
        trophies.Gain(15);
    if (Reaches(profile->m_CountInsertedElements, 9))
        trophies.Gain(8);
    if (Reaches(profile->m_CountInsertedRandomElements, 10))
        trophies.Gain(9);

    // The profile keeps the longest run, while the trophy is judged by the run of this call.
    if (run > profile->m_MaxCountBetweenWaterElements)
        profile->m_MaxCountBetweenWaterElements = run;
    if (Reaches(run, 7))
        trophies.Gain(6);
    if (combo != 0 && levelWon)
        trophies.Gain(11);
    if (Reaches(combo, 13))
        trophies.Gain(12);
    // Everything below judges a won level; gains made so far are still reported.
    if (!levelWon)
        return trophies.Gained();

    int32_t const level = m_LevelNumber;
    if (m_IsBonusLevel) {
        if (m_RunningLevel && m_RunningLevel->IsWinning()) {
            profile->m_CompletedBonusLevels.insert(level);
            // The set ignores a bonus level won again, so ten different ones are needed.
            if (profile->m_CompletedBonusLevels.size() == 10)
                trophies.Gain(0);
        }
    } else {
        // Without a record of the level no medal counts as earned before and
        // none is marked.
        CProfile::CProfileLevelInfo* record = profile->GetLevelInfo(level);
        // Stands in for a missing record: the streaks below see three unearned medals, and the
        // clearing at the end changes only this local copy.
        std::array<uint8_t, 3> unrecorded{ 1, 1, 1 };
        std::array<uint8_t, 3>& noMedal = record ? record->m_NoMedal : unrecorded;
        LevelStatisticT const& statistic = m_Statistic;
        bool const allAnimalsFreed = !statistic.m_AnimalMissed && statistic.m_AnimalsFreed != 0;

        if (!m_IsNoCaughtElements)
            trophies.Gain(7);
        if (!m_IsInWaterElements)
            trophies.Gain(10);
        if (!m_IsDestroyElementInFire)
            trophies.Extend(profile->m_LevelsWithoutDestroyElements, level, 1, 2);
        else
            profile->m_LevelsWithoutDestroyElements.clear();
        // A medal earned on the level before neither counts nor breaks its streak.
        if (!allAnimalsFreed)
            profile->m_LevelsWithFreeAllAnimals.clear();
        else if (noMedal[0] != 0)
            trophies.Extend(profile->m_LevelsWithFreeAllAnimals, level, 2, 3);
        if (statistic.m_AnyBonusUsed)
            profile->m_LevelsWithoutUseBonus.clear();
        else if (noMedal[1] != 0)
            trophies.Extend(profile->m_LevelsWithoutUseBonus, level, 4, 5);
        // The constant is a level count and level is zero-based: if buying starts at level 5,
        // index 4 is the first that counts. Earlier levels neither extend nor clear the streak.
        if (level >= FirstBuyingLevel() - 1) {
            if (!m_IsBuyBonus)
                trophies.Extend(profile->m_LevelsWithoutBuyBonus, level, 5, 6);
            else
                profile->m_LevelsWithoutBuyBonus.clear();
        }
        if (statistic.m_FeedbackOccurred)
            profile->m_LevelsWithoutBlizzard.clear();
        else if (noMedal[2] != 0)
            trophies.Extend(profile->m_LevelsWithoutBlizzard, level, 3, 4);

        // The medals are marked only after the streaks have read them. Clearing a flag earlier
        // would make a medal won just now look old, and its level would not extend the streak.
        if (allAnimalsFreed)
            noMedal[0] = 0;
        if (!statistic.m_AnyBonusUsed)
            noMedal[1] = 0;
        if (!statistic.m_FeedbackOccurred)
            noMedal[2] = 0;
    }
    // This stands outside the branches above, so it applies to bonus and ordinary levels alike.
    if (final && level == CCampaign::GetLevelCount() - 1)
        trophies.Gain(kCampaignTrophy);
    return trophies.Gained();
}

bool CPlayerInfo::CheckLevelTrophies(int32_t birds, int32_t pearls)
{
    CProfile* profile = GetProfile();
    if (OnTutorial(m_RunningLevel) || !profile)
        return false;
    TrophyGain trophies(*profile);
    // The totals are raised before the checks, so this call's own finds count: with a threshold of
    // 100, 95 pearls plus 5 gain the trophy now.
    profile->m_CountPearls += pearls;
    profile->m_CountBirds += birds;
    if (Reaches(profile->m_CountPearls, 14))
        trophies.Gain(13);
    if (Reaches(profile->m_CountBirds, 15))
        trophies.Gain(14);
    return trophies.Gained();
}

}
