#pragma once

#include <cstdint>

namespace kelvo {

class CCursor;
class CLevel;

// The player's data of the running game: which level is played and what it
// has scored so far.
class CPlayerInfo {
public:
    static CPlayerInfo& Instance();

    // Adds the points to the level score; count is how many scoring items
    // earned them.
    void AddScore(int32_t score, int32_t count);
    // The cursor of the level in play; none while no level runs.
    CCursor* GetCursor() const { return m_Cursor; }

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

private:
    // FIXME: set by the play screen once the cursor exists.
    CCursor* m_Cursor = nullptr;
};

}
