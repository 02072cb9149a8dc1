// A driver of the real game: WinMain on data/ with the program's wiring, run
// headless until the main menu shows; then a particle scene plays over it for
// kSceneFrames of the main loop's 10 ms updates. The scene is the script
// tests/data/particles/scene.lua: its game particle systems under a layered
// controller, and a particle-library tree that the script feeds and the
// particle host draws. The game's own screenshot of the last frame is compared
// with a golden picture: exactly in software, where the host draws nothing,
// and within a tolerance on the 3D path (llvmpipe), which the run takes as a
// player who chose it would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/Floeward2Wiring.h"
#include "game/core/app/Application.h"
#include "game/core/app/WinMain.h"
#include "game/screens/MainMenu.h"
#include "particles/ParticleHost.h"
#include "particles/game/LayerParticleSystemController.h"
#include "particles/library/Particle.h"
#include "particles/library/ParticleLua.h"
#include "platform/gl/GLContext.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/Stored3DChoice.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/UserFolders.h"

namespace fs = std::filesystem;

namespace {

// The game's runs start the 3D driver; leaks are checked while its threads are idle.
testing::Environment* const kLeakCheck = testing::AddGlobalTestEnvironment(new Engine::Testing::LeakCheckBeforeExit);

constexpr int kSceneFrames = 300;
constexpr float kUpdateMs = 10.0f;
// The run gives up after this many updates of its own.
constexpr int kMostUpdates = 6000;
// The part of the screen the scene plays in; the mouse pointer stays in the corner.
Engine::Rect const kSceneArea(256, 192, 512, 384);

fs::path RepositoryFolder()
{
    return fs::path(FLOEWARD_TEST_DATA).parent_path().parent_path();
}

// The scene, as a widget over the whole screen on top of the main menu. Its
// ground hides the menu, which draws the layered systems too (it draws the
// global layer list). It starts once the menu shows uncovered, advances the
// scene in its updates, and after the last scene frame has been drawn it takes
// the game's screenshot and ends the game.
class CParticleScene : public Engine::Widget {
public:
    explicit CParticleScene(kelvo::CApplication& application)
        : m_App(application)
        , m_Controller(std::string(FLOEWARD_TEST_DATA) + "/particles/scene.lua", "scene_init", "scene_update")
        , m_Tree(new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""))
    {
        gk::graphics::RegisterLua(m_Controller.GetScript().GetState());
        Resize(0, 0, application.m_Width, application.m_Height);
        m_MouseVisible = false;
    }

    void Update() override
    {
        ++m_Updates;
        if (!m_Started) {
            if (dynamic_cast<kelvo::CMainMenu*>(m_App.GetCurrentState()) == nullptr || m_App.m_SlowEffect != nullptr)
                return GiveUpLate();
            m_Started = true;
            m_App.m_WidgetManager->BringToFront(this);
            m_Controller.CallInitScript();
        }
        if (m_Frames < kSceneFrames) {
            ++m_Frames;
            m_Controller.Update(kUpdateMs);
            m_Tree->Update(gk::graphics::CParticle::Pointer(), kUpdateMs);
            m_Controller.GetScript().CallFunction(
                "scene_tree_update", { m_Tree.get(), static_cast<float>(m_Frames) * kUpdateMs });
            MarkDirty();
        } else if (m_LastFrameDrawn && !m_ScreenshotTaken) {
            m_Was3D = m_App.Is3DAccelerated();
            m_App.TakeScreenshot();
            m_ScreenshotTaken = true;
            m_App.Shutdown();
        }
        GiveUpLate();
    }

    void Draw(Engine::Graphics* g) override
    {
        if (!m_Started)
            return;
        g->SetColor(Engine::Color(14, 30, 52));
        g->FillRect(0, 0, m_Width, m_Height);
        // The systems in the order of their layers, which the script gave in
        // the order of their keys.
        for (int32_t key = 0; key < m_Controller.NextKey(); ++key)
            if (kelvo::CParticleSystem* system = m_Controller.get_system(key))
                system->Draw(*g);
        m_Tree->Draw();
        gk::graphics::CParticleHost::Instance().Render();
        m_LastFrameDrawn = m_Frames == kSceneFrames;
    }

    bool m_ScreenshotTaken = false;
    bool m_Was3D = false;
    int m_Frames = 0;

private:
    void GiveUpLate()
    {
        if (m_Updates >= kMostUpdates)
            m_App.Shutdown();
    }

    kelvo::CApplication& m_App;
    kelvo::CLayerParticleSystemController m_Controller;
    // Made after the script state and destroyed before it: the script holds
    // the tree's children.
    gk::graphics::CParticle::Pointer m_Tree;
    bool m_Started = false;
    bool m_LastFrameDrawn = false;
    int m_Updates = 0;
};

class ParticleSceneDriver : public Engine::Testing::UserFoldersTest {
protected:
    // Runs the game in the folder (data/ when empty) with the scene; false
    // when the run ended before its screenshot. A run that ends the process on
    // the way fails the test.
    bool RunScene(std::function<void(kelvo::CApplication&)> const& beforeRun = {}, fs::path const& folder = {})
    {
        static bool s_Running = false;
        static int const s_Guard = std::atexit([] {
            if (s_Running)
                std::_Exit(1);
        });
        (void)s_Guard;
        fs::current_path(folder.empty() ? RepositoryFolder() / "data" : folder);
        kelvo::CApplication& application = kelvo::CApplication::Instance();
        application.m_CommandLineParsed = true;
        if (beforeRun)
            beforeRun(application);
        s_Running = true;
        testing::internal::CaptureStdout();
        // The developer's log, with the message boxes of a headless run.
        testing::internal::CaptureStderr();
        kelvo::WinMain(floeward2::MakeWiring(), [this](kelvo::CApplication& running) {
            m_Scene = std::make_unique<CParticleScene>(running);
            running.m_WidgetManager->AddWidget(m_Scene.get());
        });
        m_Log = testing::internal::GetCapturedStderr();
        m_Output = testing::internal::GetCapturedStdout();
        s_Running = false;
        if (!m_Scene)
            return false;
        application.m_WidgetManager->RemoveWidget(m_Scene.get());
        return m_Scene->m_ScreenshotTaken;
    }

    // The scene's part of the game's screenshot.
    std::unique_ptr<ImageLib::Image> SceneShot() const
    {
        std::string const path = Engine::GetAppDataFolder() + "_screenshots/image1.png";
        std::unique_ptr<ImageLib::Image> const screen = ImageLib::LoadImageFile(path.c_str(), false);
        if (!screen || screen->m_Width < kSceneArea.m_X + kSceneArea.m_Width
            || screen->m_Height < kSceneArea.m_Y + kSceneArea.m_Height)
            return nullptr;
        auto scene = std::make_unique<ImageLib::Image>(kSceneArea.m_Width, kSceneArea.m_Height);
        for (int y = 0; y < kSceneArea.m_Height; ++y)
            std::copy_n(screen->GetBits() + (kSceneArea.m_Y + y) * screen->m_Width + kSceneArea.m_X, kSceneArea.m_Width,
                scene->GetBits() + y * kSceneArea.m_Width);
        return scene;
    }

    // Whether the game's window can have OpenGL here (headless, on EGL).
    static bool HasOpenGL()
    {
        Engine::Testing::UseOffscreenVideo();
        std::string reason;
        return plat::GLContext::CreateHeadless(reason) != nullptr;
    }

    std::unique_ptr<CParticleScene> m_Scene;
    std::string m_Output;
    std::string m_Log;
};

TEST_F(ParticleSceneDriver, SoftwareFrameIsItsGolden)
{
    ASSERT_TRUE(RunScene()) << m_Output << m_Log;
    EXPECT_EQ(m_Scene->m_Frames, kSceneFrames);
    EXPECT_FALSE(m_Scene->m_Was3D);
    std::unique_ptr<ImageLib::Image> const shot = SceneShot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Engine::Testing::MatchesGolden(*shot, "particles/scene_software.png"));
}

// The 3D test of StoreThe3DChoice runs in the game's folder, whose card list
// refuses llvmpipe.
TEST_F(ParticleSceneDriver, GLFrameIsItsGoldenWithinATolerance)
{
    if (!HasOpenGL())
        GTEST_SKIP() << "no OpenGL here";
    ASSERT_TRUE(RunScene(Engine::Testing::StoreThe3DChoice)) << m_Output << m_Log;
    ASSERT_TRUE(m_Scene->m_Was3D) << m_Log;
    // Every atlas frame of the data has its texture, and nothing failed.
    gk::graphics::CParticleHost const& host = gk::graphics::CParticleHost::Instance();
    EXPECT_FALSE(host.m_Frames.empty());
    for (auto const& [name, frame] : host.m_Frames)
        EXPECT_NE(frame.m_Texture, nullptr) << name;
    EXPECT_TRUE(host.m_Errors.empty());
    std::unique_ptr<ImageLib::Image> const shot = SceneShot();
    ASSERT_TRUE(shot);
    // llvmpipe's blend and filter rounding.
    EXPECT_TRUE(Engine::Testing::MatchesGolden(*shot, "particles/scene_gl.png", 4));
}

// Without the atlas table the game says so in one line of its log and runs
// on: no message box, and the host has no frame to draw a particle with.
TEST_F(ParticleSceneDriver, GLWithoutAtlasTableOneLogLineAndNoParticles)
{
    if (!HasOpenGL())
        GTEST_SKIP() << "no OpenGL here";
    fs::path const game = m_Root / "game";
    fs::copy(RepositoryFolder() / "data", game, fs::copy_options::recursive);
    fs::remove(game / "properties" / "atlas.xml");
    // The missing file would fail the signature check first.
    std::ofstream(game / "game.ini") << "[debug]\nno_check=1\n";
    ASSERT_TRUE(RunScene(Engine::Testing::StoreThe3DChoice, game)) << m_Output << m_Log;
    ASSERT_TRUE(m_Scene->m_Was3D) << m_Log;
    gk::graphics::CParticleHost const& host = gk::graphics::CParticleHost::Instance();
    EXPECT_EQ(host.m_Errors, std::vector<int32_t>{ gk::graphics::CParticleHost::ERROR_ATLAS_TABLE });
    EXPECT_TRUE(host.m_Frames.empty());
    EXPECT_TRUE(host.IsReady());
    size_t const line = m_Log.find("Particle atlases:");
    ASSERT_NE(line, std::string::npos) << m_Log;
    EXPECT_EQ(m_Log.find("Particle atlases:", line + 1), std::string::npos) << m_Log;
    EXPECT_EQ(m_Log.find("Message box"), std::string::npos) << m_Log;
}

}
