/*
 * Sets up a panel layout of fifteen buttons over the grid fixture's play screen, with a plain and
 * a bonus level to choose from. The constructor fills the panel's static layout tables, points the
 * level at the plain description and resets the shared player, application and campaign state. The
 * buttons themselves are made when a test calls the panel's Start. From then on a test changes the
 * level's state, calls Update or OnButton, and can compare the ids of locked or hidden buttons
 * with an expected list.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "game/campaign/BonusTable.h"
#include "game/core/script/EventLua.h"
#include "game/play/features/LevelScriptFunctions.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ImageButton.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/PauseDialog.h"
#include "tests/game/play/grid/GridFixture.h"

// A panel of all fifteen buttons over the play screen of the fixture, in a
// window unless a test says otherwise.
class InfoPanelTest : public GridFixture {
protected:
    static void SetUpTestSuite()
    {
        GridFixture::SetUpTestSuite();
        // The buttons hand the play field's cursor to the event script, whose
        // hints name the bonus types.
        kelvo::CEventLua::AddRegistration(&kelvo::CCursor::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::RegisterLevelScriptFunctions);
    }

    InfoPanelTest()
    {
        kelvo::CInfoPanel::m_ButtonInfos.clear();
        // Button 1 lies at y 40 and button 15 at y 600; at 36 high they leave gaps of 4 and do not
        // overlap.
        for (int32_t id = 1; id <= 15; ++id) {
            kelvo::CInfoPanel::CButtonInfo info;
            info.m_Id = id;
            info.m_Pos = Engine::Vector2(900.0f, 40.0f * static_cast<float>(id));
            info.m_Size = Engine::Vector2(60.0f, 36.0f);
            kelvo::CInfoPanel::m_ButtonInfos.push_back(info);
        }
        kelvo::CInfoPanel::m_HintRect = Engine::Rect(10, 20, 100, 40);
        m_Bonus.m_IsBonus = true;
        m_Bonus.m_Number = 5;
        m_Plain.m_Number = 3;
        Level().m_LevelInfo = &m_Plain;
        Level().m_State = kelvo::CLevel::NORMAL;
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_BonusCount.fill(0);
        player.m_BonusUsedFlags.fill(false);
        player.m_Points = 0;
        player.m_LevelNumber = 0;
        m_App.m_IsWindowed = true;
        kelvo::CCampaign::m_Bonuses.assign(10, kelvo::BonusInfo());
        kelvo::CCampaign::m_Bonuses[kelvo::CBonus::PUFFERFISH].m_Cost = 20;
    }

    ~InfoPanelTest() override
    {
        // The level belongs to the base fixture's play screen and outlives m_Plain and m_Bonus, so
        // it must not keep a pointer to either.
        Level().m_LevelInfo = nullptr;
        kelvo::CCampaign::m_Bonuses.clear();
        kelvo::CApplication::Instance().KillDialog(kelvo::CPauseDialog::kDialogId);
    }

    kelvo::CLevel& Level() { return m_Play.m_Level; }
    kelvo::CImageButton& Button(int32_t id)
    {
        // Start must have made the button first. It makes the buttons anew each time, so a
        // reference taken before another Start must not be used after it.
        kelvo::CImageButton* button = m_Panel.FindButton(id);
        EXPECT_TRUE(button) << id;
        return *button;
    }
    // The ids of the buttons with the flag set (locked, hidden), in order.
    std::vector<int32_t> IdsWith(bool kelvo::CImageButton::*flag)
    {
        std::vector<int32_t> ids;
        for (kelvo::CImageButton* button : m_Panel.m_Buttons) {
            if (button->*flag)
                ids.push_back(button->m_Id);
        }
        return ids;
    }
    std::vector<int32_t> Locked() { return IdsWith(&kelvo::CImageButton::m_Locked); }
    std::vector<int32_t> Hidden() { return IdsWith(&kelvo::CImageButton::m_Hidden); }
    bool PauseWindowOpen() { return kelvo::CApplication::Instance().GetDialog(kelvo::CPauseDialog::kDialogId); }

    kelvo::CCampaign::CLevelInfo m_Plain;
    kelvo::CCampaign::CLevelInfo m_Bonus;
    kelvo::CInfoPanel m_Panel{ &m_Play };
};

inline std::vector<int32_t> AllBut(std::vector<int32_t> const& kept)
{
    // The list rises, as does the one IdsWith builds from this layout, so the two compare
    // directly: AllBut({ 14 }) is 1 to 13, then 15.
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= 15; ++id) {
        if (std::find(kept.begin(), kept.end(), id) == kept.end())
            ids.push_back(id);
    }
    return ids;
}
