// The end of a level on the play screen, answered from a script: play again
// or back to the map after a loss, the statistics and the continue text after
// a win, bonus levels, the tutorial, the campaign's last level, and the pause
// menu after a focus loss; then the keys of the play screen.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "game/core/app/Application.h"
#include "game/core/app/ScreenTransition.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/windows/StandardDialog.h"
#include "game/play/features/DropText.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/Game.h"
#include "game/screens/LevelStartTexts.h"
#include "game/screens/Play.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/StatisticWindow.h"
#include "game/screens/player/TotalStatisticWindow.h"
#include "game/screens/player/TrophyRoom.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/play/level/LevelFixture.h"
#include "tests/game/play/level/LevelSaveTypes.h"

using kelvo::CGame;
using kelvo::CLevel;
using kelvo::CPlay;

namespace {

// A map that notes its start.
class CTestMap : public kelvo::CGameState {
public:
    explicit CTestMap(CGame* owner)
        : CGameState(owner)
    {
    }
    void Start() override { ++s_Started; }
    static int s_Started;
};
int CTestMap::s_Started = 0;

// An overlay that is idle at once.
class CIdleTransition : public kelvo::CScreenTransition {
public:
    void StartFreeze() override { }
    void StartMelt() override { }
    bool IsIdle() const override { return true; }
    bool IsFinished() const override { return false; }
};

class PlayFlow : public LevelFixture {
protected:
    PlayFlow()
    {
        CTestMap::s_Started = 0;
        CGame::s_Screens.m_Map = [](CGame* owner, bool) { return new CTestMap(owner); };
        m_Game = std::make_unique<CGame>(false);
        m_Play.m_Game = m_Game.get();
        // Each dialog is noted by what it is and answered from the script.
        CPlay::s_RunModal = [this](Engine::Dialog* dialog, int) {
            EXPECT_TRUE(m_Play.m_Paused && m_Play.m_DialogOpen) << "the screen is held while a dialog runs";
            m_Shown.push_back(Name(*dialog));
            delete dialog;
            if (m_Answers.empty())
                return 1;
            int const answer = m_Answers.front();
            m_Answers.erase(m_Answers.begin());
            return answer;
        };
    }

    ~PlayFlow() override
    {
        CPlay::s_RunModal = m_RealRunModal;
        CGame::s_Screens = CGame::ScreenMakers();
        m_Play.m_Game = nullptr;
    }

    // What a dialog is: the name of a standard dialog (this data has none of
    // them, so each is the error box that names it) or the statistics kind.
    static std::string Name(Engine::Dialog& dialog)
    {
        if (auto* standard = dynamic_cast<kelvo::CStandardDialog*>(&dialog)) {
            std::string const& text = standard->GetMessageText();
            size_t const first = text.find('"');
            return text.substr(first + 1, text.find('"', first + 1) - first - 1);
        }
        if (dynamic_cast<kelvo::CBonusStatisticWindow*>(&dialog))
            return "bonus statistics";
        if (dynamic_cast<kelvo::CTotalStatisticWindow*>(&dialog))
            return "total statistics";
        if (dynamic_cast<kelvo::CTrophyRoom*>(&dialog))
            return "trophy room";
        if (dynamic_cast<kelvo::CRecordsWindow*>(&dialog))
            return "records";
        return "statistics";
    }

    // A campaign of the count of levels, the bonus flags as given; the
    // level of the index starts on the play screen.
    void StartLevel(int32_t index, int32_t count = 3, std::vector<bool> const& bonus = {})
    {
        Load();
        kelvo::CCampaign::m_Levels.clear();
        for (int32_t i = 0; i < count; ++i) {
            kelvo::CCampaign::CLevelInfo level;
            level.m_Number = i + 1;
            level.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 7)) };
            level.m_IsBonus = i < static_cast<int32_t>(bonus.size()) && bonus[i];
            kelvo::CCampaign::m_Levels.push_back(level);
        }
        m_Profile.StartNewGame();
        m_Profile.m_ShowHints = false;
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_LevelNumber = index;
        // The level start's help windows and story texts count as shown: the
        // scripts answer the end of the level only.
        player.m_Flags |= kelvo::level_start_texts::kAllShown;
        m_Play.Start();
        ASSERT_NE(m_Play.m_Level.m_LevelInfo, nullptr);
        m_Play.m_Level.Start(true);
    }

    // The level ends in the state; the play screen reacts.
    void End(int32_t state)
    {
        m_Play.m_Level.m_State = state;
        m_Play.UpdateState();
    }

    // Whether the play screen asked the game state for the map: the overlay
    // is idle, so the next fractional update makes it.
    bool MapRequested()
    {
        CIdleTransition transition;
        kelvo::CApplication::Instance().m_SlowEffect = &transition;
        m_Game->UpdateF(0.0f);
        kelvo::CApplication::Instance().m_SlowEffect = nullptr;
        return dynamic_cast<CTestMap*>(m_Game->GetNextState()) != nullptr;
    }

    std::unique_ptr<CGame> m_Game;
    std::vector<std::string> m_Shown;
    std::vector<int> m_Answers;
    decltype(CPlay::s_RunModal) m_RealRunModal = CPlay::s_RunModal;
};

TEST_F(PlayFlow, ALossOffersToPlayAgainAndTheSecondLossAlsoAsksNotToLeave)
{
    StartLevel(1);
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    int32_t const points = player.m_Points;
    player.m_Points = points + 5;
    m_Answers = { 1 };
    End(CLevel::LOSE);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "in_game_try_again" }));
    // The same screen plays the level again from its start values.
    EXPECT_EQ(player.m_Points, points);
    EXPECT_EQ(m_Play.m_Level.m_State, CLevel::NORMAL);
    EXPECT_FALSE(m_Play.m_Paused || m_Play.m_DialogOpen);
    EXPECT_FALSE(MapRequested());

    m_Shown.clear();
    m_Answers = { 0 };
    m_Play.AddPause(0.5f, 3000.0f);
    End(CLevel::LOSE);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "in_game_try_again", "do_not_leave" }));
    EXPECT_FLOAT_EQ(m_Play.GetPause(), 0.0f);
    EXPECT_TRUE(MapRequested());
}

TEST_F(PlayFlow, AWonLevelShowsItsStatisticsThenWaitsForTheContinueClick)
{
    StartLevel(0);
    End(CLevel::WIN);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "statistics" }));
    ASSERT_NE(m_Play.m_ContinueText, nullptr);
    EXPECT_EQ(m_Play.m_ContinueText->m_Id, CPlay::kContinueButtonId);
    // Until the click nothing more happens, however often the flow runs.
    m_Play.UpdateState();
    EXPECT_EQ(m_Shown.size(), 1u);
    EXPECT_FALSE(MapRequested());

    m_Play.ButtonRelease(CPlay::kContinueButtonId);
    m_Play.UpdateState();
    EXPECT_EQ(m_Play.m_ContinueText, nullptr);
    EXPECT_FALSE(m_Play.m_ContinueClicked);
    EXPECT_TRUE(MapRequested());
}

TEST_F(PlayFlow, PlayingAWonLevelAgainClearsThePipelinesFadingMark)
{
    StartLevel(0);
    m_Play.m_Level.m_Pipeline.FadeAllElements(100);
    ASSERT_TRUE(m_Play.m_Level.m_Pipeline.IsFading());
    m_Answers = { 0 };
    End(CLevel::WIN);
    EXPECT_FALSE(m_Play.m_Level.m_Pipeline.IsFading());
    EXPECT_EQ(m_Play.m_ContinueText, nullptr);
    EXPECT_EQ(m_Play.m_Level.m_State, CLevel::NORMAL);
}

TEST_F(PlayFlow, ALostBonusLevelGoesThroughTheWinFlow)
{
    StartLevel(1, 3, { false, true });
    End(CLevel::LOSE);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "bonus statistics" }));
    ASSERT_NE(m_Play.m_ContinueText, nullptr);
    m_Play.OnButton(CPlay::kContinueButtonId);
    m_Play.UpdateState();
    EXPECT_TRUE(MapRequested());
}

TEST_F(PlayFlow, TheTutorialEndsItsProfileFlagAndGoesToTheMapWithoutStatistics)
{
    StartLevel(0);
    m_Play.m_Tutorial = true;
    m_Profile.m_ShowTutorial = true;
    End(CLevel::WIN);
    EXPECT_TRUE(m_Shown.empty());
    EXPECT_FALSE(m_Profile.m_ShowTutorial);
    EXPECT_EQ(m_Play.m_ContinueText, nullptr);
    EXPECT_TRUE(MapRequested());
}

TEST_F(PlayFlow, TheLastLevelShowsTheWinTextThenEndsTheCampaignThroughTheGameState)
{
    StartLevel(2, 3);
    End(CLevel::WIN);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "win_game", "statistics" }));
    m_Play.OnButton(CPlay::kContinueButtonId);
    m_Play.UpdateState();
    // The trophy room comes first, the records follow the total statistics.
    EXPECT_EQ(
        m_Shown, (std::vector<std::string>{ "win_game", "statistics", "trophy room", "total statistics", "records" }));

    // The game state puts a map in place once the flow has returned.
    EXPECT_EQ(CTestMap::s_Started, 0);
    m_Game->Update();
    EXPECT_EQ(CTestMap::s_Started, 1);
    EXPECT_NE(dynamic_cast<CTestMap*>(m_Game->GetState()), nullptr);
}

TEST_F(PlayFlow, AFocusLossWithoutADialogAsksForThePauseMenuOnceTheFocusIsBack)
{
    StartLevel(0);
    m_Play.OnAppDeactivated();
    m_Play.SetPaused(true);
    EXPECT_TRUE(m_Play.m_MenuRequested);
    m_Play.UpdateState();
    EXPECT_TRUE(m_Play.m_MenuRequested) << "held while the focus is away";
    m_Play.SetPaused(false);
    m_Play.UpdateState();
    EXPECT_FALSE(m_Play.m_MenuRequested);

    // A dialog of the screen keeps it from asking.
    m_Play.SetDialogOpen(true);
    m_Play.OnAppDeactivated();
    EXPECT_FALSE(m_Play.m_MenuRequested);
}

TEST_F(PlayFlow, ASavedPlayScreenKeepsItsPausesWithinBounds)
{
    RegisterLevelSaveTypes();
    CPlay::RegisterSaveType();
    StartLevel(0);
    struct Case {
        char const* m_Pause;
        char const* m_MaxPause;
        char const* m_Factor;
        float m_ExpectedPause;
        float m_ExpectedMaxPause;
        float m_ExpectedFactor;
    };
    Case const cases[] = {
        { "nan", "inf", "7", 0.0f, 0.0f, 1.0f },
        { "-300", "12000", "-2", 0.0f, 12000.0f, 0.0f },
        { "2500", "-inf", "nan", 2500.0f, 0.0f, 0.0f },
    };
    int32_t row = -1;
    std::string const saved = SaveToText(
        m_Root / "play.sav", [&] { return m_Play.Save(); }, row);
    for (Case const& c : cases) {
        std::string text
            = std::regex_replace(saved, std::regex(" pause=\"[^\"]*\""), std::string(" pause=\"") + c.m_Pause + "\"");
        text = std::regex_replace(
            text, std::regex("max_pause=\"[^\"]*\""), std::string("max_pause=\"") + c.m_MaxPause + "\"");
        text
            = std::regex_replace(text, std::regex("pause_k=\"[^\"]*\""), std::string("pause_k=\"") + c.m_Factor + "\"");
        kelvo::save::g_Reader->LoadText(text, "play.sav");
        CPlay loaded;
        loaded.Load(row);
        EXPECT_FLOAT_EQ(loaded.m_Pause, c.m_ExpectedPause) << c.m_Pause;
        EXPECT_FLOAT_EQ(loaded.m_MaxPause, c.m_ExpectedMaxPause) << c.m_MaxPause;
        EXPECT_FLOAT_EQ(loaded.m_PauseK, c.m_ExpectedFactor) << c.m_Factor;
    }
}

class PlayKeys : public PlayFlow {
protected:
    PlayKeys() { kelvo::CApplication::Instance().m_CheatsEnabled = true; }
    ~PlayKeys() override
    {
        kelvo::CApplication::Instance().m_CheatsEnabled = false;
        Engine::gAppBase->m_CtrlDown = false;
    }
};

TEST_F(PlayKeys, CtrlAndADigitMakeTheSpecialPiecesAndTheLevelSkipStopsAtTheLastLevel)
{
    StartLevel(0, 2);
    Engine::gAppBase->m_CtrlDown = true;
    m_Play.OnKeyDown(0x30);
    m_Play.OnKeyDown(0x39);
    Engine::gAppBase->m_CtrlDown = false;
    auto const& stream = m_Play.m_Level.m_Pipeline.m_Elements;
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(stream.front()->m_Element.m_Type, 19);
    EXPECT_EQ(stream.back()->m_Element.m_Type, 18);

    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    m_Play.OnKeyDown(0x75);
    EXPECT_EQ(player.m_LevelNumber, 1) << "F6 adds 10 but stops at the last level";
    m_Play.OnKeyDown(0x74);
    EXPECT_EQ(player.m_LevelNumber, 1);
    EXPECT_NE(m_Play.m_Level.m_LevelInfo, nullptr);
}

TEST_F(PlayKeys, WithoutCheatsOnlyF12ActsAndItRunsTheEventScriptAgain)
{
    StartLevel(0, 2);
    kelvo::CApplication::Instance().m_CheatsEnabled = false;
    m_Play.OnKeyDown(0x74);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_LevelNumber, 0);
    RunScript("raised.marker = 1");
    m_Play.OnKeyDown(0x7B);
    EXPECT_EQ(Raised("marker"), 0) << "the script ran again and made its table anew";
}

}
