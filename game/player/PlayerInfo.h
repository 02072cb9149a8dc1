#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/campaign/PearlCreator.h"
#include "game/core/save/SaveObject.h"
#include "game/core/windows/PlayerDataHost.h"
#include "game/player/AnimalInfo.h"
#include "game/player/RunningLevel.h"

namespace kelvo {

class CCursor;
class CLevel;
class CProfile;

// The player's data of the running game: which level is played and what it has
// scored, the pearl balance, fire level and bonus stocks, the win and loss
// streaks, one-time markers, the level-start snapshot that lets a lost level be
// retried, and the scripts' custom data. It evaluates the trophies into the
// current profile and keeps the profile's per-level record at a level's end.
// Saved with a game as the one "player" row; the windows, dialogs and hints of
// the core reach it through PlayerDataHost.
class CPlayerInfo : public save::CSaveObject, public PlayerDataHost {
public:
    static constexpr int32_t kTypeId = 3;
    // The tutorial's level index.
    static constexpr int32_t kTutorialLevel = 1000;
    static constexpr size_t kBonusSlots = 5;

    // The statistic of the running level.
    struct LevelStatisticT {
        int32_t m_Score = 0;
        // Positive amounts of AddPoints.
        int32_t m_PearlsGained = 0;
        // Milliseconds.
        float m_PlayTime = 0.0f;
        // Animals freed from bonus elements.
        int32_t m_AnimalsFreed = 0;
        // A bonus element was burnt or still in the stream at the end.
        bool m_AnimalMissed = false;
        bool m_AnyBonusUsed = false;
        // The feedback script's blizzard came.
        bool m_FeedbackOccurred = false;
        // The element creator has handed out the level's one animal element.
        bool m_SpecialElementGiven = false;
        int32_t m_ShellPearls = 0;
    };

    // What a retried level starts from again: one record for the program,
    // saved with the "player" row.
    struct LevelStartStateT {
        int32_t m_FireLevel = 0;
        int32_t m_Score = 0;
        int32_t m_LevelNumber = 0;
        bool m_IsBonusLevel = false;
        int32_t m_Points = 0;
        int32_t m_FreeSpace = 0;
        int32_t m_ElementsNum = 0;
        std::array<int32_t, kBonusSlots> m_BonusCount{};
    };

    static CPlayerInfo& Instance();
    CPlayerInfo();

    // The current profile (the profile manager's), or null.
    static CProfile* GetProfile();

    // The level accessors. SetLevel also sets the replay mode: 0 when the
    // number is the current profile's furthest level, else 2.
    CLevel* GetLevel() const { return m_Level; }
    // The cursor of the level in play; none while no level runs. The play
    // screen sets it to its own cursor.
    CCursor* GetCursor() const { return m_Cursor; }
    void SetCursor(CCursor* cursor) { m_Cursor = cursor; }
    void SetLevel(int32_t levelNumber);
    // The level in play hands itself over, as the game's level and as what the
    // player data reads of it.
    template <class Level>
    void SetRunningLevel(Level* level)
    {
        m_Level = level;
        m_RunningLevel = level;
    }
    void ClearRunningLevel()
    {
        m_Level = nullptr;
        m_RunningLevel = nullptr;
    }
    CRunningLevel const* GetRunningLevel() const { return m_RunningLevel; }
    // The zero-based index of the current level in the campaign's records.
    int32_t GetLevelIndex() const { return m_LevelNumber; }
    int32_t GetPearlsForLevel(int32_t levelIndex) const { return m_PearlCreator.GetLevelPearls(levelIndex); }
    // The first level with pearls, as the pearl creator's settings give it.
    int32_t GetFirstPearlLevel() const { return CPearlCreator::m_FromLevel; }

    // The running level's counters.
    void ResetLevelCounters();
    void AddScore(int32_t amount, bool flag);
    void AddPlayTime(float milliseconds) { m_Statistic.m_PlayTime += milliseconds; }
    // Adds to the balance (which may go below 0), and a gain to the level's
    // gained pearls.
    void AddPoints(int32_t amount);
    // Counts one more shell pearl of the level while fewer than the constant
    // "max_pearls_count" of "pearl_shell" were counted; false at the limit.
    bool AddPearlToShell();

    // The bonus stocks by slot (0 pufferfish, 1 snail, 2 medusa, 3 octopus,
    // 4 transform); other slots read 0 and change nothing.
    int32_t GetBonusCount(int32_t slot) const;
    // A stock never goes below 0.
    void AddBonusCount(int32_t slot, int32_t delta);
    void SetBonusUsed(int32_t slot);
    bool IsBonusUsed(int32_t slot) const;
    // From the level of the slot's "can_buy_bonus_level" constant on, while the
    // balance covers the slot's cost.
    bool CanBuyBonus(int32_t slot) const;
    void BuyBonus(int32_t slot);

    bool IsInCustomData(int32_t key) override { return m_CustomData.count(key) != 0; }
    void InsertCustomData(int32_t key) override { m_CustomData.insert(key); }

    // A level's start and end, and a new game.
    void StoreLevelStartState();
    void RestoreLevelStartState();
    // The balance, fire level and stocks the previous level was finished with.
    void LoadLevelInfoFromProfile();
    // Streaks, and on a win or a bonus level the profile's record of the level,
    // which keeps the animals of the level's aquarium, when it has one, unless
    // the level is a bonus level.
    void OnLevelFinished(bool won, std::vector<AnimalInfoT> const* aquariumAnimals = nullptr);
    // The best completion percent of the bonus level now played.
    void UpdateBonusLevelPercent(int32_t percent);
    void Reset();

    // The current profile's statistics; nothing without a current profile.
    static void StatAddDestroyedElements(int32_t count);
    static void StatAddPlayTime(float milliseconds);
    static void StatAddBirds(int32_t count);
    static void StatAddAnimals(int32_t count);
    static void StatCountFreeAnimal();
    static void StatUpdateMaxCombo(int32_t combo);

    // The trophies. CheckTrophies after an insertion (kind 1 random, 3 fire,
    // 4 water element; run the elements since the last water element; combo
    // the largest combo made) and at a bonus level's end; final marks a won
    // level, whose win on the campaign's last level completes the campaign
    // (trophy 16). CheckLevelTrophies when pearls are taken or a bird is hit.
    // Both return whether a trophy was gained and change nothing on the
    // tutorial or without a current profile.
    bool CheckTrophies(int32_t kind, int32_t run, int32_t combo, bool levelWon, bool final);
    bool CheckLevelTrophies(int32_t birds, int32_t pearls);
    // The current profile has trophies the player has not seen yet.
    bool HasNewTrophies() const;

    // The level music (ids 1 to 4 in two pairs, 5 on a bonus level).
    int GetLevelMusicChannel() override;
    bool FadeLevelMusic(float step, float minFactor) override;
    void SetLevelMusicVolume(float speed) override;
    bool GetShowHints(bool& showHints) override;
    void SetShowHints(bool showHints) override;
    CScriptValues GetScriptValues() override;

    // The level's score, with the balance's pearls on the campaign's last level.
    int32_t GetLevelScore() const;
    // The current profile's total with this level's gain over its best.
    int32_t GetTotalScore() const;

    // The "player" row.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // The text forms of the statistic ("%i %i %f %i %i %i %i %i %i") and of
    // the custom data (each key and a blank, one more blank).
    static std::string FormatStatistic(LevelStatisticT const& statistic);
    static void ParseStatistic(std::string const& text, LevelStatisticT& statistic);
    static std::string FormatCustomData(std::set<int32_t> const& keys);
    // Adds every number of the text; the set is not cleared.
    static void ReadCustomData(std::string const& text, std::set<int32_t>& keys);

    CPearlCreator m_PearlCreator;
    LevelStatisticT m_Statistic;
    std::string m_Name = "Player";
    // The number of the level lost last, the losses in a row of that level and
    // the run of lost levels with consecutive numbers.
    int32_t m_LastLostLevel = -1;
    int32_t m_LostCount = 0;
    int32_t m_LostLevelCount = 0;
    int32_t m_ConsecutivelyWinCount = 0;
    // One-time markers; bit 3 marks a level in progress.
    uint32_t m_Flags = 0;
    // The current level's zero-based index in the campaign (the tutorial 1000).
    int32_t m_LevelNumber = 0;
    int32_t m_StartLevel = 0;
    bool m_IsBonusLevel = false;
    // The pearl balance.
    int32_t m_Points = 0;
    int32_t m_FireLevel = 0;
    // Free slots of the pipeline and its element count.
    int32_t m_FreeSpace = 0;
    int32_t m_ElementsNum = 0;
    // The result of the campaign's last level was entered in the record table.
    bool m_GameCompleted = false;
    // 2 while a level other than the furthest is played, else 0.
    int32_t m_ReplayMode = 0;
    // The running level; none between levels. The level sets it with
    // SetRunningLevel and clears it with ClearRunningLevel.
    CLevel* m_Level = nullptr;
    std::array<int32_t, kBonusSlots> m_BonusCount{};
    std::array<bool, kBonusSlots> m_BonusUsedFlags{};
    // The best completion percent of each bonus level.
    std::vector<int32_t> m_BonusLevelPercents;
    std::set<int32_t> m_CustomData;
    // The level flags: an element burnt in the fire, a bonus bought, pieces
    // still falling at a win, a piece fell into the water uncaught, the level's
    // one combo pearl was given.
    bool m_IsDestroyElementInFire = false;
    bool m_IsBuyBonus = false;
    bool m_IsInWaterElements = false;
    bool m_IsNoCaughtElements = false;
    bool m_PearlWas = false;
    // Kept for the feedback script.
    int32_t m_LastMusic = 0;
    int32_t m_MusicRepetitionsCount = 0;

    static LevelStartStateT s_LevelStartState;

private:
    CCursor* m_Cursor = nullptr;
    CRunningLevel const* m_RunningLevel = nullptr;
};

}
