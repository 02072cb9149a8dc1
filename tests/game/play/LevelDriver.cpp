// Plays one level of the game through its real main loop: the program's
// wiring on the data folder, a fixed seed, the level index set in the player
// data, then a script of steps fed in as mouse input from inside the widget
// tree. It prints the level's final state and score, and writes the pictures
// the script asks for.
//
//   LevelDriver [--data FOLDER] [--seed N] [--level INDEX] [--continue SAVE]
//               [--out FOLDER] [--window] [--3d] [--flow] [--profile NAME]
//               [--campaign] [--kept ANIMALS] [--hints] STEPS_FILE
//
// Steps, one a line ("#" starts a comment):
//   wait MS        the game runs on for MS milliseconds
//   take           the first piece that has landed in the water is taken
//   place C R      the carried piece is put with its origin on cell C R of the
//                  first grid
//   right          a right click where the mouse is (turns the carried piece)
//   create TYPE    the level's creator drops a piece of that type into the
//                  stream (18 a water piece, 19 a fire piece)
//   shot FILE      the screen as a PNG picture
//   save FILE      the running game saved (the game state's record)
// (FILE relative to --out, by default the folder the driver started in)
//   end            the game runs until the level is won or lost
//   until S        the game runs until the level's state is S (0 won, 1 lost,
//                  2 danger, 3 ending, 4 starting, 5 normal)
//   screen NAME    the game runs until the screen NAME (menu, map or play) is
//                  up and uncovered
//   key CODE       a key (a virtual-key code) pressed and let go
//   answer N       the standard dialog shown gets the answer N (0 left, 1
//                  right, 2 centre); the step waits for one
//   continue       a click on the continue text of a won level, once it shows
//   won            the game runs until a won level shows its continue text
//                  (from then on its scenery melts)
//   melts N        the screen up (the map or the play screen) melts exactly N
//                  location pictures now; the run fails otherwise
//   menu           the pause dialog's menu button pressed, once it shows
//   report         prints the play screen's level number, the player's
//                  pearls and score: "level N, pearls P, score S"
//   room           the trophy room shown over the level left by its back
//                  button; the step waits for one
//   statistics     the game runs until the end-of-level statistics show
//   ok             the statistics window's ok pressed, once the window shows
//                  and its count is done
// --continue starts from a saved game instead of a new one. --window keeps
// the game's own video driver (a real window under X) and, after the last
// step, holds its last frame on screen and prints "ready" until the program
// is asked to close. --3d plays as a player who chose the 3D path: the game
// draws through OpenGL although its card list refuses this machine's driver.
// --flow leaves the main menu to the steps: the game opens as a player opens
// it, and waits count the driver's updates (10 ms each) outside the play
// screen. Every run plays on a profile without hints or tutorial (--hints
// keeps its hints on), the profile named by --profile (chosen when the
// per-user folder has it, else made) or the one the folder has current (else a
// new one, "Driver"); outside a flow the level's story texts count as read.
// --campaign plays the whole campaign as a flow: the per-user folder starts
// empty, so the first start's window makes the profile, which keeps its
// tutorial (not its hints); every play screen reseeds the generators with the
// seed plus its level's number, so that a level plays alike whatever came
// before it; and each window that opens is answered as a player would answer
// it (a story text read, statistics continued, a room left, a table closed)
// unless the steps take the windows over. Steps of the campaign:
//   windows on|off whether the driver answers the windows itself (on at the
//                  start of a campaign)
//   fill           the debug fill (F10) pressed every second while the level
//                  plays, until it ends: a level's later grids take pieces
//                  only once the earlier ones are full
//   trophies       prints the profile's trophies (held and new bits), its
//                  medals by kind and by level, and the local records
//   window KIND    the game runs until a window of that kind (room,
//                  statistics, total or records) shows
//   close KIND     the window of that kind answered as the driver answers
//                  it, once it shows and can take the answer
//   hover X Y      the mouse moves to (X, Y)
//   last           the level won by a placement: a plain piece taken from the
//                  water, the earlier grids and then the last grid filled as
//                  the debug fill fills them but for a place where the piece
//                  fits, and the piece put there
//   bird           the game runs until a bird flies well inside the play
//                  field, then clicks it at its middle
//   strike         the game runs until a lightning cloud strikes
//   shell [pearl]  the game runs until a pearl shell stands wide open with a
//                  content (a pearl, when asked for), then clicks the content
// --kept gives the profile the animals it kept from the level before the one
// played: the "animal_info" rows of a saved table, as a won level leaves them
// in the profile.
// Steps of the creatures:
//   release ID X Y an animal of that prototype freed at the point, as a bonus
//                  frees one; it drops into the water from there
//   trace          prints the aquarium's animals (id, position, action), the
//                  stream's pieces and the spreads of pieces taken out of play
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/MersenneTwister.h"
#include "engine/support/StringHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/Floeward2Wiring.h"
#include "game/campaign/Location.h"
#include "game/core/app/Application.h"
#include "game/core/app/Random.h"
#include "game/core/app/WinMain.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/save/SaveFile.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/creatures/Bird.h"
#include "game/creatures/Environment.h"
#include "game/creatures/LightningCloud.h"
#include "game/play/effects/ElementEffects.h"
#include "game/play/features/DropText.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"
#include "game/screens/Game.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/LevelStartTexts.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Map.h"
#include "game/screens/PauseDialog.h"
#include "game/screens/Play.h"
#include "game/screens/player/CreateProfileWindow.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/StatisticWindow.h"
#include "game/screens/player/TotalStatisticWindow.h"
#include "game/screens/player/TrophyRoom.h"
#include "tests/support/DriverScript.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/Stored3DChoice.h"

namespace fs = std::filesystem;

namespace {

using Step = Engine::Testing::DriverStep;

struct Options {
    fs::path m_Data = fs::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data";
    uint32_t m_Seed = 1;
    int32_t m_Level = 0;
    std::string m_Continue;
    bool m_Window = false;
    bool m_3D = false;
    // The steps lead through the game's screens from the main menu on.
    bool m_Flow = false;
    // The profile played on; empty: the current one.
    std::string m_Profile;
    // The whole campaign from a first start (implies m_Flow).
    bool m_Campaign = false;
    // The animal records the profile kept from the level before.
    std::string m_Kept;
    // The profile reads the game's hints.
    bool m_Hints = false;
    // Where the pictures and saves of the steps go: the folder the driver
    // started in unless --out names another.
    fs::path m_Out = fs::current_path();
    std::vector<Step> m_Steps;
};

// Updates (10 ms each) the driver waits for the main menu, for the screen
// change, and at most for a step.
constexpr int kMenuUpdates = 20;
constexpr int kMostStepUpdates = 60 * 100;
// Play time between an input and the next, so that the play screen has run a
// frame (the cursor places its piece by the mouse in its update), in ms.
constexpr float kInputPause = 30.0f;
// The debug fill's key (F10) and the play time between two presses, in ms.
constexpr int kFillKey = 0x79;
constexpr float kFillPause = 1000.0f;
// The span of x a bird is clicked in: well inside the play field, left of the
// info panel.
constexpr float kFieldLeft = 80.0f;
constexpr float kFieldRight = 790.0f;
[[noreturn]] void Fail(std::string const& message)
{
    Engine::Testing::FailDriver("LevelDriver", message);
}

Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::string stepsFile;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        auto const value = [&] { return Engine::Testing::OptionValue("LevelDriver", argc, argv, i); };
        if (argument == "--data")
            options.m_Data = value();
        else if (argument == "--seed")
            options.m_Seed = static_cast<uint32_t>(std::stoul(value()));
        else if (argument == "--level")
            options.m_Level = std::stoi(value());
        else if (argument == "--continue")
            options.m_Continue = fs::absolute(value()).string();
        else if (argument == "--out")
            options.m_Out = fs::absolute(value());
        else if (argument == "--window")
            options.m_Window = true;
        else if (argument == "--3d")
            options.m_3D = true;
        else if (argument == "--flow")
            options.m_Flow = true;
        else if (argument == "--profile")
            options.m_Profile = value();
        else if (argument == "--campaign")
            options.m_Campaign = options.m_Flow = true;
        else if (argument == "--kept")
            options.m_Kept = fs::absolute(value()).string();
        else if (argument == "--hints")
            options.m_Hints = true;
        else if (stepsFile.empty())
            stepsFile = argument;
        else
            Fail("unknown argument " + argument);
    }
    if (stepsFile.empty())
        Fail("usage: LevelDriver [--data FOLDER] [--seed N] [--level INDEX] [--continue SAVE] [--out FOLDER] "
             "[--window] [--3d] [--flow] [--profile NAME] [--campaign] STEPS");
    if (!Engine::Testing::ReadDriverSteps(stepsFile, options.m_Steps))
        Fail("cannot read the steps " + stepsFile);
    return options;
}

// Counts the play screen's time: an effect of its list, updated with every
// frame it plays and never finished; it draws nothing.
// The driver's steps run from it, at the start of each frame, so that they
// meet the play at the same points in every run whatever the machine's load.
class CPlayClock : public kelvo::level_effects::CLevelEffect {
public:
    void Update(float elapsed) override { m_OnFrame(elapsed); }
    std::function<void(float elapsed)> m_OnFrame;
};

// Starts the game into the level from inside the widget tree, then runs the
// script one step at a time on the play screen's frames; it is neither drawn
// nor reached by the mouse.
class CLevelDriver : public Engine::Widget {
public:
    CLevelDriver(kelvo::CApplication& application, Options const& options)
        : m_App(application)
        , m_Options(options)
    {
        m_Visible = false;
        m_MouseVisible = false;
    }

    void Update() override
    {
        if (m_Done)
            return;
        if (!m_Started) {
            StartGame();
            return;
        }
        auto* game = dynamic_cast<kelvo::CGame*>(m_App.GetCurrentState());
        auto* play = game ? dynamic_cast<kelvo::CPlay*>(game->GetState()) : nullptr;
        // The clock leaves with its play screen.
        if (m_Clock && play != m_ClockPlay) {
            m_Clock.reset();
            m_ClockPlay = nullptr;
        }
        if (!m_Options.m_Flow && !m_LevelRequested) {
            if (!game)
                return Timeout("the game did not open");
            if (!EnterLevel(*game))
                return Timeout("the level did not open");
            m_LevelRequested = true;
        }
        if (play && !m_Clock) {
            // The effect scripts' draws start from the seed with the level:
            // the screens before it draw from the C library's generator for
            // as many frames as loading took.
            if (!m_Options.m_Flow)
                std::srand(m_Options.m_Seed);
            else if (m_Options.m_Campaign)
                Reseed(m_Options.m_Seed + static_cast<uint32_t>(play->m_Level.GetNumber()));
            m_Clock = std::make_shared<CPlayClock>();
            m_ClockPlay = play;
            m_Clock->m_OnFrame = [this](float elapsed) { Frame(elapsed); };
            play->AddEffect(m_Clock);
        }
        // The steps run on the play screen's frames while it plays; while a
        // dialog or a pause hint holds it (its clock stands), or on the other
        // screens of a flow, they run from here.
        bool const held = play && (play->m_DialogOpen || play->m_Paused || game->IsPaused());
        if (m_Options.m_Campaign && m_AnswerWindows)
            AnswerWindows();
        if (held || (m_Options.m_Flow && !play))
            Frame(10.0f);
        else if (!play)
            return Timeout("the play screen did not open");
        if (m_Next < m_Options.m_Steps.size())
            Timeout("step on line " + std::to_string(m_Options.m_Steps[m_Next].m_Line) + " did not complete");
    }

    bool m_Done = false;
    int32_t m_State = -1;
    int32_t m_Score = 0;

private:
    // A step's turn after the elapsed milliseconds: the play screen's frame
    // time while it plays, else 10 ms a driver update.
    void Frame(float elapsed)
    {
        // A step's input opened a modal window (a click on a bird that gains
        // a trophy opens the trophy room), whose loop runs the driver from
        // within the step: the step has done its part, the steps after it
        // run in that loop.
        if (m_Running && m_Next == m_RunningStep) {
            ++m_Next;
            m_StepUpdates = 0;
        }
        m_WaitLeft -= elapsed;
        if (m_Done || m_WaitLeft > 0.0f)
            return;
        auto* game = dynamic_cast<kelvo::CGame*>(m_App.GetCurrentState());
        kelvo::CPlay* play = game ? dynamic_cast<kelvo::CPlay*>(game->GetState()) : nullptr;
        if (m_Next >= m_Options.m_Steps.size())
            return Finish(play);
        size_t const index = m_Next;
        bool const outerRunning = m_Running;
        size_t const outerStep = m_RunningStep;
        m_Running = true;
        m_RunningStep = index;
        bool const done = RunStep(game, play, m_Options.m_Steps[index]);
        m_Running = outerRunning;
        m_RunningStep = outerStep;
        if (done && m_Next == index) {
            ++m_Next;
            m_StepUpdates = 0;
        }
    }

    // From the main menu into a new game, behind the screen change, with the
    // seed fixed.
    void StartGame()
    {
        if (!dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState()) || m_App.m_SlowEffect)
            return Timeout("the main menu did not open");
        // A first start asks for the player's name: the one proposed is taken.
        auto* firstName
            = dynamic_cast<kelvo::CCreateProfileWindow*>(m_App.GetDialog(kelvo::CCreateProfileWindow::kDialogId));
        if (firstName && firstName->m_OkButton)
            firstName->ButtonRelease(firstName->m_OkButton->m_Id);
        if (++m_MenuUpdates < kMenuUpdates)
            return;
        Reseed(m_Options.m_Seed);
        // The player neither reads hints (unless asked to) nor plays the
        // tutorial.
        kelvo::CProfileManager& profiles = kelvo::CProfileManager::Instance();
        if (!m_Options.m_Profile.empty() && profiles.FindProfile(m_Options.m_Profile))
            profiles.SelectProfile(m_Options.m_Profile);
        else if (!m_Options.m_Profile.empty())
            profiles.AddProfile(m_Options.m_Profile, true);
        else if (!profiles.m_CurrentProfile)
            profiles.AddProfile("Driver", true);
        profiles.m_CurrentProfile->m_ShowHints = m_Options.m_Hints;
        if (!m_Options.m_Campaign)
            profiles.m_CurrentProfile->m_ShowTutorial = false;
        m_Started = true;
        m_StepUpdates = 0;
        // A flow's steps open the game themselves.
        if (m_Options.m_Flow)
            return;
        m_App.StartSlowEffect();
        m_App.RequestState(kelvo::CApplication::STATE_GAME_NEW);
        m_StepUpdates = 0;
    }

    // The game's, the engine's and the C library's generators start from the
    // seed; the effect scripts draw from Lua's math.random, the C library's.
    static void Reseed(uint32_t seed)
    {
        kelvo::SeedRandom(seed);
        Engine::SeedEngineRandom(seed);
        std::srand(seed);
    }

    // The game's first screen is up: the saved game is loaded into it, or the
    // play screen of the level index is asked for as the map asks for it.
    // False while the game waits for its screen change.
    bool EnterLevel(kelvo::CGame& game)
    {
        if (m_App.m_SlowEffect)
            return false;
        if (!m_Options.m_Continue.empty()) {
            std::string error;
            if (!kelvo::save::LoadSaveFile(
                    m_Options.m_Continue, [&] { game.Load(0); }, error))
                Fail("the saved game does not load: " + error);
            return true;
        }
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_LevelNumber = m_Options.m_Level;
        if (!m_Options.m_Kept.empty())
            KeepAnimals();
        // The runs are about the play: the level start's story texts count
        // as shown, so that no dialog holds the level.
        player.m_Flags |= kelvo::level_start_texts::kAllShown;
        m_App.StartSlowEffect();
        game.RequestScreen(kelvo::CGame::SCREEN_PLAY);
        return true;
    }

    // The kept animals go into the profile's record of the level whose animals
    // come back in the level played (its number is the index plus one).
    void KeepAnimals()
    {
        kelvo::CProfile* profile = kelvo::CProfileManager::Instance().m_CurrentProfile;
        int32_t const earlier = kelvo::CEnvironment::EarlierLevelIndex(m_Options.m_Level + 1);
        kelvo::CProfile::CProfileLevelInfo* record = profile ? profile->GetLevelInfo(earlier) : nullptr;
        if (!record)
            Fail("the profile has no record of the level before level " + std::to_string(m_Options.m_Level + 1));
        kelvo::save::g_Reader->LoadFile(m_Options.m_Kept);
        std::vector<kelvo::CAnimal::AnimalInfoT> animals(
            static_cast<size_t>(kelvo::save::g_Reader->GetRowCount("animal_info")));
        for (size_t row = 0; row < animals.size(); ++row)
            animals[row].Load(static_cast<int32_t>(row));
        kelvo::save::g_Reader->Clear();
        record->SetAnimalsInfo(animals);
    }

    // The trace of the creatures: one line of the aquarium's animals, one of
    // the stream and the spreads.
    static void Trace(kelvo::CLevel& level)
    {
        std::string line = "animals";
        for (auto const& animal : level.m_Environment.m_Aquarium.m_Animals)
            line += Engine::FormatString(" %s@%d,%d:%d", animal->m_Id.c_str(), static_cast<int>(animal->m_Pos.m_X),
                static_cast<int>(animal->m_Pos.m_Y), animal->m_State);
        int spreads = 0;
        for (auto const& effect : level.m_Effects)
            spreads += dynamic_cast<kelvo::level_effects::CSpreadEffect*>(effect.get()) ? 1 : 0;
        std::printf("%s\nstream %d spreads %d\n", line.c_str(), level.m_Pipeline.EnumElements(), spreads);
    }

    // One step; false while it waits (the step runs again next update).
    bool RunStep(kelvo::CGame* game, kelvo::CPlay* screen, Step const& step)
    {
        Engine::WidgetManager& widgets = *m_App.m_WidgetManager;
        auto const number = [&](size_t index) {
            if (index >= step.m_Arguments.size())
                Fail("line " + std::to_string(step.m_Line) + ": " + step.m_Verb + " needs more values");
            return std::stoi(step.m_Arguments[index]);
        };
        if (step.m_Verb == "wait") {
            m_WaitLeft = static_cast<float>(number(0));
            return true;
        }
        if (step.m_Verb == "shot") {
            if (step.m_Arguments.empty() || !Engine::Testing::WriteScreen(m_App, OutputPath(step.m_Arguments[0])))
                Fail("line " + std::to_string(step.m_Line) + ": the picture was not written");
            std::printf("%s: state %d, score %d\n", step.m_Arguments[0].c_str(), screen ? screen->m_Level.m_State : -1,
                kelvo::CPlayerInfo::Instance().m_Statistic.m_Score);
            return true;
        }
        if (step.m_Verb == "screen")
            return ScreenIs(step.m_Arguments.empty() ? std::string() : step.m_Arguments[0]);
        if (step.m_Verb == "key") {
            widgets.KeyDown(number(0));
            widgets.KeyUp(number(0));
            WaitAfterInput();
            return true;
        }
        if (step.m_Verb == "answer") {
            // The standard dialog shown now gets the answer, as its button
            // would give it.
            auto* dialog = dynamic_cast<Engine::DialogBase*>(m_App.GetDialog(kelvo::CStandardDialog::kDialogId));
            if (!dialog || !dialog->m_WidgetManager || dialog->m_Result != Engine::DialogBase::NoResult)
                return false;
            dialog->m_Result = number(0);
            return true;
        }
        if (step.m_Verb == "menu") {
            // The pause dialog's menu button, pressed as its release reports it.
            auto* pause = dynamic_cast<kelvo::CPauseDialog*>(m_App.GetDialog(kelvo::CPauseDialog::kDialogId));
            if (!pause || !pause->m_MenuButton || !pause->m_WidgetManager)
                return false;
            pause->ButtonRelease(pause->m_MenuButton->m_Id);
            return true;
        }
        if (step.m_Verb == "melts") {
            if (!game)
                return false;
            auto* map = dynamic_cast<kelvo::CMap*>(game->GetState());
            size_t const melts = map ? map->m_MeltEffects.size()
                : screen             ? screen->m_Level.m_Environment.m_Location.m_MeltEffects.size()
                                     : 0;
            if (melts != static_cast<size_t>(number(0)))
                Fail("line " + std::to_string(step.m_Line) + ": " + std::to_string(melts) + " pictures melt, not "
                    + step.m_Arguments[0]);
            return true;
        }
        if (step.m_Verb == "statistics" || step.m_Verb == "ok") {
            // The end-of-level statistics; ok leaves them as their button does.
            auto* statistics
                = dynamic_cast<kelvo::CStatisticWindowBase*>(m_App.GetDialog(kelvo::CStatisticWindowBase::kDialogId));
            if (!statistics || !statistics->m_WidgetManager)
                return false;
            return step.m_Verb == "statistics" || PressOk<kelvo::CStatisticWindowBase>(statistics);
        }
        if (step.m_Verb == "save") {
            if (!game)
                return false;
            if (step.m_Arguments.empty()
                || !kelvo::save::WriteSaveFile(OutputPath(step.m_Arguments[0]), [&] { game->Save(); }))
                Fail("line " + std::to_string(step.m_Line) + ": the game was not saved");
            return true;
        }
        if (step.m_Verb == "windows") {
            m_AnswerWindows = !step.m_Arguments.empty() && step.m_Arguments[0] == "on";
            return true;
        }
        if (step.m_Verb == "trophies") {
            PrintTrophies();
            return true;
        }
        if (step.m_Verb == "window" || step.m_Verb == "close") {
            Engine::DialogBase* window = FindWindow(step.m_Arguments.empty() ? std::string() : step.m_Arguments[0]);
            if (!window || (step.m_Verb == "close" && !Answer(window)))
                return false;
            if (step.m_Verb == "close")
                m_Answered.push_back(window);
            WaitAfterInput();
            return true;
        }
        if (step.m_Verb == "hover") {
            widgets.MouseMove(number(0), number(1));
            WaitAfterInput();
            return true;
        }
        // The other steps act on the play screen and wait for one.
        if (!screen)
            return false;
        kelvo::CPlay& play = *screen;
        kelvo::CLevel& level = play.m_Level;
        bool const continueShown = play.m_ContinueText && play.m_ContinueText->m_WidgetManager;
        if (step.m_Verb == "won")
            return continueShown;
        if (step.m_Verb == "continue") {
            if (!continueShown)
                return false;
            ClickCentre(widgets, *play.m_ContinueText);
            return true;
        }
        if (step.m_Verb == "report") {
            kelvo::CPlayerInfo const& player = kelvo::CPlayerInfo::Instance();
            std::printf(
                "level %d, pearls %d, score %d\n", level.GetNumber(), player.m_Points, player.m_Statistic.m_Score);
            return true;
        }
        if (step.m_Verb == "take") {
            kelvo::CPipeline& pipeline = level.m_Pipeline;
            for (auto const& record : pipeline.m_Elements) {
                if (!record->m_InWater)
                    continue;
                Engine::Vector2 const pos = record->m_Element.m_Pos;
                Click(widgets, static_cast<int>(pos.m_X), static_cast<int>(pos.m_Y), 1);
                return true;
            }
            return false;
        }
        if (step.m_Verb == "place") {
            if (level.m_GridContainer.grids.empty())
                Fail("line " + std::to_string(step.m_Line) + ": the level has no grid");
            return PlaceCarried(
                widgets, *level.m_GridContainer.grids[0], play.m_Cursor.m_Element, number(0), number(1));
        }
        if (step.m_Verb == "last")
            return PlaceLast(widgets, play, step);
        if (step.m_Verb == "create") {
            level.m_Creator.Create(number(0), 0, 0);
            return true;
        }
        if (step.m_Verb == "right") {
            Click(widgets, widgets.m_LastMouseX, widgets.m_LastMouseY, -1);
            return true;
        }
        if (step.m_Verb == "fill") {
            if (level.m_State != kelvo::CLevel::NORMAL && level.m_State != kelvo::CLevel::DANGER)
                return true;
            widgets.KeyDown(kFillKey);
            widgets.KeyUp(kFillKey);
            m_WaitLeft = kFillPause;
            return false;
        }
        if (step.m_Verb == "room") {
            // The trophy room that a gained trophy opened.
            if (!LeaveRoom(m_App.GetDialog(kelvo::CTrophyRoom::kDialogId)))
                return false;
            WaitAfterInput();
            return true;
        }
        if (step.m_Verb == "bird") {
            for (kelvo::CBird const& bird : level.m_BirdController.m_Birds) {
                if (bird.IsDead() || bird.m_Pos.m_X < kFieldLeft || bird.m_Pos.m_X > kFieldRight)
                    continue;
                Click(widgets, static_cast<int>(std::lround(bird.m_Pos.m_X)),
                    static_cast<int>(std::lround(bird.m_Pos.m_Y)), 1);
                return true;
            }
            return false;
        }
        if (step.m_Verb == "shell") {
            using Controller = kelvo::CLevel::CPearlShellController;
            bool const pearl = !step.m_Arguments.empty() && step.m_Arguments[0] == "pearl";
            for (Controller::CPearlShell const& shell : level.m_PearlShellController.m_Shells) {
                bool const open = shell.m_State == 1 && shell.m_OpenTimer >= static_cast<float>(shell.GetPhaseTime());
                if (!open || shell.m_Content == Controller::EMPTY || (pearl && shell.m_Content != Controller::PEARL))
                    continue;
                Engine::Vector2 const point = shell.GetContentPoint();
                Click(widgets, static_cast<int>(point.m_X), static_cast<int>(point.m_Y), 1);
                return true;
            }
            return false;
        }
        if (step.m_Verb == "strike") {
            for (kelvo::CLightningCloud const& cloud : level.m_LightningCloudController.m_Clouds) {
                if (cloud.m_State == kelvo::CLightningCloud::Striking)
                    return true;
            }
            return false;
        }
        if (step.m_Verb == "release") {
            if (step.m_Arguments.empty())
                Fail("line " + std::to_string(step.m_Line) + ": release needs an animal");
            kelvo::CAnimal* animal = kelvo::CAnimal::CreateByName(step.m_Arguments[0]);
            if (!animal)
                Fail("line " + std::to_string(step.m_Line) + ": no animal " + step.m_Arguments[0]);
            animal->m_Pos = Engine::Vector2(static_cast<float>(number(1)), static_cast<float>(number(2)));
            return true;
        }
        if (step.m_Verb == "trace") {
            Trace(level);
            return true;
        }
        if (step.m_Verb == "end")
            return level.m_State == kelvo::CLevel::WIN || level.m_State == kelvo::CLevel::LOSE;
        if (step.m_Verb == "until")
            return level.m_State == number(0);
        Fail("line " + std::to_string(step.m_Line) + ": unknown step " + step.m_Verb);
    }

    // The window's OK pressed as its release reports it, when the dialog is
    // a window of that kind, shown, and its OK is enabled (the statistics
    // enable theirs once their count is done).
    template <class Window>
    static bool PressOk(Engine::DialogBase* dialog)
    {
        auto* window = dynamic_cast<Window*>(dialog);
        if (!window || !window->m_WidgetManager || !window->m_OkButton || window->m_OkButton->m_Disabled)
            return false;
        window->ButtonRelease(window->m_OkButton->m_Id);
        return true;
    }

    // The trophy room left as its back button leaves it, once the room shows
    // the button (a presentation of new trophies comes first).
    static bool LeaveRoom(Engine::DialogBase* dialog)
    {
        auto* room = dynamic_cast<kelvo::CTrophyRoom*>(dialog);
        if (!room || !room->m_WidgetManager || room->m_Result != Engine::DialogBase::NoResult || !room->m_BackButton)
            return false;
        room->ButtonRelease(kelvo::CTrophyRoom::kBackButtonId);
        return true;
    }

    // The shown window of the kind (room, statistics, total or records);
    // null while none shows.
    Engine::DialogBase* FindWindow(std::string const& kind) const
    {
        for (Engine::Widget* widget : m_App.m_WidgetManager->m_Widgets) {
            auto* dialog = dynamic_cast<Engine::DialogBase*>(widget);
            if (!dialog || !dialog->m_WidgetManager)
                continue;
            if ((kind == "room" && dynamic_cast<kelvo::CTrophyRoom*>(dialog))
                || (kind == "statistics" && dynamic_cast<kelvo::CStatisticWindowBase*>(dialog))
                || (kind == "total" && dynamic_cast<kelvo::CTotalStatisticWindow*>(dialog))
                || (kind == "records" && dynamic_cast<kelvo::CRecordsWindow*>(dialog)))
                return dialog;
        }
        if (kind != "room" && kind != "statistics" && kind != "total" && kind != "records")
            Fail("no window is called " + kind);
        return nullptr;
    }

    // Each window open and unanswered gets the answer a player reading on
    // through the campaign gives: a standard dialog its centre button (its
    // left one without), the help, the statistics and the records their OK,
    // the trophy room its back button.
    // A window closed behind a screen change stays up a while after its
    // answer: it is answered once.
    void AnswerWindows()
    {
        std::list<Engine::Widget*> const& widgets = m_App.m_WidgetManager->m_Widgets;
        m_Answered.erase(std::remove_if(m_Answered.begin(), m_Answered.end(),
                             [&](Engine::Widget* answered) {
                                 return std::find(widgets.begin(), widgets.end(), answered) == widgets.end();
                             }),
            m_Answered.end());
        for (Engine::Widget* widget : widgets) {
            auto* dialog = dynamic_cast<Engine::DialogBase*>(widget);
            if (!dialog || !dialog->m_WidgetManager || dialog->m_Result != Engine::DialogBase::NoResult
                || std::find(m_Answered.begin(), m_Answered.end(), widget) != m_Answered.end())
                continue;
            // One answer an update: an answer may close windows and change
            // the list.
            if (Answer(dialog)) {
                m_Answered.push_back(widget);
                return;
            }
        }
    }

    // The answer of AnswerWindows for one window; false when the window
    // cannot take it yet.
    static bool Answer(Engine::DialogBase* dialog)
    {
        if (auto* standard = dynamic_cast<kelvo::CStandardDialog*>(dialog)) {
            standard->m_Result = standard->m_CenterButton ? kelvo::CStandardDialog::BUTTON_CENTER
                                                          : kelvo::CStandardDialog::BUTTON_LEFT;
            return true;
        }
        if (auto* help = dynamic_cast<kelvo::CHelpWindow*>(dialog)) {
            help->ButtonRelease(kelvo::CHelpWindow::OkButtonId);
            return true;
        }
        return PressOk<kelvo::CStatisticWindowBase>(dialog) || PressOk<kelvo::CTotalStatisticWindow>(dialog)
            || PressOk<kelvo::CRecordsWindow>(dialog) || LeaveRoom(dialog);
    }

    // The profile's trophies and medals and the local record table, one
    // fact a line; the records' dates are left out.
    static void PrintTrophies()
    {
        kelvo::CProfile const* profile = kelvo::CProfileManager::Instance().m_CurrentProfile;
        if (!profile)
            Fail("no profile is current");
        std::string held;
        for (int32_t bit = 0; bit < 32; ++bit) {
            if (profile->m_TrophyFlags & (1 << bit))
                held += " " + std::to_string(bit);
        }
        std::printf("trophies%s\nnew trophies %d\n", held.c_str(), profile->m_NewTrophyFlags);
        std::printf("medals fish %d, star %d, sun %d\n", profile->CountMedals(0), profile->CountMedals(1),
            profile->CountMedals(2));
        std::string levels;
        for (auto const& [level, bits] : profile->m_Medals)
            levels += " " + std::to_string(level) + ":" + std::to_string(bits);
        std::printf("medals by level%s\n", levels.c_str());
        int place = 0;
        for (kelvo::CRecordTable::CRecord const& record : kelvo::CRecordTable::Instance().m_Local) {
            ++place;
            if (record.m_Generated)
                continue;
            std::printf("record %d: %s, score %d, level %s, crown %d, medals fish %d, star %d, sun %d\n", place,
                record.m_Name.c_str(), record.m_Score, record.m_Level.c_str(), record.m_Crown ? 1 : 0,
                record.m_FishMedal, record.m_StarMedal, record.m_SunMedal);
        }
    }

    std::string OutputPath(std::string const& name) const { return (m_Options.m_Out / name).string(); }

    void Click(Engine::WidgetManager& widgets, int x, int y, int clickCode)
    {
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, clickCode);
        widgets.MouseUp(x, y, clickCode);
        WaitAfterInput();
    }

    void ClickCentre(Engine::WidgetManager& widgets, Engine::Widget& widget)
    {
        Engine::Point const origin = widget.GetAbsPos();
        Click(widgets, origin.m_X + widget.m_Width / 2, origin.m_Y + widget.m_Height / 2, 1);
    }

    // The mouse moves to where the carried piece's origin meets cell C R of
    // the grid, and clicks there in the next update. The grid takes a piece
    // by its shape's anchor, the bottom edge of the shape's first row over the
    // origin cell's column. False until the click.
    bool PlaceCarried(
        Engine::WidgetManager& widgets, kelvo::CGrid const& grid, kelvo::CElement const& carried, int column, int row)
    {
        if (!m_Moved) {
            Engine::Vector2 const anchor = carried.GetShapeAnchor();
            float const x = grid.offset.m_X + 20.0f * static_cast<float>(column) + carried.m_Pos.m_X - anchor.m_X;
            float const y = grid.offset.m_Y + 35.0f * static_cast<float>(row + 1) + carried.m_Pos.m_Y - anchor.m_Y;
            widgets.MouseMove(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
            m_Moved = true;
            WaitAfterInput();
            return false;
        }
        m_Moved = false;
        Click(widgets, widgets.m_LastMouseX, widgets.m_LastMouseY, 1);
        return true;
    }

    // The level won by a placement, as a player wins it: a plain piece taken
    // from the water, the earlier grids filled as the debug fill fills them,
    // then the last grid but for a place where the carried piece fits, and
    // the piece put there. False until the piece is put.
    bool PlaceLast(Engine::WidgetManager& widgets, kelvo::CPlay& play, Step const& step)
    {
        kelvo::CLevel& level = play.m_Level;
        if (play.m_Cursor.m_State != kelvo::CCursor::ELEMENT_STATE) {
            // A piece is taken by a point inside its first cell: its position
            // may lie outside it (the top vertex of a triangle).
            for (auto const& record : level.m_Pipeline.m_Elements) {
                kelvo::CElement const& piece = record->m_Element;
                if (!record->m_InWater || piece.m_TypeElement != kelvo::CElement::PLAIN)
                    continue;
                kelvo::ElementShape const& shape = piece.GetShape(-1);
                int const first = static_cast<int>(
                    std::find_if(shape.begin(), shape.end(), [](uint8_t flag) { return flag != 0; }) - shape.begin());
                int const x = first / 5;
                int const y = first % 5;
                Engine::Vector2 const center = piece.GetCenter();
                Engine::Vector2 const inside(piece.m_Pos.m_X - center.m_X + 20.0f * static_cast<float>(x) + 20.0f,
                    piece.m_Pos.m_Y - center.m_Y + 35.0f * static_cast<float>(y) + ((x + y) % 2 == 0 ? 23.0f : 12.0f));
                int const clickX = static_cast<int>(inside.m_X);
                int const clickY = static_cast<int>(inside.m_Y);
                if (first == 25 || level.m_Pipeline.GetElementAt(clickX, clickY) != &piece)
                    continue;
                Click(widgets, clickX, clickY, 1);
                break;
            }
            return false;
        }
        auto const& grids = level.m_GridContainer.grids;
        if (grids.empty())
            Fail("line " + std::to_string(step.m_Line) + ": the level has no grid");
        kelvo::CGrid& last = *grids.back();
        if (!m_Moved) {
            // A later grid opens only once the earlier ones are full.
            for (size_t i = 0; i + 1 < grids.size(); ++i)
                grids[i]->DebugFillFreeCells();
            if (!last.visible) {
                WaitAfterInput();
                return false;
            }
            kelvo::ElementShape const& shape = play.m_Cursor.m_Element.GetShape(-1);
            if (!last.FindShapeFit(shape, m_LastColumn, m_LastRow))
                Fail("line " + std::to_string(step.m_Line) + ": the carried piece fits nowhere in the last grid");
            std::vector<kelvo::CGrid::Cell*> const covered = last.TakeShapeCells(shape, m_LastColumn, m_LastRow);
            std::vector<kelvo::CGrid::Cell const*> const kept(covered.begin(), covered.end());
            last.DebugFillFreeCells(kept);
        }
        return PlaceCarried(widgets, last, play.m_Cursor.m_Element, m_LastColumn, m_LastRow);
    }

    void WaitAfterInput() { m_WaitLeft = kInputPause; }

    // Whether the named screen (menu, map or play) is up and no screen change
    // covers it.
    bool ScreenIs(std::string const& name) const
    {
        if (m_App.m_SlowEffect)
            return false;
        kelvo::CAppState* state = m_App.GetCurrentState();
        if (name == "menu")
            return dynamic_cast<kelvo::CMainMenu*>(state) != nullptr;
        auto* game = dynamic_cast<kelvo::CGame*>(state);
        kelvo::CGameState* screen = game ? game->GetState() : nullptr;
        if (name == "map")
            return dynamic_cast<kelvo::CMap*>(screen) != nullptr;
        if (name == "play")
            return dynamic_cast<kelvo::CPlay*>(screen) != nullptr;
        Fail("no screen is called " + name);
    }

    void Finish(kelvo::CPlay* play)
    {
        m_State = play ? play->m_Level.m_State : -1;
        m_Score = kelvo::CPlayerInfo::Instance().m_Statistic.m_Score;
        m_Done = true;
        if (!m_Options.m_Window) {
            Stop();
            return;
        }
        // The play as it stands is drawn and presented once more; the loop
        // then updates and draws nothing, so the window keeps showing it until
        // the program is asked to close, which ends it at once.
        m_App.m_WidgetManager->MarkAllDirty();
        m_App.m_WidgetManager->DrawScreen();
        m_App.Redraw(nullptr);
        m_App.m_Paused = true;
        std::printf("ready\nstate %d\nscore %d\n", m_State, m_Score);
        std::fflush(stdout);
    }

    // The play screen keeps the window's close request waiting while a level
    // is over; the driver ends the game all the same.
    void Stop()
    {
        m_App.SetShutdownLocked(false);
        m_App.Shutdown();
    }

    void Timeout(std::string const& what)
    {
        if (++m_StepUpdates > kMostStepUpdates) {
            std::fprintf(stderr, "LevelDriver: %s\n", what.c_str());
            Stop();
        }
    }

    kelvo::CApplication& m_App;
    Options const& m_Options;
    int m_MenuUpdates = 0;
    int m_StepUpdates = 0;
    std::shared_ptr<CPlayClock> m_Clock;
    // The play screen the clock runs on.
    kelvo::CPlay* m_ClockPlay = nullptr;

    // What the step waits yet, in ms.
    float m_WaitLeft = 0.0f;
    size_t m_Next = 0;
    // The step running now, while one runs.
    bool m_Running = false;
    size_t m_RunningStep = 0;
    bool m_Started = false;
    bool m_LevelRequested = false;
    bool m_Moved = false;
    // Where the last step puts the carried piece.
    int32_t m_LastColumn = 0;
    int32_t m_LastRow = 0;
    // A campaign's windows are answered by the driver.
    bool m_AnswerWindows = true;
    // The windows answered that are still up.
    std::vector<Engine::Widget*> m_Answered;
};

}

int main(int argc, char** argv)
{
    Options const options = ReadOptions(argc, argv);
    // Each line shows as it is printed, so that a long run can be followed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!options.m_Window) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (options.m_Window)
        std::signal(SIGTERM, [](int) { std::_Exit(0); });
    fs::current_path(options.m_Data);
    if (options.m_3D)
        Engine::Testing::StoreThe3DChoice(kelvo::CApplication::Instance());
    std::unique_ptr<CLevelDriver> driver;
    kelvo::CApplication::Instance().m_CommandLineParsed = true;
    int const status = kelvo::WinMain(floeward2::MakeWiring(), [&](kelvo::CApplication& application) {
        driver = std::make_unique<CLevelDriver>(application, options);
        application.m_WidgetManager->AddWidget(driver.get());
    });
    if (driver)
        kelvo::CApplication::Instance().m_WidgetManager->RemoveWidget(driver.get());
    if (status != 0 || !driver || !driver->m_Done) {
        std::fprintf(stderr, "LevelDriver: the script did not run to its end\n");
        return 1;
    }
    std::printf("state %d\nscore %d\n", driver->m_State, driver->m_Score);
    return 0;
}
