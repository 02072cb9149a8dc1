/*
 * Keeps one pointer to the installed host, without owning it; null uninstalls it.
 */
#include "game/core/windows/LevelMusicHost.h"

namespace kelvo {

namespace {
    LevelMusicHost* gLevelMusicHost = nullptr;
}

LevelMusicHost* LevelMusicHost::Get()
{
    return gLevelMusicHost;
}

void LevelMusicHost::Set(LevelMusicHost* host)
{
    gLevelMusicHost = host;
}

}
