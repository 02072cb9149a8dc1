/*
 * Keeps one pointer to the installed host, without owning it; null uninstalls it.
 */
#include "game/core/windows/PlayerDataHost.h"

namespace kelvo {

namespace {
    PlayerDataHost* gPlayerDataHost = nullptr;
}

PlayerDataHost* PlayerDataHost::Get()
{
    return gPlayerDataHost;
}

void PlayerDataHost::Set(PlayerDataHost* host)
{
    gPlayerDataHost = host;
}

}
