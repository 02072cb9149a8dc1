#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "game/campaign/PearlCreator.h"
#include "game/core/windows/PlayerDataHost.h"

namespace kelvo {

class CCursor;
class CLevel;
class CPlay;

// The player's data of the running game: which level is played, what it has
// scored so far, and what the windows, dialogs and hints of the core reach
// through PlayerDataHost: the running level's music and the current profile's
// show-hints flag.
//
// FIXME: the level music follows the running level once the play screen
// exists, and the show-hints flag is the current profile's once profiles
// exist; until then no level runs and no profile is current, so the music
// operations do nothing and the flag is left alone.
class CPlayerInfo : public PlayerDataHost {
public:
    static CPlayerInfo& Instance();

    // Adds the points to the level score; count is how many scoring items
    // earned them.
    void AddScore(int32_t score, int32_t count);
    // The cursor of the level in play; none while no level runs. The play
    // screen sets it to its own cursor.
    CCursor* GetCursor() const { return m_Cursor; }
    void SetCursor(CCursor* cursor) { m_Cursor = cursor; }

    CScriptValues GetScriptValues() override;
    bool IsInCustomData(int32_t key) override { return m_CustomData.count(key) != 0; }
    void InsertCustomData(int32_t key) override { m_CustomData.insert(key); }
    int GetLevelMusicChannel() override;
    bool FadeLevelMusic(float speed, float lowest) override;
    void SetLevelMusicVolume(float speed) override;
    bool GetShowHints(bool& showHints) override;
    void SetShowHints(bool showHints) override;

    // The zero-based index of the current level in the campaign's records.
    int32_t GetLevelIndex() const { return m_LevelNumber; }
    // Adds to the pearl balance, and a gain to the level's gained pearls.
    void AddPoints(int32_t points);

    // What the running level counts and asks (bonus stock slots 0 to 4:
    // pufferfish 0, medusa 2, octopus 3; other slots read 0 and change nothing).
    void AddPlayTime(float milliseconds) { m_PlayTime += milliseconds; }
    void StatAddPlayTime(float milliseconds) { m_TotalPlayTime += milliseconds; }
    void StatUpdateMaxCombo(int32_t combo);
    int32_t GetBonusCount(int32_t slot) const;
    void AddBonusCount(int32_t slot, int32_t delta);
    void SetBonusUsed(int32_t slot);
    // Counts one more shell pearl of the level while fewer than the constant
    // "max_pearls_count" of "pearl_shell" were counted; false at the limit.
    bool AddPearlToShell();
    // The first level with pearls, as the pearl creator's settings give it.
    int32_t GetFirstPearlLevel() const { return CPearlCreator::m_FromLevel; }
    // FIXME: trophies, the trophy room and the profile that keeps them come
    // with the player-data issue; until then no check finds a trophy and no
    // profile has new ones.
    bool CheckTrophies(int32_t kind, int32_t run, int32_t combo, bool levelWon, bool final) { return false; }
    bool CheckLevelTrophies(int32_t birds, int32_t pearls) { return false; }
    bool HasNewTrophies() const { return false; }
    void ShowTrophyRoom(CPlay* play) { }
    // FIXME: the current profile's saved game, the profiles file and the
    // record table come with the player-data issue; until then a level start
    // only logs what it would save.
    void SaveCurrentGame(CPlay* play);
    void SaveProfilesAndRecords();

    // One more animal set free by a taken bonus, over the whole game.
    void StatCountFreeAnimal() { ++m_FreedAnimals; }
    // The pearls the game's distribution gives the level index.
    int32_t GetPearlsForLevel(int32_t levelIndex) const { return m_PearlCreator.GetLevelPearls(levelIndex); }

    // The running level (set by the level itself); none between levels.
    CLevel* m_Level = nullptr;
    // The current level's zero-based index in the campaign (the tutorial 1000).
    int32_t m_LevelNumber = 0;
    // The pearl balance.
    int32_t m_Points = 0;
    bool m_IsBonusLevel = false;
    int32_t m_LevelScore = 0;
    int32_t m_ScoredItems = 0;
    // What the event script reads besides the level.
    int32_t m_ElementsNum = 0;
    // Free slots of the pipeline.
    int32_t m_FreeSpace = 0;
    // A new piece fell into the water uncaught on the running level.
    bool m_IsNoCaughtElements = false;
    int32_t m_FireLevel = 0;
    // Bits 4, 5 and 6: fire, wood and the next-element button were used.
    uint32_t m_Flags = 0;
    std::set<int32_t> m_CustomData;
    // The level flags: pieces were left in the water at a win; the level's one
    // combo pearl was given.
    bool m_IsInWaterElements = false;
    bool m_PearlWas = false;
    // The running level's statistic: pearls gained and taken from shells, play
    // time, a bonus piece left in the stream at the end, a bonus used.
    int32_t m_PearlsGained = 0;
    int32_t m_ShellPearls = 0;
    float m_PlayTime = 0.0f;
    bool m_AnimalMissed = false;
    bool m_AnyBonusUsed = false;
    // The current profile's totals.
    float m_TotalPlayTime = 0.0f;
    int32_t m_BestCombo = 0;
    // The bonus stocks by slot.
    // FIXME: filled from and saved with the current profile once profiles exist.
    std::array<int32_t, 5> m_BonusCount{};
    std::array<bool, 5> m_BonusUsedFlags{};

    // What the element creator reads and marks.
    // FIXME: the other counters of the level's statistic join it with the level
    // statistics windows (the level-results issue).
    struct LevelStatisticT {
        // The creator has handed out the level's one animal element.
        bool m_SpecialElementGiven = false;
        // Bonuses taken on the level.
        int32_t m_BonusesTaken = 0;
    };
    LevelStatisticT m_Statistic;
    // The number of the level lost last, the losses in a row of that level and
    // the run of lost levels with consecutive numbers.
    int32_t m_LastLostLevel = -1;
    int32_t m_LostCount = 0;
    int32_t m_LostLevelCount = 0;
    // Animals handed out in elements, over the whole game.
    int32_t m_TotalCountAnimals = 0;
    void StatAddAnimals(int32_t count) { m_TotalCountAnimals += count; }
    int32_t m_FreedAnimals = 0;
    // How many pearls each level of this game offers.
    // FIXME: rebuilt by the game state's new game once the game state exists.
    CPearlCreator m_PearlCreator;

private:
    CCursor* m_Cursor = nullptr;
};

}
