// The main menu: the play flow through its questions, the quit question, the
// keys, the first profile, the music, the player line and the logos.
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "engine/controls/ButtonWidget.h"
#include "engine/controls/HyperlinkWidget.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/screens/PauseDialog.h"
#include "game/screens/player/CreateProfileWindow.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/TrophyRoom.h"
#include "tests/game/screens/FrontEndFixture.h"

namespace {

// A menu whose questions are answered from a list (no answer left: the
// dialog closed without a button).
class CScriptedMenu : public kelvo::CMainMenu {
public:
    std::deque<int32_t> m_Answers;
    std::vector<std::string> m_Asked;

protected:
    int32_t AskDialog(std::string const& name) override
    {
        m_Asked.push_back(name);
        if (m_Answers.empty())
            return Engine::DialogBase::NoResult;
        int32_t const answer = m_Answers.front();
        m_Answers.pop_front();
        return answer;
    }
};

class MainMenu : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        m_Scratch.Write("scripts/mainmenu.lua",
            "function clouds_init(system) end\nfunction clouds_update(system, dt) end\n"
            "function birds_init(system) end\nfunction birds_update(system, dt) end\n");
        m_Scratch.Write("scripts/main_snow.lua", "function init(snow, image) end\nfunction update(snow, image) end\n");
    }
    void TearDown() override
    {
        kelvo::g_MainMenuLogos.clear();
        FrontEndTest::TearDown();
    }

    // The state the menu asked for; -1 for none.
    int32_t RequestedState() const { return m_App->m_StateRequested ? m_App->m_PendingStateId : -1; }
};

using Answers = std::vector<int32_t>;
using Questions = std::vector<std::string>;

}

TEST_F(MainMenu, PlayStartsOrContinuesAGameAsTheQuestionsAreAnswered)
{
    struct Case {
        bool m_Profile;
        bool m_SavedGame;
        Answers m_Answers;
        Questions m_Asked;
        int32_t m_State;
    };
    Case const cases[] = {
        { false, false, {}, {}, kelvo::CApplication::STATE_GAME_NEW },
        { true, false, {}, {}, kelvo::CApplication::STATE_GAME_NEW },
        { true, true, { 1 }, { "continue" }, kelvo::CApplication::STATE_GAME_CONTINUE },
        { true, true, { 2 }, { "continue" }, -1 },
        { true, true, { 0, 0 }, { "continue", "new_game_warning" }, kelvo::CApplication::STATE_GAME_NEW },
        // The warning refused and an unknown answer both ask again.
        { true, true, { 0, 1, 3, 1 }, { "continue", "new_game_warning", "continue", "continue" },
            kelvo::CApplication::STATE_GAME_CONTINUE },
        // A question that closes without any button asks no more.
        { true, true, {}, { "continue" }, -1 },
    };
    for (Case const& c : cases) {
        kelvo::CProfileManager::Instance().m_Profiles.clear();
        kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr;
        if (c.m_Profile)
            AddCurrentProfile("Ann", c.m_SavedGame);
        m_App->m_StateRequested = false;
        CScriptedMenu menu;
        menu.m_Answers.assign(c.m_Answers.begin(), c.m_Answers.end());
        menu.ButtonRelease(kelvo::CMainMenu::BUTTON_PLAY);
        EXPECT_EQ(menu.m_Asked, c.m_Asked) << c.m_Answers.size() << " answers";
        EXPECT_EQ(RequestedState(), c.m_State) << c.m_Answers.size() << " answers";
    }
}

TEST_F(MainMenu, EscapeAsksBeforeQuittingAndEnterPlays)
{
    AddCurrentProfile("Ann", true);
    CScriptedMenu menu;
    menu.m_Answers = { 1 };
    menu.KeyDown(27);
    EXPECT_EQ(menu.m_Asked, Questions{ "exit_game" });
    EXPECT_FALSE(m_App->m_Shutdown);

    menu.m_Answers = { 2 };
    menu.KeyDown(13);
    EXPECT_EQ(menu.m_Asked, (Questions{ "exit_game", "continue" }));
    menu.KeyDown('A');
    EXPECT_EQ(menu.m_Asked.size(), 2u);
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 2);

    // Any answer but "keep playing" quits, even while shutting down is locked.
    m_App->SetShutdownLocked(true);
    menu.m_Answers = { 0 };
    menu.KeyDown(27);
    EXPECT_TRUE(m_App->m_Shutdown);
}

TEST_F(MainMenu, AFirstStartMakesAProfileOfTheProposedName)
{
    {
        CScriptedMenu menu;
        Widgets().AddWidget(&menu);
        auto* window
            = dynamic_cast<kelvo::CCreateProfileWindow*>(m_App->GetDialog(kelvo::CCreateProfileWindow::kDialogId));
        ASSERT_NE(window, nullptr);
        // The window waits for the player: the proposed name taken as it stands.
        Widgets().UpdateFrame();
        ASSERT_EQ(m_App->GetDialog(kelvo::CCreateProfileWindow::kDialogId), window);
        ASSERT_NE(window->m_OkButton, nullptr);
        window->ButtonRelease(window->m_OkButton->m_Id);
        EXPECT_EQ(m_App->GetDialog(kelvo::CCreateProfileWindow::kDialogId), nullptr);
        Widgets().RemoveWidget(&menu);
    }
    kelvo::CProfile const* profile = kelvo::CProfileManager::Instance().m_CurrentProfile;
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_Name, "Skipper");
    // A menu that goes writes the profiles.
    EXPECT_TRUE(std::filesystem::exists(kelvo::CProfileManager::GetFilePath()));
    // With a profile the next menu asks for none.
    CScriptedMenu again;
    Widgets().AddWidget(&again);
    EXPECT_EQ(m_App->GetDialog(kelvo::CCreateProfileWindow::kDialogId), nullptr);
    Widgets().RemoveWidget(&again);
}

TEST_F(MainMenu, TheMenuFadesTheGameMusicOutAndItsOwnInOnce)
{
    Questions const out = { "out 1", "out 2", "out 3", "out 4", "out 5" };
    {
        CScriptedMenu menu;
        Questions expected = out;
        expected.push_back("in 0");
        EXPECT_EQ(m_Music->m_Calls, expected);
    }
    m_Music->m_Calls.clear();
    m_Music->m_Playing = 0;
    CScriptedMenu menu;
    EXPECT_EQ(m_Music->m_Calls, out);
}

TEST_F(MainMenu, ThePlayerLineTakesTheNameAsItIs)
{
    CScriptedMenu menu;
    EXPECT_EQ(menu.m_PlayerLine, "Nobody plays");
    // Neither a string reference nor a conversion in a name is read as one.
    AddCurrentProfile("Ann $136 %d%s", false);
    menu.Update();
    EXPECT_EQ(menu.m_PlayerLine, "Hello, Ann $136 %d%s!");

    // An entry that is no format of one %s is shown as it stands, with one warning.
    m_Scratch.Write("properties/other.xml", "<strings><string id=\"137\">%d points for %s</string></strings>");
    kelvo::CStringTable::Instance().Load("properties/other.xml");
    testing::internal::CaptureStdout();
    menu.Update();
    menu.Update();
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(menu.m_PlayerLine, "%d points for %s");
    EXPECT_EQ(printed.find("entry 137"), printed.rfind("entry 137")) << printed;
    EXPECT_NE(printed.find("entry 137"), std::string::npos) << printed;
    kelvo::CStringTable::Instance().Load("properties/strings.xml");
}

TEST_F(MainMenu, LogosCountTheirIdsFromTenAndOpenTheirAddress)
{
    kelvo::CXmlDataReader reader;
    kelvo::DeclareMainMenuLogoSchema(reader);
    reader.LoadText("<data><mainmenu_logo image=\"BLUE\" pos=\"100 200\" hyperlink=\"https://floeward.invalid/\"/>"
                    "<mainmenu_logo image=\"RED\" pos=\"300 200\"/><mainmenu_logo image=\"NONE\"/></data>");
    kelvo::ReadMainMenuLogos(reader, nullptr);
    CScriptedMenu menu;
    ASSERT_EQ(menu.m_Logos.size(), 3u);
    Engine::ButtonWidget& linked = *menu.m_Logos[0].m_Button;
    EXPECT_EQ(linked.m_Id, 10);
    EXPECT_EQ(linked.GetRect(), Engine::Rect(100, 200, 4, 4));
    EXPECT_FALSE(linked.m_Disabled);
    EXPECT_EQ(menu.m_Logos[1].m_Button->m_Id, 11);
    EXPECT_TRUE(menu.m_Logos[1].m_Button->m_Disabled);
    // Without its picture a logo stays unplaced, so nothing can hit it.
    EXPECT_EQ(menu.m_Logos[2].m_Button->GetRect(), Engine::Rect(0, 0, 0, 0));

    menu.ButtonRelease(10);
    EXPECT_EQ(m_App->m_Opened, std::vector<std::string>{ "https://floeward.invalid/" });
}

TEST_F(MainMenu, AWrappedPlayerLinePushesTheLinkDownByItsExtraLines)
{
    Engine::Font* title = m_App->m_ResourceManager->GetFont("FONT_TITLE");
    ASSERT_NE(title, nullptr);
    AddCurrentProfile("Ann", false);
    CScriptedMenu menu;
    Engine::Rect const link = menu.m_ChangePlayerLink->GetRect();
    EXPECT_EQ(link.m_Y, static_cast<int>(title->GetHeight() * 1.5f + 10.0f));
    // Centred on the screen, as wide as its label and two blanks.
    EXPECT_EQ(link.m_X, 512 - link.m_Width / 2);
    EXPECT_GT(link.m_Width, 0);

    // A name too long for one line of the screen's width.
    kelvo::CProfileManager::Instance().m_CurrentProfile->m_Name = std::string(90, 'W');
    menu.Update();
    Engine::Graphics measure;
    measure.SetFont(title);
    int const extra = measure.GetWrappedTextHeight(1024, menu.m_PlayerLine) - measure.GetWrappedTextHeight(1024, "str");
    EXPECT_GT(extra, 0);
    EXPECT_EQ(menu.m_ChangePlayerLink->m_Y, link.m_Y + extra);
}

TEST_F(MainMenu, TheWindowButtonsAskForTheirWindowsBehindTheScreenChange)
{
    kelvo::CProfile& profile = AddCurrentProfile("Ann", false);
    CScriptedMenu menu;
    menu.ButtonRelease(kelvo::CMainMenu::BUTTON_HELP);
    EXPECT_TRUE(m_App->m_HelpWindowRequested);

    profile.m_NewTrophyFlags = 4;
    menu.ButtonRelease(kelvo::CMainMenu::BUTTON_TROPHY_ROOM);
    EXPECT_EQ(profile.m_NewTrophyFlags, 0);
    EXPECT_TRUE(m_App->m_ShowWidgetRequested);
    EXPECT_NE(dynamic_cast<kelvo::CTrophyRoom*>(m_App->m_PendingWidget), nullptr);
    delete m_App->m_PendingWidget;

    menu.ButtonRelease(kelvo::CMainMenu::BUTTON_HIGHSCORES);
    EXPECT_NE(dynamic_cast<kelvo::CRecordsWindow*>(m_App->m_PendingWidget), nullptr);
    delete m_App->m_PendingWidget;
    m_App->m_PendingWidget = nullptr;

    // The options open at once, as dialog 9 with the focus; the menu does not wait.
    menu.ButtonRelease(kelvo::CMainMenu::BUTTON_OPTIONS);
    Engine::DialogBase* options = m_App->GetDialog(kelvo::CPauseDialog::kDialogId);
    EXPECT_NE(dynamic_cast<kelvo::CPauseDialog*>(options), nullptr);
    EXPECT_EQ(Widgets().m_FocusWidget, options);
    m_App->KillDialog(kelvo::CPauseDialog::kDialogId);
    EXPECT_TRUE(menu.m_Asked.empty());
}
