#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "game/core/windows/PlayerDataHost.h"

namespace kelvo {

class CCursor;
class CLevel;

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
    // The player's stock of the bonus in the slot (0 to 4: pufferfish 0,
    // medusa 2, octopus 3); 0 for any other slot.
    int32_t GetBonusCount(int32_t slot) const;

    CScriptValues GetScriptValues() override;
    bool IsInCustomData(int32_t key) override { return m_CustomData.count(key) != 0; }
    void InsertCustomData(int32_t key) override { m_CustomData.insert(key); }
    int GetLevelMusicChannel() override;
    bool FadeLevelMusic(float speed, float lowest) override;
    void SetLevelMusicVolume(float speed) override;
    bool GetShowHints(bool& showHints) override;
    void SetShowHints(bool showHints) override;

    // The zero-based index of the current level in the campaign's records.
    int32_t GetLevelIndex() const { return m_LevelNumber - 1; }
    // Adds to the pearl balance.
    void AddPoints(int32_t points) { m_Points += points; }

    // The running level (set by the level itself); none between levels.
    CLevel* m_Level = nullptr;
    // The level's number as the campaign shows it.
    int32_t m_LevelNumber = 1;
    // The pearl balance.
    int32_t m_Points = 0;
    bool m_IsBonusLevel = false;
    int32_t m_LevelScore = 0;
    int32_t m_ScoredItems = 0;
    // What the event script reads besides the level.
    int32_t m_ElementsNum = 0;
    // Free slots of the pipeline.
    int32_t m_FreeSpace = 0;
    int32_t m_FireLevel = 0;
    // Bits 4, 5 and 6: fire, wood and the next-element button were used.
    uint32_t m_Flags = 0;
    std::set<int32_t> m_CustomData;

    // The bonus stocks by slot.
    // FIXME: filled from and saved with the current profile once profiles exist.
    std::array<int32_t, 5> m_BonusCount{};

private:
    CCursor* m_Cursor = nullptr;
};

}
