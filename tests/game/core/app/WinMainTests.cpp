// Runs the game's start-up headless, through the same WinMain as the program:
// on data/ until the main menu has run for a while, and on a copy of the
// property files with one of them changed.
#include "game/core/app/WinMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

extern "C" {
#include <lua.h>
}

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/resources/ResourceManager.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/Floeward2Wiring.h"
#include "game/campaign/ElementType.h"
#include "game/core/app/Application.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/save/SaveFile.h"
#include "game/core/script/EventLua.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/Hint.h"
#include "game/core/windows/HintControl.h"
#include "game/core/windows/StandardDialog.h"
#include "game/creatures/SnowWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/player/CreateProfileWindow.h"
#include "particles/ParticleHost.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/LoopPhase.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/UserFolders.h"

namespace fs = std::filesystem;

namespace {

// The game's runs start the 3D driver; leaks are checked while its threads are idle.
testing::Environment* const kLeakCheck = testing::AddGlobalTestEnvironment(new Engine::Testing::LeakCheckBeforeExit);

int const kMenuUpdates = 150;
int const kMostUpdates = 6000;

fs::path RepositoryFolder()
{
    return fs::path(FLOEWARD_TEST_DATA).parent_path().parent_path();
}

// A home of its own for the run: settings, saves and the log stay out of the
// user's folders.
class Startup : public Engine::Testing::UserFoldersTest {
protected:
    // Runs the program in the folder. The application is made first, so that it
    // does not take the test's own command line for the game's. A run that ends
    // the process on the way (a fatal error exits) fails the test.
    std::string RunGame(fs::path const& folder, std::function<void(kelvo::CApplication&)> const& beforeStart)
    {
        static bool s_Running = false;
        static int const s_Guard = std::atexit([] {
            if (s_Running)
                std::_Exit(1);
        });
        (void)s_Guard;
        fs::current_path(folder);
        s_Running = true;
        std::string output = Printed([&] {
            kelvo::CApplication::Instance().m_CommandLineParsed = true;
            kelvo::WinMain(floeward2::MakeWiring(), beforeStart);
        });
        s_Running = false;
        return output;
    }

    std::string Printed(std::function<void()> const& action)
    {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

// The whole widget tree drawn as the screen shows it, in 32-bit colour; only
// the area given when it has a width. The snow is left out: its flakes carry
// over from the loading screen, whose length depends on the machine.
std::unique_ptr<ImageLib::Image> CaptureScreen(Engine::WidgetManager& widgets, Engine::Rect area = {})
{
    std::vector<Engine::Widget*> snow;
    for (Engine::Widget* widget : widgets.m_Widgets) {
        if (dynamic_cast<kelvo::CSnowWidget*>(widget) && widget->m_Visible) {
            widget->m_Visible = false;
            snow.push_back(widget);
        }
    }
    if (area.m_Width == 0)
        area = Engine::Rect(0, 0, widgets.m_Width, widgets.m_Height);
    Engine::MemoryImage screen;
    screen.Create(area.m_Width, area.m_Height);
    std::fill(screen.GetBits(), screen.GetBits() + area.m_Width * area.m_Height, 0xFF000000u);
    Engine::Graphics g(&screen);
    g.Translate(-area.m_X, -area.m_Y);
    Engine::ModalFlags flags;
    widgets.InitModalFlags(&flags);
    widgets.DrawAll(&flags, &g);
    for (Engine::Widget* widget : snow)
        widget->m_Visible = true;
    return Engine::Testing::CaptureImage(screen);
}

// A widget that watches the running game from inside its widget tree; it is
// neither drawn nor reached by the mouse.
class CGameWatcher : public Engine::Widget {
public:
    explicit CGameWatcher(kelvo::CApplication& application)
        : m_App(application)
    {
        m_Visible = false;
        m_MouseVisible = false;
    }

    // A first start asks for the first player's name: the proposed one is
    // taken, as the player's Enter takes it.
    void AcceptFirstPlayer()
    {
        auto* window
            = dynamic_cast<kelvo::CCreateProfileWindow*>(m_App.GetDialog(kelvo::CCreateProfileWindow::kDialogId));
        if (window)
            window->KeyDown(13);
    }

    kelvo::CApplication& m_App;
};

// Watches the running game from inside its widget tree: once the main menu has
// been updated kMenuUpdates times it asks the event script whether it ran, draws
// the screen into a picture of its own and ends the game. It gives up after kMostUpdates updates.
class CStartupWatcher : public CGameWatcher {
public:
    using CGameWatcher::CGameWatcher;

    void Update() override
    {
        ++m_Updates;
        AcceptFirstPlayer();
        if (dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState()))
            ++m_MenuUpdates;
        if (m_MenuUpdates == kMenuUpdates) {
            // The game's first script event starts the event script.
            lua_State* events = kelvo::CEventLua::Instance().GetState();
            lua_getglobal(events, "events_started");
            m_EventsStarted = lua_toboolean(events, -1);
            lua_pop(events, 1);
            SaveAndLoadSprite();
            // The screen as it shows at this update (the display's own frames
            // follow the clock).
            m_Screen = CaptureScreen(*m_App.m_WidgetManager);
        }
        if (m_MenuUpdates >= kMenuUpdates || m_Updates >= kMostUpdates)
            m_App.Shutdown();
    }

    void UpdateF(float fraction) override
    {
        if (!dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState()))
            Engine::Testing::HoldUpdatePhase(m_App);
    }

    // A sprite of a loaded image saved into the game's saves folder and loaded
    // back into a sprite without image, as a saved screen's sprites load.
    void SaveAndLoadSprite()
    {
        std::string const path = Engine::GetAppDataFolder() + "saves/sprite.xml";
        kelvo::CImage saved(kSavedSpriteImage, 12, 34);
        saved.SetScale(2.0f);
        m_SpriteSaved = kelvo::save::WriteSaveFile(path, [&] { saved.Save(); });
        m_LoadedSprite = std::make_unique<kelvo::CImage>(static_cast<Engine::Image*>(nullptr), 0, 0);
        m_SpriteLoaded = kelvo::save::LoadSaveFile(
            path, [&] { m_LoadedSprite->Load(0); }, m_SpriteError);
    }

    static constexpr char const* kSavedSpriteImage = "IMAGE_GUI_CURSOR_NORMAL";

    bool m_SpriteSaved = false;
    bool m_SpriteLoaded = false;
    std::string m_SpriteError;
    std::unique_ptr<kelvo::CImage> m_LoadedSprite;
    int m_Updates = 0;
    int m_MenuUpdates = 0;
    bool m_EventsStarted = false;
    std::unique_ptr<ImageLib::Image> m_Screen;
};

// Plays the main menu as a player would, from inside the widget tree: it asks
// for the "exit_game" question through the show request, answers it with
// Enter, closes it through the close request, then has the event script
// attach a hint to a control and waits until the hint has closed again.
class CMenuDriver : public CGameWatcher {
public:
    enum Step { WAIT_MENU, WAIT_DIALOG, WAIT_CLOSED, WAIT_HINT, DONE };

    using CGameWatcher::CGameWatcher;

    void Update() override
    {
        ++m_Updates;
        AcceptFirstPlayer();
        Engine::WidgetManager& widgets = *m_App.m_WidgetManager;
        bool const inMenu = dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState()) != nullptr;
        bool const covered = m_App.m_SlowEffect != nullptr;
        if (m_Step == WAIT_MENU && inMenu && ++m_MenuUpdates == 50) {
            for (Engine::Widget* widget : widgets.m_Widgets)
                m_Logos += dynamic_cast<kelvo::CBranch::CBranchButton*>(widget) != nullptr;
            m_Dialog = new kelvo::CStandardDialog("exit_game", false);
            m_App.StartSlowEffect();
            m_App.RequestShowWidget(m_Dialog);
            m_Step = WAIT_DIALOG;
        } else if (m_Step == WAIT_DIALOG && !covered && m_App.GetDialog(kelvo::CStandardDialog::kDialogId)) {
            m_Focused = widgets.m_FocusWidget == m_Dialog;
            // The dialog alone: the menu's logo swings with the clock.
            m_DialogScreen = CaptureScreen(widgets, m_Dialog->GetRect());
            widgets.KeyDown(13);
            m_Answer = m_Dialog->m_Result;
            m_App.StartSlowEffect();
            m_App.RequestCloseWidget(m_Dialog);
            m_Step = WAIT_CLOSED;
        } else if (m_Step == WAIT_CLOSED && !covered && !m_App.GetDialog(kelvo::CStandardDialog::kDialogId)) {
            m_Control.SetPosition(512, 600);
            // The event script has started (and set the hints' font); a
            // greeting points at the control.
            kelvo::CEventLua::Instance();
            kelvo::CHintManager& hints = kelvo::CHintManager::Instance();
            Engine::Vector2 const anchor = hints.GetControlPos(m_Control.m_Id);
            hints.AddHintToControl(m_Control.m_Id,
                std::make_shared<kelvo::CHint>(static_cast<int32_t>(anchor.m_X), static_cast<int32_t>(anchor.m_Y), 240,
                    40, "Welcome back to the floes!", false, false, 300.0f, 0.0f, false));
            m_Step = WAIT_HINT;
        } else if (m_Step == WAIT_HINT) {
            m_Control.Update(10.0f);
            m_HintShown = m_HintShown || m_Control.m_Hint != nullptr;
            if (m_Control.m_Hint && m_Control.m_Hint->m_VoiceState == kelvo::CHint::STATE_VOICE && !m_HintScreen)
                m_HintScreen = CaptureScreen(widgets, m_Control.m_Hint->GetRect());
            if (m_HintShown && !m_Control.m_Hint)
                m_Step = DONE;
        }
        if (m_Step == DONE || m_Updates >= kMostUpdates)
            m_App.Shutdown();
    }

    Step m_Step = WAIT_MENU;
    int m_Updates = 0;
    int m_MenuUpdates = 0;
    int m_Logos = 0;
    kelvo::CStandardDialog* m_Dialog = nullptr;
    bool m_Focused = false;
    int m_Answer = -1;
    kelvo::CHintControl m_Control{ -1 };
    bool m_HintShown = false;
    std::unique_ptr<ImageLib::Image> m_DialogScreen;
    std::unique_ptr<ImageLib::Image> m_HintScreen;
};

}

TEST_F(Startup, TheMenuShowsLogosAnswersAQuestionAndShowsAHint)
{
    std::unique_ptr<CMenuDriver> driver;
    RunGame(RepositoryFolder() / "data", [&](kelvo::CApplication& application) {
        driver = std::make_unique<CMenuDriver>(application);
        application.m_WidgetManager->AddWidget(driver.get());
    });
    ASSERT_TRUE(driver);
    kelvo::CApplication::Instance().m_WidgetManager->RemoveWidget(driver.get());
    EXPECT_EQ(driver->m_Step, CMenuDriver::DONE);
    EXPECT_EQ(driver->m_Logos, 2);
    EXPECT_TRUE(driver->m_Focused);
    EXPECT_EQ(driver->m_Answer, kelvo::CStandardDialog::BUTTON_LEFT);
    ASSERT_TRUE(driver->m_DialogScreen);
    EXPECT_TRUE(Engine::Testing::MatchesGolden(*driver->m_DialogScreen, "coregame/menu_exit_question.png", 3));
    ASSERT_TRUE(driver->m_HintScreen);
    EXPECT_TRUE(Engine::Testing::MatchesGolden(*driver->m_HintScreen, "coregame/menu_hint.png", 3));
}

TEST_F(Startup, RunsOnTheDataFolderIntoTheMainMenu)
{
    std::unique_ptr<CStartupWatcher> watcher;
    std::string const output = RunGame(RepositoryFolder() / "data", [&](kelvo::CApplication& application) {
        watcher = std::make_unique<CStartupWatcher>(application);
        application.m_WidgetManager->AddWidget(watcher.get());
    });
    ASSERT_TRUE(watcher);
    kelvo::CApplication& application = kelvo::CApplication::Instance();
    application.m_WidgetManager->RemoveWidget(watcher.get());
    EXPECT_EQ(watcher->m_MenuUpdates, kMenuUpdates) << "the main menu was not reached";
    // The first line is the high-score address of the branch file, without a line end.
    EXPECT_EQ(output.rfind("https://highscores.floeward.invalid/submit", 0), 0u) << output;
    EXPECT_TRUE(watcher->m_EventsStarted);
    EXPECT_EQ(kelvo::g_ElementTypes.size(), static_cast<size_t>(kelvo::kRequiredElementTypes));

    EXPECT_TRUE(watcher->m_SpriteSaved);
    EXPECT_TRUE(watcher->m_SpriteLoaded) << watcher->m_SpriteError;
    ASSERT_TRUE(watcher->m_LoadedSprite);
    kelvo::CImage const& sprite = *watcher->m_LoadedSprite;
    EXPECT_EQ(sprite.m_Id, CStartupWatcher::kSavedSpriteImage);
    EXPECT_EQ(sprite.m_Pos, Engine::Vector2(12, 34));
    EXPECT_EQ(sprite.m_Scale, 2.0f);
    Engine::Image* const image = application.m_ResourceManager->GetImage(CStartupWatcher::kSavedSpriteImage).GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(sprite.m_Image, image);

    // The window descriptions of the data: every label draws in a font the game
    // has loaded, and the main menu's standard dialogs exist under their ids.
    kelvo::CWindowDescList const& windows = kelvo::CWindowDescList::Instance();
    for (kelvo::CWindowDesc const& window : windows.m_Windows) {
        for (kelvo::CWindowDesc::CLabelDesc const& label : window.m_Labels)
            EXPECT_NE(label.m_Font, nullptr) << window.m_Id << ": " << label.m_Text.GetResolved();
    }
    for (char const* dialog : { "exit_game", "new_game_warning" })
        EXPECT_NE(kelvo::FindDialogDesc(windows, dialog), nullptr) << dialog;

    // The particle atlases load on the 3D path: every frame has its texture and
    // no error was recorded. In software mode the host reads no atlas at all.
    gk::graphics::CParticleHost const& particles = gk::graphics::CParticleHost::Instance();
    if (application.Is3DAccelerated()) {
        EXPECT_FALSE(particles.m_Frames.empty());
        EXPECT_TRUE(particles.m_Errors.empty());
    } else {
        EXPECT_EQ(particles.m_Errors, std::vector<int32_t>{ gk::graphics::CParticleHost::ERROR_NO_3D });
    }
    for (auto const& [name, frame] : particles.m_Frames)
        EXPECT_NE(frame.m_Texture, nullptr) << name;

    ASSERT_TRUE(watcher->m_Screen);
    // The swinging logo goes through the rotated blit, whose edge rounding is not
    // part of the picture's promise: a few steps per channel are allowed.
    EXPECT_TRUE(Engine::Testing::MatchesGolden(*watcher->m_Screen, "coregame/startup_menu.png", 3));

    // The manifest's JPEG 2000 picture is among the images the game loaded: it has the codec.
    bool created = false;
    Engine::SharedImageHandle const frost = application.GetSharedImage("images\\mainmenu\\frost.jp2", "", &created);
    EXPECT_FALSE(created);
    ASSERT_NE(frost.GetImage(), nullptr);
    EXPECT_EQ(frost.GetImage()->GetWidth(), 48);
}

// A fatal error ends the program with exit status 1, so a script that runs the
// game can tell: an empty resource manifest (shown with its reason), a
// missing property file (thrown out of the main loop to WinMain), a sound the
// loading thread cannot load and a changed property file.
TEST_F(Startup, AFatalErrorEndsTheProgramWithStatusOne)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    fs::path const game = m_Root / "game";
    fs::copy(RepositoryFolder() / "data", game, fs::copy_options::recursive);
    std::ofstream(game / "game.ini") << "[debug]\nno_check=1\n";
    // A stored software choice: no 3D test, so no 3D driver and none of its
    // worker threads, which the leak checker's pass can crash on when the
    // machine is busy.
    fs::create_directories(Config() / "Halvane Studio" / "Floeward 2");
    std::ofstream(Config() / "Halvane Studio" / "Floeward 2" / "settings.txt") << "Is3D=dword:0\n";
    auto const run = [&game] {
        fs::current_path(game);
        kelvo::CApplication::Instance().m_CommandLineParsed = true;
        // Leaks are checked before leaving, and the child leaves by _Exit:
        // the checker's pass at exit would race threads still running when
        // WinMain returns.
        int const status = kelvo::WinMain(floeward2::MakeWiring());
        Engine::Testing::CheckLeaksBeforeExit();
        std::_Exit(status);
    };
    fs::path const manifest = game / "properties" / "resources.xml";
    fs::rename(manifest, m_Root / "resources.xml");
    std::ofstream(manifest).close();
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), "Expecting ResourceManifest tag on Line 1");
    fs::rename(m_Root / "resources.xml", manifest);
    fs::remove(game / "properties" / "config.xml");
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), "\"Error\": config.xml is missing");
    fs::copy_file(RepositoryFolder() / "data" / "properties" / "config.xml", game / "properties" / "config.xml");

    // The loading thread's fatal error, and the data check's, end the game
    // from inside the main loop, with status 1 all the same.
    for (fs::directory_entry const& file : fs::directory_iterator(game / "sounds")) {
        if (file.path().stem() == "volume_sample")
            fs::remove(file.path());
    }
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), "Failed to load sound");
    std::ofstream(game / "game.ini") << "[debug]\nno_check=0\n";
    std::ofstream(game / "properties" / "gui.xml", std::ios::app) << "\n";
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), "Game will not run");
}

TEST_F(Startup, ChangedPropertyFileStopsBeforeTheFirstFrame)
{
    fs::path const game = m_Root / "game";
    fs::path const data = RepositoryFolder() / "data";
    fs::create_directories(game / "properties");
    fs::copy_file(data / "xml.sig", game / "xml.sig");
    for (fs::directory_entry const& file : fs::directory_iterator(data / "properties"))
        fs::copy_file(file.path(), game / "properties" / file.path().filename());
    {
        FILE* changed = std::fopen((game / "properties" / "gui.xml").c_str(), "ab");
        ASSERT_NE(changed, nullptr);
        std::fputs("\n", changed);
        std::fclose(changed);
    }
    bool started = false;
    std::string const output
        = RunGame(game, [&](kelvo::CApplication& application) { started = !application.m_Shutdown; });
    EXPECT_FALSE(started);
    kelvo::CApplication& application = kelvo::CApplication::Instance();
    EXPECT_EQ(application.m_UpdateCount, 0);
    EXPECT_EQ(application.m_DrawCount, 0);
    EXPECT_NE(output.find("Some files are modified or missing. Game will not run. Try to re-install the game."),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("gui.xml"), std::string::npos) << output;
}

TEST_F(Startup, AnElementRowWithoutPictureStopsStartUpWithThatRowsError)
{
    fs::path const game = m_Root / "game";
    fs::copy(RepositoryFolder() / "data", game, fs::copy_options::recursive);
    auto const replace = [](fs::path const& path, std::string const& from, std::string const& to) {
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t const found = text.find(from);
        ASSERT_NE(found, std::string::npos) << path;
        text.replace(found, from.size(), to);
        file.close();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    };
    replace(game / "properties" / "data.xml", "IMAGE_ELEMENT_02\"", "IMAGE_NO_PICTURE\"");
    // The changed file would fail the signature check first.
    replace(game / "game.ini", "no_check=0", "no_check=1");

    // The error box of a headless run is written to the error output.
    testing::internal::CaptureStderr();
    RunGame(game, nullptr);
    std::string const errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("data.xml, \"element\" row 3, column \"image\""), std::string::npos) << errors;
    EXPECT_EQ(dynamic_cast<kelvo::CMainMenu*>(kelvo::CApplication::Instance().GetCurrentState()), nullptr);
}
