/*
 * Constructs the trophy room from its dialog id and name; neither argument affects it.
 */
#include "game/player/TrophyRoom.h"

namespace kelvo {

CTrophyRoom::CTrophyRoom(int32_t, int32_t)
    : CPassingWindow(kDialogId, "trophy_room")
{
}

}
