#pragma once

#include <cstdint>

#include "game/player/PassingWindow.h"

namespace kelvo {

// The trophy room.
//
// FIXME: a stand-in until the trophy room is built (issue 30): it closes at
// once.
class CTrophyRoom : public CPassingWindow {
public:
    static constexpr int kDialogId = 8;

    // The two values select what the room presents; the main menu passes 0
    // and 255.
    CTrophyRoom(int32_t mode, int32_t trophies);
};

}
