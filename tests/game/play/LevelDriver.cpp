// Plays one level of the game through its real main loop: the program's
// wiring on the data folder, a fixed seed, the level index set in the player
// data, then a script of steps fed in as mouse input from inside the widget
// tree. It prints the level's final state and score, and writes the pictures
// the script asks for.
//
//   LevelDriver [--data FOLDER] [--seed N] [--level INDEX] [--continue SAVE]
//               [--out FOLDER] [--window] [--3d] STEPS_FILE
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
// --continue starts from a saved game instead of a new one. --window keeps
// the game's own video driver (a real window under X) and, after the last
// step, holds its last frame on screen and prints "ready" until the program
// is asked to close. --3d plays as a player who chose the 3D path: the game
// draws through OpenGL although its card list refuses this machine's driver.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/support/MersenneTwister.h"
#include "engine/widgets/WidgetManager.h"
#include "game/Floeward2Wiring.h"
#include "game/core/app/Application.h"
#include "game/core/app/Random.h"
#include "game/core/app/WinMain.h"
#include "game/core/save/SaveFile.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/Game.h"
#include "game/screens/LevelStartTexts.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Play.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/Stored3DChoice.h"

namespace fs = std::filesystem;

namespace {

struct Step {
    std::string m_Verb;
    std::vector<std::string> m_Arguments;
    int m_Line = 0;
};

struct Options {
    fs::path m_Data = fs::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data";
    uint32_t m_Seed = 1;
    int32_t m_Level = 0;
    std::string m_Continue;
    bool m_Window = false;
    bool m_3D = false;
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

[[noreturn]] void Fail(std::string const& message)
{
    std::fprintf(stderr, "LevelDriver: %s\n", message.c_str());
    std::exit(2);
}

std::vector<Step> ReadSteps(std::string const& path)
{
    std::ifstream file(path);
    if (!file)
        Fail("cannot read the steps " + path);
    std::vector<Step> steps;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Step step;
        step.m_Line = number;
        if (!(words >> step.m_Verb))
            continue;
        for (std::string word; words >> word;)
            step.m_Arguments.push_back(word);
        steps.push_back(step);
    }
    return steps;
}

Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::string stepsFile;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        auto const value = [&]() -> std::string {
            if (i + 1 >= argc)
                Fail(argument + " needs a value");
            return argv[++i];
        };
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
        else if (stepsFile.empty())
            stepsFile = argument;
        else
            Fail("unknown argument " + argument);
    }
    if (stepsFile.empty())
        Fail("usage: LevelDriver [--data FOLDER] [--seed N] [--level INDEX] [--continue SAVE] [--out FOLDER] "
             "[--window] [--3d] STEPS");
    options.m_Steps = ReadSteps(stepsFile);
    return options;
}

// The screen as a PNG picture: the whole widget tree drawn now into the
// display's own image and read back from it. The steps run at the start of
// the play screen's update, so the picture shows the play after the previous
// update whatever the machine's load (the main loop's own draws may come
// several updates apart).
bool WriteScreen(kelvo::CApplication& application, std::string const& path)
{
    Engine::DDImage* screen = application.m_DDInterface ? application.m_DDInterface->GetScreenImage() : nullptr;
    if (!screen)
        return false;
    application.m_WidgetManager->MarkAllDirty();
    application.m_WidgetManager->DrawScreen();
    std::unique_ptr<ImageLib::Image> picture = Engine::Testing::CaptureImage(*screen);
    return ImageLib::WritePNG(path.c_str(), picture.get());
}

// Counts the play screen's time: an effect of its list, updated with every
// frame it plays and never finished; it draws nothing.
// The driver's steps run from it, at the start of each frame, so that they
// meet the play at the same points in every run whatever the machine's load.
class CPlayClock : public kelvo::level_effects::CLevelEffect {
public:
    void Update(float elapsed) override
    {
        m_Time += elapsed;
        m_OnFrame();
    }
    float m_Time = 0.0f;
    std::function<void()> m_OnFrame;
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
        if (m_Clock) {
            // While a dialog of the play screen runs its level is held and the
            // clock stands: the steps that wait for the level's state go on
            // from here.
            auto* game = dynamic_cast<kelvo::CGame*>(m_App.GetCurrentState());
            auto* play = game ? dynamic_cast<kelvo::CPlay*>(game->GetState()) : nullptr;
            if (play && play->m_DialogOpen)
                Frame(*game, *play);
            if (m_Next < m_Options.m_Steps.size())
                Timeout("step on line " + std::to_string(m_Options.m_Steps[m_Next].m_Line) + " did not complete");
            return;
        }
        auto* game = dynamic_cast<kelvo::CGame*>(m_App.GetCurrentState());
        if (!game)
            return Timeout("the game did not open");
        if (!m_LevelRequested) {
            if (!EnterLevel(*game))
                return Timeout("the level did not open");
            m_LevelRequested = true;
        }
        auto* play = dynamic_cast<kelvo::CPlay*>(game->GetState());
        if (!play)
            return Timeout("the play screen did not open");
        m_Clock = std::make_shared<CPlayClock>();
        m_Clock->m_OnFrame = [this, game, play] { Frame(*game, *play); };
        play->AddEffect(m_Clock);
        m_StepUpdates = 0;
    }

    bool m_Done = false;
    int32_t m_State = -1;
    int32_t m_Score = 0;

private:
    void Frame(kelvo::CGame& game, kelvo::CPlay& play)
    {
        if (m_Done || m_Clock->m_Time < m_WaitUntil)
            return;
        if (m_Next >= m_Options.m_Steps.size())
            return Finish(play);
        if (RunStep(game, play, m_Options.m_Steps[m_Next])) {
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
        if (++m_MenuUpdates < kMenuUpdates)
            return;
        kelvo::SeedRandom(m_Options.m_Seed);
        Engine::SeedEngineRandom(m_Options.m_Seed);
        // The effect scripts draw from Lua's math.random, the C library's.
        std::srand(m_Options.m_Seed);
        m_App.StartSlowEffect();
        m_App.RequestState(kelvo::CApplication::STATE_GAME_NEW);
        m_Started = true;
        m_StepUpdates = 0;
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
        // The runs are about the play: the level start's story texts count
        // as shown, so that no dialog holds the level.
        player.m_Flags |= kelvo::level_start_texts::kAllShown;
        m_App.StartSlowEffect();
        game.RequestScreen(kelvo::CGame::SCREEN_PLAY);
        return true;
    }

    // One step; false while it waits (the step runs again next update).
    bool RunStep(kelvo::CGame& game, kelvo::CPlay& play, Step const& step)
    {
        Engine::WidgetManager& widgets = *m_App.m_WidgetManager;
        kelvo::CLevel& level = play.m_Level;
        auto const number = [&](size_t index) {
            if (index >= step.m_Arguments.size())
                Fail("line " + std::to_string(step.m_Line) + ": " + step.m_Verb + " needs more values");
            return std::stoi(step.m_Arguments[index]);
        };
        if (step.m_Verb == "wait") {
            m_WaitUntil = m_Clock->m_Time + static_cast<float>(number(0));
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
            // The grid takes a piece by its shape's anchor, the bottom edge of
            // the shape's first row over the origin cell's column: the mouse
            // goes where the carried piece's anchor meets that point.
            kelvo::CGrid const& grid = *level.m_GridContainer.grids[0];
            kelvo::CElement const& carried = play.m_Cursor.m_Element;
            Engine::Vector2 const anchor = carried.GetShapeAnchor();
            float const x = grid.offset.m_X + 20.0f * static_cast<float>(number(0)) + carried.m_Pos.m_X - anchor.m_X;
            float const y
                = grid.offset.m_Y + 35.0f * static_cast<float>(number(1) + 1) + carried.m_Pos.m_Y - anchor.m_Y;
            if (!m_Moved) {
                widgets.MouseMove(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
                m_Moved = true;
                WaitAfterInput();
                return false;
            }
            m_Moved = false;
            Click(widgets, widgets.m_LastMouseX, widgets.m_LastMouseY, 1);
            return true;
        }
        if (step.m_Verb == "create") {
            level.m_Creator.Create(number(0), 0, 0);
            return true;
        }
        if (step.m_Verb == "right") {
            Click(widgets, widgets.m_LastMouseX, widgets.m_LastMouseY, -1);
            return true;
        }
        if (step.m_Verb == "shot") {
            if (step.m_Arguments.empty() || !WriteScreen(m_App, OutputPath(step.m_Arguments[0])))
                Fail("line " + std::to_string(step.m_Line) + ": the picture was not written");
            std::printf("%s: state %d, score %d\n", step.m_Arguments[0].c_str(), level.m_State,
                kelvo::CPlayerInfo::Instance().m_Statistic.m_Score);
            return true;
        }
        if (step.m_Verb == "save") {
            if (step.m_Arguments.empty()
                || !kelvo::save::WriteSaveFile(OutputPath(step.m_Arguments[0]), [&] { game.Save(); }))
                Fail("line " + std::to_string(step.m_Line) + ": the game was not saved");
            return true;
        }
        if (step.m_Verb == "end")
            return level.m_State == kelvo::CLevel::WIN || level.m_State == kelvo::CLevel::LOSE;
        if (step.m_Verb == "until")
            return level.m_State == number(0);
        Fail("line " + std::to_string(step.m_Line) + ": unknown step " + step.m_Verb);
    }

    std::string OutputPath(std::string const& name) const { return (m_Options.m_Out / name).string(); }

    void Click(Engine::WidgetManager& widgets, int x, int y, int clickCode)
    {
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, clickCode);
        widgets.MouseUp(x, y, clickCode);
        WaitAfterInput();
    }

    void WaitAfterInput() { m_WaitUntil = m_Clock->m_Time + kInputPause; }

    void Finish(kelvo::CPlay& play)
    {
        m_State = play.m_Level.m_State;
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
    float m_WaitUntil = 0.0f;
    size_t m_Next = 0;
    bool m_Started = false;
    bool m_LevelRequested = false;
    bool m_Moved = false;
};

}

int main(int argc, char** argv)
{
    Options const options = ReadOptions(argc, argv);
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
    Engine::Testing::CheckLeaksBeforeExit();
    if (status != 0 || !driver || !driver->m_Done) {
        std::fprintf(stderr, "LevelDriver: the script did not run to its end\n");
        return 1;
    }
    std::printf("state %d\nscore %d\n", driver->m_State, driver->m_Score);
    return 0;
}
