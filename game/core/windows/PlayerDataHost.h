#pragma once

#include <cstdint>

namespace kelvo {

// What the windows, dialogs, hints and the event script of the core need of
// the player data, which lives above the core: the running level's music (its
// track, lowering it while a voice plays and bringing it back afterwards), the
// current profile's show-hints flag, and the values the event script reads.
// The game installs its player data here; without one there is no level music,
// no profile, and every value reads as 0.
class PlayerDataHost {
public:
    // The player's values the event script reads.
    struct CScriptValues {
        int32_t m_Points = 0;
        int32_t m_LevelNumber = 0;
        bool m_IsBonusLevel = false;
        int32_t m_ElementsNum = 0;
        // Free slots of the pipeline's 43.
        int32_t m_FreeSpace = 0;
        int32_t m_FireLevel = 0;
        // Bits 4, 5 and 6: fire, wood and the next-element button were used.
        uint32_t m_Flags = 0;
    };

    virtual ~PlayerDataHost() = default;

    virtual CScriptValues GetScriptValues() = 0;
    // The player's set of keys that scripts keep.
    virtual bool IsInCustomData(int32_t key) = 0;
    virtual void InsertCustomData(int32_t key) = 0;

    // The music track of the running level; -1 without a level.
    virtual int GetLevelMusicChannel() = 0;
    // Lowers the level music by speed per update, down to lowest times its cap;
    // true while it is still going down.
    virtual bool FadeLevelMusic(float speed, float lowest) = 0;
    // Fades the level music back in at speed.
    virtual void SetLevelMusicVolume(float speed) = 0;
    // The current profile's show-hints flag; false without a profile, which
    // leaves the flag alone.
    virtual bool GetShowHints(bool& showHints) = 0;
    virtual void SetShowHints(bool showHints) = 0;

    // The installed host, or null.
    static PlayerDataHost* Get();
    static void Set(PlayerDataHost* host);
};

}
