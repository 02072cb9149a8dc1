#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/save/SaveObject.h"
#include "game/player/AnimalInfo.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// One player's lasting record: the name, how far the campaign has been played,
// the statistics the trophies are measured by, the trophies and medals gained,
// one record per campaign level, the hint and tutorial settings and where the
// player's saved game lies. Saved as one "profile" row of saves/profiles.xml,
// after the rows of its level records and play logs.
class CProfile : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1999;
    // The element of its row.
    static constexpr char const* kSaveElement = "profile";
    // The most animal records a level keeps, and the most profiles a file
    // holds; a file with more is cut there.
    static constexpr size_t kMaxAnimalsPerLevel = 256;
    static constexpr size_t kMaxProfiles = 100;
    // The saved-game numbers a profile may hold.
    static constexpr int32_t kMaxSaveFileNum = 999;

    // What the player kept of one campaign level ("profile_level_info").
    class CProfileLevelInfo : public save::CSaveObject {
    public:
        static constexpr int32_t kTypeId = 2002;

        // The stocks are the bonus table's starting counts; no medal earned.
        CProfileLevelInfo();

        std::vector<AnimalInfoT> const& GetAnimalsInfo() const { return m_AnimalsInfo; }
        // Replaces the animal list (at most kMaxAnimalsPerLevel are kept).
        void SetAnimalsInfo(std::vector<AnimalInfoT> const& animals);

        int32_t Save() override;
        void Load(int32_t row) override;
        static void RegisterSaveType();

        // The best score reached on the level.
        int32_t m_Score = 0;
        // Pearls, fire level and stocks when the level was finished at the
        // frontier: the next level starts with them.
        int32_t m_PearlsCount = 0;
        int32_t m_FireLevel = 0;
        int32_t m_AnimalReleased = 0;
        std::array<int32_t, 5> m_BonusCount{};
        // Per medal (fish, star, sun): non-zero while it is not earned here.
        std::array<uint8_t, 3> m_NoMedal{ 1, 1, 1 };
        std::vector<AnimalInfoT> m_AnimalsInfo;
    };

    // A play log kept from the file and written back unchanged ("level_log").
    class CLevelLog : public save::CSaveObject {
    public:
        static constexpr int32_t kTypeId = 2003;

        // The level number and fire level are the player data's.
        CLevelLog(bool newGame, bool tutorial);

        int32_t Save() override;
        void Load(int32_t row) override;
        static void RegisterSaveType();

        bool m_NewGame = false;
        bool m_Tutorial = false;
        int32_t m_Number = 0;
        bool m_IsComplete = false;
        int32_t m_CompletePercent = -1;
        int32_t m_Score = 0;
        int32_t m_TotalScore = 0;
        int32_t m_GainedPearls = 0;
        int32_t m_SpendedPearls = 0;
        std::map<int32_t, int32_t> m_FreeAnimals;
        std::map<int32_t, int32_t> m_BuyAnimals;
        std::map<int32_t, int32_t> m_UseAnimals;
        int32_t m_Medals = 0;
        int32_t m_MaxCombo = 0;
        int32_t m_FireLevel = 0;
        int32_t m_Trophys = 0;
        int32_t m_ScoreFromShell = 0;
        int32_t m_CountClickOnAnimals = 0;
        int32_t m_MaxFps = -1;
        int32_t m_MinFps = -1;
        int32_t m_AverageFps = -1;
        int32_t m_CountCheckFps = 0;
    };

    // An empty profile for the profiles file's reader to Load.
    CProfile() = default;
    // A new player: hints and tutorial on, no saved game, a new game started.
    explicit CProfile(std::string const& name);

    // Empties the progress (level sets, counters, one fresh record per campaign
    // level, melted locations); keeps trophies, medals, crown, logs, the name,
    // the settings and the saved game.
    void StartNewGame();

    // The record of the level index; null outside the list.
    CProfileLevelInfo* GetLevelInfo(int32_t index);
    CProfileLevelInfo const* GetLevelInfo(int32_t index) const;
    // Medal bits of the level: 1 fish, 2 star, 4 sun; 0 outside the list.
    int32_t GetLevelMedalFlags(int32_t index) const;
    // How many levels hold medal k (0 fish, 1 star, 2 sun); 0 for another k.
    int32_t CountMedals(int32_t k) const;
    // The best scores of all levels added up.
    int32_t GetTotalScore() const;
    // Raises the furthest level to n, kept inside the campaign.
    void UpdateMaxLevel(int32_t n);
    // The value trophy statistic i is measured by; -1 for the trophies that
    // have none and outside 0..15.
    int32_t GetTrophyStatistic(int32_t i) const;
    bool HasCrown() const { return m_Crown; }
    void SetCrown() { m_Crown = true; }
    int32_t SetLevelMedal(int32_t level, int32_t bit);
    bool GetShowHints() const { return m_ShowHints; }
    void SetName(std::string const& name) { m_Name = name; }
    // A game that can be continued is saved.
    bool HasSavedGame() const { return m_IsSaved && m_SaveFileNum >= 0; }
    void ClearNewTrophies() { m_NewTrophyFlags = 0; }
    // The statistics overlay of the play screen's debug keys.
    void DrawDebugStatistics(Engine::Graphics& g) const;

    // The saved game, "saves/<m_SaveFileNum>" in the per-user data folder.
    // SaveGame writes the game state's rows there (a first save takes the
    // smallest free number); m_IsSaved is set only when the file was written.
    // False when it was not (the old saved game stays).
    bool SaveGame(save::CSaveObject& game);
    // Loads the saved game into the game state. A damaged file is kept as
    // ".bad" and its backup loaded; when neither loads the saved-game fields
    // are reset (nothing deleted) and the result is false, as it is without a
    // saved game.
    bool LoadGame(save::CSaveObject& game);
    // Deletes the saved game's file and its backup, nothing else; then there is
    // no saved game.
    void ResetSavedGame();
    // The saved game's file; empty without a valid number.
    std::string GetSaveFilePath() const;

    int32_t Save() override;
    void Load(int32_t row) override;
    static void RegisterSaveType();

    // Recorded by the trophy evaluation.
    std::set<int32_t> m_CompletedBonusLevels;
    std::set<int32_t> m_LevelsWithoutDestroyElements;
    std::set<int32_t> m_LevelsWithFreeAllAnimals;
    std::set<int32_t> m_LevelsWithoutBlizzard;
    std::set<int32_t> m_LevelsWithoutUseBonus;
    std::set<int32_t> m_LevelsWithoutBuyBonus;
    int32_t m_CountInsertedElements = 0;
    int32_t m_CountInsertedRandomElements = 0;
    int32_t m_CountPearls = 0;
    int32_t m_CountBirds = 0;
    // Trophy i is bit i.
    int32_t m_TrophyFlags = 0;
    // The bits gained since the profile was loaded or its game last saved.
    int32_t m_NewTrophyFlags = 0;
    std::vector<CProfileLevelInfo> m_LevelInfos;
    int32_t m_CountDestroyedElements = 0;
    // Milliseconds.
    float m_PlayTime = 0.0f;
    int32_t m_TotalCountBirds = 0;
    int32_t m_TotalCountAnimals = 0;
    int32_t m_CountFreeAnimals = 0;
    int32_t m_MaxCombo = 0;
    int32_t m_MaxCountBetweenWaterElements = 0;
    std::string m_Name;
    // The furthest level opened (levels count from 0).
    int32_t m_MaxLevel = 0;
    bool m_IsSaved = false;
    bool m_ShowHints = false;
    int32_t m_SaveFileNum = -1;
    // Kept in the file for older saves; the saved game's file is always named
    // by m_SaveFileNum, never by this text.
    std::string m_SavePath;
    // Medal bits the end-of-level window awarded, by level number.
    std::map<int32_t, int32_t> m_Medals;
    bool m_Crown = false;
    bool m_ShowTutorial = false;
    bool m_TutorialPending = false;
    std::set<int32_t> m_MeltedLocations;
    std::vector<CLevelLog> m_LevelLogs;
    bool m_ShowDebugStatistics = false;
};

}
