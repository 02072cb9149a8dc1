// Runs the game's front end through its real main loop: the program's wiring
// on the data folder, from the loading screen into the main menu, then a
// script of steps fed in as input from inside the widget tree. It writes the
// pictures the script asks for and prints "ended" when the game has ended by
// itself.
//
//   FrontEndDriver [--data FOLDER] [--out FOLDER] STEPS_FILE
//
// Steps, one a line ("#" starts a comment):
//   until menu       the main menu is the state and no screen change runs
//   until dialog N   the dialog of id N is open and no screen change runs
//   until closed N   the dialog of id N is gone and no screen change runs
//   wait N           the game runs on for N frames
//   click X Y        a left click at (X, Y)
//   key CODE         a key press (a virtual-key code) for the focused widget
//   press N ID       the dialog of id N hears its button ID released
//   shot FILE        the screen as a PNG picture (FILE relative to --out)
//   snow on|off      whether the pictures show the snow (on at the start)
//   type TEXT        the text's characters typed for the focused widget
//   list N LINE      the first list of the dialog of id N clicked on the line
// The steps run at the start of the game's frames (its fractional updates),
// on which the scene's motion depends, so that every run meets the same
// pictures whatever the machine's load. The snow, and the trophy room's
// sparks, are left out of pictures that must equal their goldens: they draw
// on a generator that the loading screen's snow, whose length depends on the
// machine, has used before them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Dialog.h"
#include "engine/controls/ListWidget.h"
#include "engine/widgets/WidgetManager.h"
#include "game/Floeward2Wiring.h"
#include "game/core/app/Application.h"
#include "game/core/app/WinMain.h"
#include "game/core/windows/WidgetController.h"
#include "game/creatures/SnowWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/player/TrophyRoom.h"
#include "tests/support/DriverScript.h"
#include "tests/support/LoopPhase.h"
#include "tests/support/ScreenShot.h"

namespace fs = std::filesystem;

namespace {

using Step = Engine::Testing::DriverStep;

struct Options {
    fs::path m_Data = fs::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data";
    fs::path m_Out = fs::current_path();
    std::vector<Step> m_Steps;
};

// Frames the driver waits at most for a step, and for the game to start.
constexpr int kMostStepFrames = 60 * 100;

[[noreturn]] void Fail(std::string const& message)
{
    Engine::Testing::FailDriver("FrontEndDriver", message);
}

Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::string stepsFile;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        auto const value = [&] { return Engine::Testing::OptionValue("FrontEndDriver", argc, argv, i); };
        if (argument == "--data")
            options.m_Data = value();
        else if (argument == "--out")
            options.m_Out = fs::absolute(value());
        else if (stepsFile.empty())
            stepsFile = argument;
        else
            Fail("unknown argument " + argument);
    }
    if (stepsFile.empty())
        Fail("usage: FrontEndDriver [--data FOLDER] [--out FOLDER] STEPS");
    if (!Engine::Testing::ReadDriverSteps(stepsFile, options.m_Steps))
        Fail("cannot read the steps " + stepsFile);
    return options;
}

// Runs the script from inside the widget tree, one step per frame at most; it
// is neither drawn nor reached by the mouse. A step that opens a modal dialog
// returns only once the dialog has its answer, while the game's frames go on:
// the next step is taken before the step acts, so that the frames in between
// go on with the script.
class CFrontEndDriver : public Engine::Widget {
public:
    CFrontEndDriver(kelvo::CApplication& application, Options const& options)
        : m_App(application)
        , m_Options(options)
    {
        m_Visible = false;
        m_MouseVisible = false;
    }

    void UpdateF(float fraction) override
    {
        m_MenuSeen = m_MenuSeen || dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState());
        if (!m_MenuSeen)
            Engine::Testing::HoldUpdatePhase(m_App);
        if (m_Next >= m_Options.m_Steps.size())
            return;
        if (++m_StepFrames > kMostStepFrames) {
            std::fprintf(
                stderr, "FrontEndDriver: the step on line %d did not complete\n", m_Options.m_Steps[m_Next].m_Line);
            m_Next = m_Options.m_Steps.size();
            m_TimedOut = true;
            m_App.ForceShutdown();
            return;
        }
        Step const& step = m_Options.m_Steps[m_Next];
        if (!Ready(step))
            return;
        ++m_Next;
        m_StepFrames = 0;
        Act(step);
    }

    bool Finished() const { return m_Next >= m_Options.m_Steps.size() && !m_TimedOut; }

private:
    int Number(Step const& step, size_t index) const
    {
        if (index >= step.m_Arguments.size())
            Fail("line " + std::to_string(step.m_Line) + ": " + step.m_Verb + " needs more values");
        return std::stoi(step.m_Arguments[index]);
    }

    // Whether the step's condition holds in this frame.
    bool Ready(Step const& step)
    {
        bool const changing = m_App.m_SlowEffect != nullptr;
        if (step.m_Verb == "until") {
            std::string const what = step.m_Arguments.empty() ? "" : step.m_Arguments[0];
            if (what == "menu")
                return !changing && dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState());
            if (what == "dialog")
                return !changing && m_App.GetDialog(Number(step, 1));
            if (what == "closed")
                return !changing && !m_App.GetDialog(Number(step, 1));
            Fail("line " + std::to_string(step.m_Line) + ": until what?");
        }
        if (step.m_Verb == "wait")
            return m_StepFrames > Number(step, 0);
        return true;
    }

    void Act(Step const& step)
    {
        Engine::WidgetManager& widgets = *m_App.m_WidgetManager;
        if (step.m_Verb == "until" || step.m_Verb == "wait")
            return;
        if (step.m_Verb == "click") {
            int const x = Number(step, 0);
            int const y = Number(step, 1);
            widgets.MouseMove(x, y);
            widgets.MouseDown(x, y, 1);
            widgets.MouseUp(x, y, 1);
            return;
        }
        if (step.m_Verb == "key") {
            widgets.KeyDown(Number(step, 0));
            return;
        }
        if (step.m_Verb == "press") {
            auto* dialog = dynamic_cast<Engine::Dialog*>(m_App.GetDialog(Number(step, 0)));
            if (!dialog)
                Fail("line " + std::to_string(step.m_Line) + ": no such dialog");
            dialog->ButtonRelease(Number(step, 1));
            return;
        }
        if (step.m_Verb == "type") {
            for (size_t i = 0; i < step.m_Arguments.size(); ++i) {
                if (i > 0)
                    widgets.KeyChar(' ');
                for (char const character : step.m_Arguments[i])
                    widgets.KeyChar(character);
            }
            return;
        }
        if (step.m_Verb == "list") {
            auto* window = dynamic_cast<kelvo::CWidgetController*>(m_App.GetDialog(Number(step, 0)));
            Engine::ListWidget* list = nullptr;
            for (size_t i = 0; window && !list && i < window->m_Controls.size(); ++i)
                list = dynamic_cast<Engine::ListWidget*>(window->m_Controls[i].get());
            if (!list)
                Fail("line " + std::to_string(step.m_Line) + ": no list in that dialog");
            window->ListClicked(list->m_Id, Number(step, 1), 1);
            return;
        }
        if (step.m_Verb == "snow") {
            m_ShowSnow = !step.m_Arguments.empty() && step.m_Arguments[0] == "on";
            return;
        }
        if (step.m_Verb == "shot") {
            std::vector<Engine::Widget*> hidden;
            if (!m_ShowSnow) {
                for (Engine::Widget* widget : widgets.m_Widgets) {
                    if (dynamic_cast<kelvo::CSnowWidget*>(widget))
                        hidden.push_back(widget);
                    // The trophy room's sparks fall from the same generator.
                    if (auto* room = dynamic_cast<kelvo::CTrophyRoom*>(widget))
                        hidden.push_back(&room->m_Snow);
                }
            }
            if (step.m_Arguments.empty()
                || !Engine::Testing::WriteScreen(m_App, (m_Options.m_Out / step.m_Arguments[0]).string(), hidden))
                Fail("line " + std::to_string(step.m_Line) + ": the picture was not written");
            std::printf("shot %s\n", step.m_Arguments[0].c_str());
            std::fflush(stdout);
            return;
        }
        Fail("line " + std::to_string(step.m_Line) + ": unknown step " + step.m_Verb);
    }

    kelvo::CApplication& m_App;
    Options const& m_Options;
    size_t m_Next = 0;
    int m_StepFrames = 0;
    // Whether the main menu has been up: from then on the loop keeps its own phase.
    bool m_MenuSeen = false;
    bool m_ShowSnow = true;
    bool m_TimedOut = false;
};

}

int main(int argc, char** argv)
{
    Options const options = ReadOptions(argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::current_path(options.m_Data);
    std::unique_ptr<CFrontEndDriver> driver;
    kelvo::CApplication::Instance().m_CommandLineParsed = true;
    int const status = kelvo::WinMain(floeward2::MakeWiring(), [&](kelvo::CApplication& application) {
        driver = std::make_unique<CFrontEndDriver>(application, options);
        application.m_WidgetManager->AddWidget(driver.get());
    });
    if (driver)
        kelvo::CApplication::Instance().m_WidgetManager->RemoveWidget(driver.get());
    if (status != 0 || !driver || !driver->Finished()) {
        std::fprintf(stderr, "FrontEndDriver: the script did not run to its end\n");
        return 1;
    }
    std::printf("ended\n");
    return 0;
}
