#include "game/player/StatisticWindow.h"

namespace kelvo {

CStatisticWindow::CStatisticWindow(int32_t levelIndex)
    : Engine::Dialog(nullptr, nullptr, kDialogId, true, "", "", "", 0)
    , m_LevelIndex(levelIndex)
{
    m_Result = kContinue;
}

CBonusStatisticWindow::CBonusStatisticWindow(bool won, int32_t timeLeft, int32_t levelIndex)
    : CStatisticWindow(levelIndex)
    , m_Won(won)
    , m_TimeLeft(timeLeft)
{
}

CTotalStatisticWindow::CTotalStatisticWindow()
    : CStatisticWindow(-1)
{
}

}
