#pragma once

namespace kelvo {

// What the windows, dialogs and hints of the core need of the player data,
// which lives above the core: the running level's music (its track, lowering
// it while a voice plays and bringing it back afterwards) and the current
// profile's show-hints flag. The game installs its player data here; without
// one there is no level music and no profile.
class PlayerDataHost {
public:
    virtual ~PlayerDataHost() = default;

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
