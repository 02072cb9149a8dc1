#pragma once

namespace kelvo {

// What the story voices and hint voices of the core need of the running
// level's music, which the player data above the core owns: the level's music
// track, lowering it while a voice plays and bringing it back afterwards. The
// game installs its player data here; without one there is no level music.
class LevelMusicHost {
public:
    virtual ~LevelMusicHost() = default;

    // The music track of the running level; -1 without a level.
    virtual int GetLevelMusicChannel() = 0;
    // Lowers the level music by speed per update, down to lowest times its cap.
    virtual void FadeLevelMusic(float speed, float lowest) = 0;
    // Fades the level music back in at speed.
    virtual void SetLevelMusicVolume(float speed) = 0;

    // The installed host, or null.
    static LevelMusicHost* Get();
    static void Set(LevelMusicHost* host);
};

}
