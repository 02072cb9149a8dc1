// The info panel: its layout tables, its locks by level state, screen mode
// and bonus level, its buttons' actions and keys, and its level counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/core/data/XmlDataReader.h"
#include "game/core/script/EventLua.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/Hint.h"
#include "game/core/windows/PlayerDataHost.h"
#include "game/play/element/Bonus.h"
#include "game/play/features/LevelScriptFunctions.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ImageButton.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/PauseDialog.h"
#include "tests/game/screens/InfoPanelFixture.h"

namespace {

using kelvo::CInfoPanel;
using kelvo::CLevel;

// The reader gets its schema, then the text, and ReadInfoPanel fills the static tables of
// CInfoPanel from it. The tables outlive the test, which is why the panel fixture sets its own
// buttons and hint area.
TEST(InfoPanelLayout, ReadsKnownButtonsLabelsImagesAndTheLastHintArea)
{
    EXPECT_EQ(kelvo::ControlIdFromName("id_next_ice"), 1);
    EXPECT_EQ(kelvo::ControlIdFromName("id_transform_plus"), 13);
    EXPECT_EQ(kelvo::ControlIdFromName("id_minimize"), 14);
    EXPECT_EQ(kelvo::ControlIdFromName("id_close"), 15);
    EXPECT_EQ(kelvo::ControlIdFromName("ID_MENU"), -1) << "names compare exactly";

    kelvo::CXmlDataReader reader;
    kelvo::DeclareInfoPanelSchema(reader);
    reader.LoadText("<data>"
                    "<info_panel_button id=\"id_menu\" pos=\"10 20\" size=\"30 40\" text=\"Menu\" image=\"FACE\"/>"
                    "<info_panel_button id=\"id_teleport\" pos=\"0 0\"/>"
                    "<info_panel_button id=\"id_pause\" pos=\"1.5 2.5\" image_offset=\"3 -4\" front_image=\"SNAIL\"/>"
                    "<info_panel_label id=\"score\" text=\"Points\" text_pos=\"1 2\" info_pos=\"3 4\"/>"
                    "<info_panel_label id=\"score\" text=\"Score\" text_pos=\"5 6\" info_pos=\"7 8\"/>"
                    "<info_panel_label id=\"weather\" text=\"Sunny\"/>"
                    "<info_panel_image id=\"DECOR\" pos=\"100 200\" scale=\"0.5\"/>"
                    "<info_panel_pointrect lt_pos=\"1 2\" rb_pos=\"3 4\"/>"
                    "<info_panel_pointrect lt_pos=\"10 20\" rb_pos=\"110 60.9\"/>"
                    "</data>");
    kelvo::ReadInfoPanel(reader, nullptr);

    // Three button rows go in and two come out, so id_pause moves up to index 1, behind id_menu.
    ASSERT_EQ(CInfoPanel::m_ButtonInfos.size(), 2u) << "the unknown id is skipped";
    CInfoPanel::CButtonInfo const& menu = CInfoPanel::m_ButtonInfos[0];
    EXPECT_EQ(menu.m_Id, 2);
    EXPECT_EQ(menu.m_Pos, Engine::Vector2(10.0f, 20.0f));
    EXPECT_EQ(menu.m_Size, Engine::Vector2(30.0f, 40.0f));
    EXPECT_EQ(menu.m_Image, "FACE");
    EXPECT_EQ(menu.m_Text.GetResolved(), "Menu");
    CInfoPanel::CButtonInfo const& pause = CInfoPanel::m_ButtonInfos[1];
    EXPECT_EQ(pause.m_Id, 6);
    EXPECT_EQ(pause.m_ImageOffset, Engine::Vector2(3.0f, -4.0f));
    EXPECT_EQ(pause.m_FrontImage, "SNAIL");
    EXPECT_EQ(pause.m_Size, Engine::Vector2()) << "a missing point reads as 0 0";

    EXPECT_EQ(CInfoPanel::m_ScoreLabel.m_Text, "Score") << "the last row of an id counts";
    EXPECT_EQ(CInfoPanel::m_ScoreLabel.m_InfoPos, Engine::Vector2(7.0f, 8.0f));
    ASSERT_EQ(CInfoPanel::m_ImageInfos.size(), 1u);
    EXPECT_FLOAT_EQ(CInfoPanel::m_ImageInfos[0].m_Scale, 0.5f);
    // The corners 10 20 and 110 60.9 give a width of 100 and a height of 40.9, whose fraction is
    // dropped. The first area, 1 2 to 3 4, is overwritten.
    EXPECT_EQ(CInfoPanel::m_HintRect, Engine::Rect(10, 20, 100, 40)) << "the second area counts";
}

TEST(InfoPanelLayout, TheLevelCounterUsesItsTextAsAFormatOnlyForTwoIntegers)
{
    struct Case {
        char const* m_Text;
        int32_t m_Level;
        char const* m_Shown;
    };
    // The numbers shown fit level / 10 + 1 and level % 10 + 1: 23 gives 3 and 4, 9 gives 1 and 10.
    // A "%%" does not count as a conversion. The refused texts come back unchanged: as a format,
    // "%s" or "%ld" would read an int as another type, "%*d" would take an extra argument and
    // "%999999d" would ask for a huge field.
    Case const cases[] = {
        { "%d-%d", 23, "3-4" },
        { "Location %i, level %02d", 0, "Location 1, level 01" },
        { "%d%% of %d", 9, "1% of 10" },
        { "%s-%d", 23, "%s-%d" },
        { "%d-%d-%d", 23, "%d-%d-%d" },
        { "%d", 23, "%d" },
        { "%ld-%d", 23, "%ld-%d" },
        { "%*d-%d", 23, "%*d-%d" },
        { "%999999d-%d", 23, "%999999d-%d" },
        { "no numbers", 5, "no numbers" },
    };
    kelvo::CStringTable& strings = kelvo::CStringTable::Instance();
    for (Case const& c : cases) {
        std::string const path = ::testing::TempDir() + "info_panel_strings.xml";
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(file);
        // The text goes in as an argument, not as the format, so its percent signs reach the file
        // unchanged. FormatLevelCounter then finds it as string 410.
        std::fprintf(file, "<strings><string id=\"410\">%s</string></strings>", c.m_Text);
        std::fclose(file);
        ASSERT_TRUE(strings.Load(path));
        EXPECT_EQ(kelvo::FormatLevelCounter(c.m_Level), c.m_Shown) << c.m_Text;
    }
}

TEST_F(InfoPanelTest, TheLevelStateLocksTheButtonsWhileTheLevelStartsEndsOrWaitsAfterAWin)
{
    struct Case {
        int32_t m_State;
        bool m_ContinueClicked;
        bool m_Windowed;
        std::vector<int32_t> m_Locked;
    };
    // Rows of one mode run on the same buttons, so their order matters: an update must also undo
    // what the row before left. The sixth row, a win with the continue click, has to lift the lock
    // on 1 to 13 that the fifth one set.
    Case const cases[] = {
        // In a window minimize and close are always locked.
        { CLevel::NORMAL, false, true, { 14, 15 } },
        { CLevel::DANGER, false, true, { 14, 15 } },
        { CLevel::STARTING, false, true, AllBut({}) },
        { CLevel::ENDING, false, true, AllBut({}) },
        { CLevel::WIN, false, true, AllBut({}) },
        { CLevel::WIN, true, true, { 14, 15 } },
        { CLevel::LOSE, false, true, { 14, 15 } },
        // In full screen (from a level started there) minimize stays usable
        // throughout.
        { CLevel::NORMAL, false, false, {} },
        { CLevel::STARTING, false, false, AllBut({ 14 }) },
        { CLevel::ENDING, false, false, AllBut({ 14 }) },
    };
    m_Panel.Start();
    ASSERT_EQ(m_Panel.m_Buttons.size(), 15u);
    for (Case const& c : cases) {
        // A change of mode starts the panel again, so the buttons are made in the mode they are
        // checked in.
        if (m_App.m_IsWindowed != c.m_Windowed) {
            m_App.m_IsWindowed = c.m_Windowed;
            m_Panel.Start();
        }
        Level().m_State = c.m_State;
        m_Play.m_ContinueClicked = c.m_ContinueClicked;
        m_Panel.Update(10.0f);
        EXPECT_EQ(Locked(), c.m_Locked) << "state " << c.m_State << " clicked " << c.m_ContinueClicked << " windowed "
                                        << c.m_Windowed;
        std::vector<int32_t> const hidden = c.m_Windowed ? std::vector<int32_t>{ 14, 15 } : std::vector<int32_t>{};
        EXPECT_EQ(Hidden(), hidden);
        for (kelvo::CImageButton* button : m_Panel.m_Buttons)
            EXPECT_EQ(button->m_HandCursor, !button->m_Locked && !button->m_Unavailable) << button->m_Id;
    }
}

TEST_F(InfoPanelTest, ABonusLevelLeavesOnlyMenuHelpAndTheWindowButtons)
{
    Level().m_LevelInfo = &m_Bonus;
    Level().m_State = CLevel::STARTING;
    m_Panel.Start();
    // No update has run yet, so this lock comes from Start, which needs the level set before it.
    // Buttons 14 and 15 are in the list because the game is in a window.
    EXPECT_EQ(Locked(), AllBut({ 2, 3 }));
    m_Panel.LockForLevel(m_Bonus);
    EXPECT_EQ(Locked(), AllBut({ 2, 3 })) << "the minimize button keeps its lock";

    m_App.m_IsWindowed = false;
    Level().m_State = CLevel::NORMAL;
    m_Panel.Update(10.0f);
    EXPECT_EQ(Locked(), AllBut({ 2, 3, 14, 15 }));

    // The tutorial counts as a bonus level here; a plain level unlocks all.
    m_Plain.m_Number = 1001;
    Level().m_LevelInfo = &m_Plain;
    m_Panel.LockForLevel(m_Plain);
    m_Panel.LockForLevel(m_Bonus);
    m_Panel.Update(10.0f);
    EXPECT_EQ(Locked(), AllBut({ 2, 3, 14, 15 }));
    // With number 3 the same description is a plain level again, so the helpers are freed, and in
    // full screen no button is left locked.
    m_Plain.m_Number = 3;
    m_Panel.LockForLevel(m_Plain);
    m_Panel.Update(10.0f);
    EXPECT_EQ(Locked(), std::vector<int32_t>{});
}

TEST_F(InfoPanelTest, TheMenuKeysOpenThePauseWindowOnlyWhileTheMenuButtonCounts)
{
    m_Panel.Start();
    Level().m_State = CLevel::STARTING;
    m_Panel.Update(10.0f);
    // Keys 27, 19 and 80 stand for the menu button, so they must do nothing while the level's
    // start keeps that button locked.
    for (int32_t key : { 27, 19, 80 }) {
        m_Panel.OnKey(key, m_Play.m_Cursor);
        EXPECT_FALSE(PauseWindowOpen()) << key;
    }
    m_Panel.OnKey(112, m_Play.m_Cursor);
    EXPECT_FALSE(m_Play.m_Paused) << "help is locked too";

    Level().m_State = CLevel::NORMAL;
    m_Panel.Update(10.0f);
    m_Panel.OnKey(80, m_Play.m_Cursor);
    EXPECT_TRUE(PauseWindowOpen());
    m_Panel.OnKey(112, m_Play.m_Cursor);
    EXPECT_TRUE(m_Play.m_Paused);
    EXPECT_TRUE(kelvo::CApplication::Instance().m_HelpWindowRequested);
    // The request is a flag of the application singleton, so it is taken back here lest a later
    // test see it.
    kelvo::CApplication::Instance().m_HelpWindowRequested = false;
}

TEST_F(InfoPanelTest, PufferfishAndMedusaArmAndDisarmTheCursorWhenThereIsStockAndNothingCarried)
{
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    kelvo::CCursor& cursor = m_Play.m_Cursor;
    m_Panel.Start();
    m_Panel.OnButton(kelvo::ID_CREATE, cursor);
    EXPECT_EQ(cursor.m_State, kelvo::CCursor::FREE) << "no pufferfish in stock";

    // Slot 0 is the pufferfish and slot 2 the medusa. Pressing the button of the armed helper
    // frees the cursor; pressing the other one switches to it without a press to disarm the first.
    player.m_BonusCount[0] = 1;
    player.m_BonusCount[2] = 1;
    m_Panel.OnButton(kelvo::ID_CREATE, cursor);
    EXPECT_EQ(cursor.m_State, kelvo::CCursor::PUFFERFISH);
    m_Panel.OnButton(kelvo::ID_CREATE, cursor);
    EXPECT_EQ(cursor.m_State, kelvo::CCursor::FREE);
    m_Panel.OnButton(kelvo::ID_DESTROY, cursor);
    EXPECT_EQ(cursor.m_State, kelvo::CCursor::MEDUSA);
    m_Panel.OnButton(kelvo::ID_CREATE, cursor);
    EXPECT_EQ(cursor.m_State, kelvo::CCursor::PUFFERFISH) << "one bonus cursor replaces the other";
    EXPECT_EQ(player.m_BonusCount[0], 1) << "arming uses nothing";

    cursor.m_State = kelvo::CCursor::ELEMENT_STATE;
    m_Panel.OnButton(kelvo::ID_CREATE, cursor);
    EXPECT_EQ(cursor.m_State, kelvo::CCursor::ELEMENT_STATE) << "a carried piece stays";
    cursor.m_State = kelvo::CCursor::FREE;
}

TEST_F(InfoPanelTest, TheSnailSlowsTimeAndExtendsThePauseClock)
{
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    m_Panel.Start();
    kelvo::CImageButton& snail = Button(kelvo::ID_PAUSE);
    m_Panel.OnButton(kelvo::ID_PAUSE, m_Play.m_Cursor);
    EXPECT_FLOAT_EQ(m_Play.GetPause(), 0.0f) << "no snail in stock";

    player.m_BonusCount[1] = 2;
    // This puts the clock in the middle of a run: 4000 ms left of 10000. The press adds 10000,
    // which makes 14000 left, and as this exceeds the old total, the total becomes 14000 too.
    snail.StartClock(4000, -1);
    snail.m_ClockTotal = 10000.0f;
    m_Panel.OnButton(kelvo::ID_PAUSE, m_Play.m_Cursor);
    EXPECT_FLOAT_EQ(snail.m_ClockRemaining, 14000.0f);
    EXPECT_FLOAT_EQ(snail.m_ClockTotal, 14000.0f);
    // The play screen's own pause is 10000, not 14000, because the 4000 ms above were given to the
    // clock alone.
    EXPECT_FLOAT_EQ(m_Play.GetPause(), 10000.0f);
    EXPECT_FLOAT_EQ(m_Play.m_PauseK, 0.5f);
    EXPECT_EQ(player.m_BonusCount[1], 1);
    EXPECT_TRUE(player.IsBonusUsed(1));

    // The clock runs on the panel's updates and hides when the level ends.
    m_Panel.Update(1000.0f);
    EXPECT_FLOAT_EQ(snail.m_ClockRemaining, 13000.0f);
    Level().m_State = CLevel::ENDING;
    m_Panel.Update(10.0f);
    // Almost 13000 ms were left, yet the level's end stops the clock at once; a total of 0 means
    // no clock.
    EXPECT_FLOAT_EQ(snail.m_ClockTotal, 0.0f);
}

TEST_F(InfoPanelTest, ALevelStartShowsTheRemainingPauseOutOfAtLeastTenSeconds)
{
    struct Case {
        float m_Pause;
        float m_Remaining;
        float m_Total;
    };
    for (Case const c :
        { Case{ 3000.0f, 3000.0f, 10000.0f }, Case{ 15000.0f, 15000.0f, 15000.0f }, Case{ 0.0f, 0.0f, 0.0f } }) {
        // Start reads the pause, so it is set first. The total is the larger of the remaining time
        // and 10000: with 3000 left the clock begins at 30 percent, with 15000 it begins full. A
        // pause of 0 is the exception and gives a total of 0, not 10000.
        m_Play.m_Pause = c.m_Pause;
        m_Panel.Start();
        EXPECT_FLOAT_EQ(m_Panel.m_PauseButton->m_ClockRemaining, c.m_Remaining) << c.m_Pause;
        EXPECT_FLOAT_EQ(m_Panel.m_PauseButton->m_ClockTotal, c.m_Total) << c.m_Pause;
    }
    m_Play.m_Pause = 0.0f;
}

TEST_F(InfoPanelTest, TheCrabNeedsStockAndPiecesInTheWaterAndBuyingNeedsLevelAndPearls)
{
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    m_Panel.Start();
    player.m_BonusCount[4] = 1;
    // With no piece to transform, the press must cost nothing: the stock of slot 4 and its used
    // flag stay as they were.
    m_Panel.OnButton(kelvo::ID_TRANSFORM, m_Play.m_Cursor);
    EXPECT_EQ(player.m_BonusCount[4], 1) << "an empty water keeps the crab";
    EXPECT_FALSE(player.IsBonusUsed(4));

    // A pufferfish costs 20 pearls and is for sale from the first level on.
    player.m_Points = 19;
    // 19 pearls fall one short of the price, so nothing is bought. With 25 the purchase adds one
    // to slot 0 and leaves 25 - 20 = 5.
    m_Panel.OnButton(kelvo::ID_CREATE_PLUS, m_Play.m_Cursor);
    EXPECT_EQ(player.m_BonusCount[0], 0);
    player.m_Points = 25;
    m_Panel.OnButton(kelvo::ID_CREATE_PLUS, m_Play.m_Cursor);
    EXPECT_EQ(player.m_BonusCount[0], 1);
    EXPECT_EQ(player.m_Points, 5);
}

TEST_F(InfoPanelTest, TheNextElementButtonWorksOnlyWhileTheLevelRunsWithItsCreator)
{
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    m_Panel.Start();
    kelvo::CImageButton& next = Button(kelvo::ID_NEXT_ICE);
    // The button needs both the state NORMAL and an enabled creator. The first update fails on the
    // state, the second on the creator, and the third meets both.
    Level().m_State = CLevel::DANGER;
    m_Panel.Update(10.0f);
    EXPECT_TRUE(next.m_Unavailable);
    Level().m_State = CLevel::NORMAL;
    Level().m_Creator.m_Enabled = false;
    m_Panel.Update(10.0f);
    EXPECT_TRUE(next.m_Unavailable);
    Level().m_Creator.m_Enabled = true;
    m_Panel.Update(10.0f);
    EXPECT_FALSE(next.m_Unavailable);

    // The score is compared with its value before the press, since the shared player may carry one
    // from an earlier test. The flags are cleared, so the exact match shows that the press set the
    // bit 0x40 and no other.
    int32_t const score = player.m_Statistic.m_Score;
    player.m_Flags = 0;
    m_Panel.OnButton(kelvo::ID_NEXT_ICE, m_Play.m_Cursor);
    EXPECT_EQ(player.m_Statistic.m_Score, score + 10);
    EXPECT_EQ(player.m_Flags, 0x40u);
}

TEST_F(InfoPanelTest, EveryStartMakesTheButtonsAnewAndTheHintAreaOverThePearls)
{
    // The panel was made before its background was loaded; the start puts
    // the background at the right edge.
    AddImage("IMAGE_GUI_INFO_PANEL", 150, 8, [](int, int) { return 0xFF203040u; });
    Load();
    // Without a loaded background the panel lies at 1024, as if its width were 0; with 150 pixels,
    // Start moves it to 1024 - 150 = 874.
    EXPECT_EQ(m_Panel.m_Pos, Engine::Vector2(1024.0f, 0.0f));
    m_Panel.Start();
    EXPECT_EQ(m_Panel.m_Pos, Engine::Vector2(874.0f, 0.0f));
    kelvo::CImageButton* first = m_Panel.FindButton(kelvo::ID_PAUSE);
    // The flag marks the old button. The button found after the second Start is not hidden, so it
    // is a new one, and first must no longer be used.
    first->m_Hidden = true;
    m_Panel.Start();
    EXPECT_EQ(m_Panel.m_Buttons.size(), 15u);
    EXPECT_FALSE(m_Panel.FindButton(kelvo::ID_PAUSE)->m_Hidden);
    // Start must set the named pointers again, or they would still refer to the buttons it
    // replaced.
    EXPECT_EQ(m_Panel.m_PauseButton, m_Panel.FindButton(kelvo::ID_PAUSE));
    EXPECT_EQ(m_Panel.m_NextIceButton->m_Id, 1);
    EXPECT_EQ(m_Panel.m_CloseButton->m_Id, 15);
    EXPECT_EQ(m_Panel.m_MinimizeButton->m_Id, 14);
    ASSERT_TRUE(m_Panel.m_HintWidget);
    EXPECT_EQ(m_Panel.m_HintWidget->m_HintControl.m_Id, 0);
    EXPECT_EQ(m_Panel.m_HintWidget->m_HintControl.m_Pos, Engine::Vector2(60.0f, 40.0f));
    EXPECT_EQ(Button(kelvo::ID_MOVE).m_Slot, 3);
    EXPECT_TRUE(Button(kelvo::ID_MOVE_PLUS).m_IsBuy);
    EXPECT_EQ(Button(kelvo::ID_HELP).m_Slot, -1);
}

}

namespace {

TEST_F(InfoPanelTest, TheGamesEventScriptTellsWhatAButtonDoesAndWhatAHelperCosts)
{
    // The game's own event script, as the game runs it.
    std::filesystem::create_directories(m_Root / "scripts");
    std::filesystem::copy_file(
        std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data" / "scripts" / "events.lua",
        m_Root / "scripts" / "events.lua");
    // The script reads the pearls through the player data, as in the game.
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    // The host is set back to null at the end of the test, so that no later script reads the
    // player through it.
    kelvo::PlayerDataHost::Set(&player);
    m_Panel.Start();
    // The text of the hint the mouse resting on the button for a second brings.
    auto const rested = [&](int32_t id) -> std::string {
        kelvo::CImageButton& button = Button(id);
        // Leaving first ends an earlier rest, so the same button can be asked twice. An update of
        // fraction 1 is 10 ms, so 101 of them make 1010 ms, just past the second that the hint
        // takes. A button without a hint yields the text "no hint", which the checks below compare
        // with.
        button.MouseLeave();
        button.MouseEnter();
        for (int i = 0; i < 101; ++i)
            button.UpdateF(1.0f);
        kelvo::CHint const* hint = button.m_HintControl.m_Hint.get();
        return hint ? hint->m_Text.GetResolved() : "no hint";
    };
    player.m_Points = 5;
    // The price of 20 less the 5 pearls at hand leaves the 15 that the hint names.
    EXPECT_EQ(rested(kelvo::ID_CREATE_PLUS), "A pufferfish costs 20 pearls. You have 5: collect 15 more.");
    player.m_Points = 25;
    EXPECT_EQ(rested(kelvo::ID_CREATE_PLUS), "Buy a pufferfish for 20 pearls.");
    for (int32_t id : { kelvo::ID_NEXT_ICE, kelvo::ID_CREATE, kelvo::ID_PAUSE, kelvo::ID_DESTROY, kelvo::ID_TRANSFORM,
             kelvo::ID_PAUSE_PLUS, kelvo::ID_DESTROY_PLUS, kelvo::ID_TRANSFORM_PLUS })
        EXPECT_NE(rested(id), "no hint") << id;
    EXPECT_EQ(rested(kelvo::ID_MENU), "no hint");
    kelvo::PlayerDataHost::Set(nullptr);
}

}
