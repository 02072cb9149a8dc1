/*
 * Sets the "continue" result during construction and, for a window given a level, enters the game
 * into the record table. The bonus and total windows both go through the base constructor, which
 * does this work.
 */
#include "game/player/StatisticWindow.h"

#include "game/campaign/Campaign.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/RecordTable.h"

namespace kelvo {

CStatisticWindow::CStatisticWindow(int32_t levelIndex)
    : Engine::Dialog(nullptr, nullptr, kDialogId, true, "", "", "", 0)
    , m_LevelIndex(levelIndex)
{
    m_Result = kContinue;
    // The finished level's game enters the record table; the campaign's last
    // level completes the game.
    CPlayerInfo& player = CPlayerInfo::Instance();
    CProfile const* profile = CPlayerInfo::GetProfile();
    // The total window passes -1 and leaves here, so it enters no game.
    if (levelIndex < 0 || !profile)
        return;
    // AddGame takes a 1-based number: index 0 goes in as level 1.
    CRecordTable::Instance().AddGame(*profile, player.GetTotalScore(), levelIndex + 1);
    if (levelIndex == CCampaign::GetLevelCount() - 1)
        player.m_GameCompleted = true;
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
