#pragma once

#include <cstdint>

#include "engine/controls/Dialog.h"

namespace kelvo {

// The statistics shown after a level and at the campaign's end. The play
// screen waits for their result: 1 continues, anything else plays the level
// again.
//
// FIXME: the statistics and records issue builds these windows; until then
// each answers 1 (continue) at once without showing anything, and a level's
// window enters the finished game into the record table.
class CStatisticWindow : public Engine::Dialog {
public:
    static constexpr int32_t kDialogId = 10;
    static constexpr int32_t kContinue = 1;

    explicit CStatisticWindow(int32_t levelIndex);

    int32_t m_LevelIndex = 0;
};

// The statistics of a finished bonus level: won or not, the time left on its
// clock in ms.
class CBonusStatisticWindow : public CStatisticWindow {
public:
    CBonusStatisticWindow(bool won, int32_t timeLeft, int32_t levelIndex);

    bool m_Won = false;
    int32_t m_TimeLeft = 0;
};

// The statistics of the whole game, after the campaign's last level.
class CTotalStatisticWindow : public CStatisticWindow {
public:
    CTotalStatisticWindow();
};

}
