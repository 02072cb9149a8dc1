#pragma once

#include "game/player/PassingWindow.h"

namespace kelvo {

class CGame;

// The high-score window.
//
// FIXME: a stand-in until the records window is built (issue 29): it closes at
// once.
class CRecordsWindow : public CPassingWindow {
public:
    static constexpr int kDialogId = 7;

    // newRecord: the last game's score entered the table; game: the running
    // game state, null from the main menu.
    CRecordsWindow(bool newRecord, CGame* game);
};

}
