#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "game/Floeward2Wiring.h"
#include "game/core/app/Random.h"
#include "game/core/data/LoadingImages.h"
#include "game/core/text/StringTable.h"
#include "game/screens/Loading.h"
#include "game/screens/MainMenu.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/screens/FrontEndFixture.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestDisplay.h"

namespace {

TEST(LoadingFade, PicturesFadeBetweenTheirPointAndTheEndOfLoading)
{
    struct Case {
        float m_FadeIn;
        float m_FadeOut;
        float m_Progress;
        int32_t m_Alpha;
    };
    Case const cases[] = {
        // The defaults: opaque all the way, then gone once loading is done.
        { 0.0f, 1.0f, 0.0f, 255 },
        { 0.0f, 1.0f, 0.99f, 255 },
        { 0.0f, 1.0f, 1.0f, 0 },
        // Fading in from half way.
        { 0.5f, 1.0f, 0.25f, 0 },
        { 0.5f, 1.0f, 0.5f, 0 },
        { 0.5f, 1.0f, 0.75f, 127 },
        { 0.5f, 1.0f, 1.0f, 255 },
        // Fading out from half way.
        { 0.0f, 0.5f, 0.25f, 255 },
        { 0.0f, 0.5f, 0.75f, 127 },
        { 0.0f, 0.5f, 1.0f, 0 },
        // A fade-in replaces the fade-out.
        { 0.5f, 0.2f, 0.75f, 127 },
        // A fade-in point of 1 has no span to fade over.
        { 1.0f, 1.0f, 0.5f, 0 },
        { 1.0f, 1.0f, 1.0f, 0 },
        // A fade-out point below 0 is already under way.
        { 0.0f, -1.0f, 0.0f, 127 },
    };
    for (Case const& c : cases) {
        EXPECT_EQ(kelvo::LoadingFadeAlpha(c.m_FadeIn, c.m_FadeOut, c.m_Progress), c.m_Alpha)
            << "in " << c.m_FadeIn << ", out " << c.m_FadeOut << ", at " << c.m_Progress;
    }
}

// The loading screen on the game's own data: the start-up group "Init" loaded,
// the rows of its property files and its string table, with a loading thread
// whose progress the test sets.
class LoadingScreen : public Engine::Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        Engine::Testing::UseOffscreenVideo();
        WorkIn(std::filesystem::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data");
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        ASSERT_TRUE(resources.ParseResourcesFile("properties\\resources.xml")) << resources.GetErrorText();
        ASSERT_TRUE(resources.LoadResources("Init")) << resources.GetErrorText();
        ASSERT_TRUE(kelvo::CStringTable::Instance().Load("properties/strings.xml"));
        kelvo::LoadLoadingImages();
        // The snow script's and the flakes' random numbers.
        std::srand(3);
        kelvo::SeedRandom(3);
        m_App.m_NumLoadingThreadTasks = 4;
        m_App.m_LoadingThreadStarted = true;
    }

    void SetProgress(int32_t completedOfFour) { m_App.m_CompletedLoadingThreadTasks = completedOfFour; }

    // The draw calls other than the snowflakes' (which draw mirrored).
    static std::vector<RecordingImage::Call> Scenery(kelvo::CLoading& screen)
    {
        RecordingImage target;
        Engine::Graphics g(&target);
        screen.Draw(&g);
        std::vector<RecordingImage::Call> calls;
        for (RecordingImage::Call const& call : target.m_Calls) {
            if (call.m_Name != "mirror")
                calls.push_back(call);
        }
        return calls;
    }

    Engine::AppBase m_App;
};

}

TEST_F(LoadingScreen, DrawnAtFourPointsOfTheLoadingMatchesTheGoldens)
{
    kelvo::CLoading screen;
    screen.Resize(0, 0, 1024, 768);
    struct Case {
        int32_t m_Completed;
        char const* m_Golden;
    };
    for (Case const& c : { Case{ 0, "frontend/loading_0.png" }, Case{ 2, "frontend/loading_50.png" },
             Case{ 3, "frontend/loading_75.png" }, Case{ 4, "frontend/loading_100.png" } }) {
        SetProgress(c.m_Completed);
        // On the display's screen, which draws tinted pictures as the game shows them.
        Engine::Testing::TestDisplay display(1024, 768, Engine::Testing::TestMode::Windowed8888);
        ASSERT_EQ(display.InitResult(), 0);
        Engine::Graphics g(&display.Screen());
        screen.Draw(&g);
        EXPECT_TRUE(Engine::Testing::MatchesGolden(*Engine::Testing::CaptureImage(display.Screen()), c.m_Golden))
            << c.m_Golden;
    }
}

TEST_F(LoadingScreen, WithoutRowsOnlyTheStripAndTheSnowAreDrawn)
{
    std::vector<kelvo::LoadingImageInfo> const rows = kelvo::g_LoadingImages;
    SetProgress(2);

    kelvo::g_LoadingImages.clear();
    kelvo::CLoading empty;
    empty.Resize(0, 0, 1024, 768);
    std::vector<RecordingImage::Call> calls = Scenery(empty);
    ASSERT_EQ(calls.size(), 1u) << "the melt picture is drawn over a background only";
    Engine::Image* const strip = kelvo::FindImageResource("IMAGE_GUI_LOADING_PROGRESS");
    ASSERT_NE(strip, nullptr);
    int32_t const width = strip->GetWidth();
    EXPECT_EQ(calls[0].m_Source, Engine::Rect(0, 0, width / 2, strip->GetHeight()));
    EXPECT_EQ(calls[0].m_Destination.m_X, 502 - width / 2);
    EXPECT_EQ(calls[0].m_Destination.m_Y, 701);
    EXPECT_EQ(calls[0].m_Color, Engine::Color(255, 255, 255, 255));

    // With the background alone the melt picture lies over it, as opaque as
    // the loading is far; before any progress the strip is not drawn.
    kelvo::g_LoadingImages.assign(rows.begin(), rows.begin() + 1);
    kelvo::CLoading background;
    background.Resize(0, 0, 1024, 768);
    calls = Scenery(background);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].m_Destination, Engine::Rect(0, 0, 1024, 768));
    EXPECT_EQ(calls[1].m_Color, Engine::Color(255, 255, 255, 127));
    SetProgress(0);
    calls = Scenery(background);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].m_Color, Engine::Color(255, 255, 255, 0));
    kelvo::g_LoadingImages = rows;
}

namespace {

// The loading screen and the main menu after it, each with its own snow (the
// menu's clouds and birds have no script here).
class LoadingHandOver : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        m_Scratch.Write("scripts/main_snow.lua", R"(
function init(effect, image)
    for i = 1, 3 do
        effect:emit(0, image, vector2(100 * i, 0), vector2(5 * i, 40), vector2(0, 2), 1, 20000)
    end
end
function update(effect, image)
    if effect:enum_snowflakes(1) < 2 then
        effect:emit(1, image, vector2(7, 0), vector2(0, 90), vector2(0, 0), 1.5, 9000)
    end
end
)");
    }
};

}

TEST_F(LoadingHandOver, TheMenusSnowGoesOnFromTheLoadingScreensFlakes)
{
    kelvo::CLoading loading;
    for (int frame = 0; frame < 30; ++frame)
        loading.UpdateF(1.0f);
    kelvo::CMainMenu menu;
    kelvo::CGameWiring const wiring = floeward2::MakeWiring();
    ASSERT_TRUE(wiring.m_LoadingHandOver);
    wiring.m_LoadingHandOver(loading, menu);

    auto const& from = loading.GetSnowEffect().m_Groups;
    auto const& to = menu.m_Background.m_Snow.m_Effect.m_Groups;
    ASSERT_EQ(to.size(), from.size());
    for (auto const& [id, flakes] : from) {
        ASSERT_EQ(to.count(id), 1u) << id;
        std::vector<kelvo::CSnowflake> const& copies = to.at(id);
        ASSERT_EQ(copies.size(), flakes.size()) << id;
        for (size_t index = 0; index < flakes.size(); ++index) {
            EXPECT_EQ(copies[index].m_Pos, flakes[index].m_Pos) << id << " " << index;
            EXPECT_EQ(copies[index].m_Speed, flakes[index].m_Speed) << id << " " << index;
            EXPECT_EQ(copies[index].m_Age, flakes[index].m_Age) << id << " " << index;
            EXPECT_EQ(copies[index].m_Lifetime, flakes[index].m_Lifetime) << id << " " << index;
        }
    }
    EXPECT_EQ(menu.m_Background.m_Snow.m_Effect.CountSnowflakes(-1), 5u);
}
