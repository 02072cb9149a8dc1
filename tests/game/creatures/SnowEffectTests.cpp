/*
 * Exercises the snow effect from a single flake up to the widget that shows it, with small Lua
 * scripts standing in for the game's own. Building an effect runs the script's "init" at once, and
 * each Update then moves the flakes, drops the dead ones and calls the script's "update". A script
 * must therefore be written, and the random generator seeded, before the effect is constructed.
 * Flakes are kept in numbered groups, which the tests read directly to check ages and positions.
 * Script errors are observed through captured standard output.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/creatures/SnowEffect.h"
#include "game/creatures/SnowWidget.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/core/TestResources.h"

using kelvo::CSnowEffect;
using kelvo::CSnowflake;

namespace {

// Effects here open their script by the bare name "snow.lua", so a test has one script at a time
// and a second WriteScript replaces the first.
class Snow : public TestResources {
protected:
    // An opaque white pixel as the flake's picture.
    void LoadFlake()
    {
        AddImage("IMAGE_FLAKE", 1, 1, [](int, int) { return 0xFFFFFFFFu; });
        AddImage("IMAGE_OTHER_FLAKE", 2, 2, [](int, int) { return 0xFFFFFFFFu; });
        Load();
    }

    void WriteScript(std::string const& text) { m_Scratch.Write("snow.lua", text); }

    // The number of lines of standard output that report a script error.
    static int CountReports(std::string const& output)
    {
        // The loop below needs a line break before the marker, so a report that opens the output
        // is counted here. "-- a\nb\n-- c" gives 1 + 1 = 2.
        int count = output.rfind("-- ", 0) == 0 ? 1 : 0;
        for (size_t at = output.find("\n-- "); at != std::string::npos; at = output.find("\n-- ", at + 1))
            ++count;
        return count;
    }
};

}

TEST_F(Snow, AFlakeOfScaleTwoFallsTwiceAsFastAndLivesHalfAsLong)
{
    // The arguments after the picture are position, speed, acceleration, scale and life. Scale 2
    // doubles both vectors and halves the life: 4000 / 2 = 2000.
    CSnowflake flake(kelvo::CImage(nullptr, 0, 0), { 0, 0 }, { 10, 20 }, { 4, 0 }, 2.0f, 4000);
    EXPECT_EQ(flake.m_Lifetime, 2000);
    EXPECT_EQ(flake.m_Speed, Engine::Vector2(20, 40));
    EXPECT_EQ(flake.m_Accel, Engine::Vector2(8, 0));
    EXPECT_EQ(flake.m_Image.m_Scale, 2.0f);
    EXPECT_TRUE(flake.m_Image.m_Flags & kelvo::CImage::MIRRORED);

    // The speed grows first, the position moves with the new speed.
    flake.Update(1000.0f);
    // One second adds the acceleration of 8 to the speed of 20, and the position then moves by 28.
    // Moving first would leave it at 20.
    EXPECT_EQ(flake.m_Speed, Engine::Vector2(28, 40));
    EXPECT_EQ(flake.m_Pos, Engine::Vector2(28, 40));
    flake.Update(999.5f);
    EXPECT_FALSE(flake.IsDead()) << "an age of 1999.5 counts as 1999";
    flake.Update(0.5f);
    EXPECT_TRUE(flake.IsDead());

    // Without a scale there is no life to divide: the flake dies at once.
    CSnowflake unscaled(kelvo::CImage(nullptr, 0, 0), { 0, 0 }, { 0, 0 }, { 0, 0 }, 0.0f, 4000);
    EXPECT_EQ(unscaled.m_Lifetime, 0);
}

TEST_F(Snow, AFlakeFadesOutOverTheLastSecondOfItsLife)
{
    LoadFlake();
    struct Case {
        float m_Age;
        int m_Alpha;
    };
    // With a life of 3000 the fade begins at age 2000, and alpha is the remaining time * 255 /
    // 1000, truncated. At 2500, 500 ms remain: 127.5 becomes 127. At 3500 the remainder is
    // negative and alpha stays at 0.
    for (Case const& c : { Case{ 0.0f, 255 }, Case{ 2000.0f, 255 }, Case{ 2500.0f, 127 }, Case{ 2900.0f, 25 },
             Case{ 2999.0f, 0 }, Case{ 3000.0f, 0 }, Case{ 3500.0f, 0 } }) {
        CSnowflake flake(kelvo::CImage("IMAGE_FLAKE", 0, 0), { 1.7f, -2.2f }, { 0, 0 }, { 0, 0 }, 1.0f, 3000);
        flake.m_Age = c.m_Age;
        RecordingImage target;
        Engine::Graphics g(&target);
        // A colour other than the flake's white, so that the recorded white can only come from
        // Draw itself.
        g.SetColor(Engine::Color(10, 20, 30, 40));
        flake.Draw(g);
        EXPECT_FALSE(g.GetTintImages()) << c.m_Age;
        ASSERT_EQ(target.m_Calls.size(), 1u) << c.m_Age;
        RecordingImage::Call const& call = target.m_Calls[0];
        EXPECT_EQ(call.m_Name, "mirror");
        // -2.2 becomes -2, where rounding down would give -3.
        EXPECT_EQ(call.m_Destination, Engine::Rect(1, -2, 1, 1)) << "the position truncates toward zero";
        EXPECT_EQ(call.m_Color, Engine::Color(255, 255, 255, c.m_Alpha)) << "age " << c.m_Age;
    }
    // The most negative life a script can give is long over, without overflow.
    CSnowflake gone(
        kelvo::CImage("IMAGE_FLAKE", 0, 0), { 0, 0 }, { 0, 0 }, { 0, 0 }, 1.0f, std::numeric_limits<int32_t>::min());
    RecordingImage target;
    Engine::Graphics g(&target);
    gone.Draw(g);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_Color.m_Alpha, 0);
}

TEST_F(Snow, TheScriptEmitsCountsAndTheFirstFlakesStartUnderWay)
{
    WriteScript(R"(
function init(effect, image)
    effect:emit(0, image, vector2(0, 0), vector2(0, 100), vector2(0, 0), 1, 60000)
    -- Without a life there is nowhere to start it: it draws no random number.
    effect:emit(0, image, vector2(50, 0), vector2(0, 100), vector2(0, 0), 1, 0)
    if io == nil and os == nil then
        effect:emit(5, image, vector2(0, 0), vector2(0, 0), vector2(0, 0), 1, 90000)
    end
end
updates = 0
function update(effect, image)
    updates = updates + 1
    if updates == 1 then
        -- The counts come back as the new flake's position.
        effect:emit(7, image, vector2(effect:enum_snowflakes(-1), effect:enum_snowflakes(42)),
            vector2(0, 0), vector2(0, 0), 1, 100000)
    end
end
)");
    // Reads the numbers the effect is about to draw, then rewinds the generator with the same seed
    // so that "init" meets them again.
    kelvo::SeedRandom(7);
    int32_t const first = kelvo::Rand();
    int32_t const second = kelvo::Rand();
    int32_t const third = kelvo::Rand();
    kelvo::SeedRandom(7);
    CSnowEffect effect("snow.lua", "IMAGE_UNKNOWN");
    // Group 5 is emitted only when the script sees neither io nor os, so its one flake proves that
    // both are hidden.
    ASSERT_EQ(effect.CountSnowflakes(5), 1u) << "the script can open files";
    ASSERT_EQ(effect.CountSnowflakes(0), 2u);
    CSnowflake const& started = effect.m_Groups[0][0];
    EXPECT_EQ(started.m_Age, static_cast<float>(first % 60000));
    // Without acceleration the head start is speed times age: 100 a second for 30000 ms would be
    // 3000.
    EXPECT_FLOAT_EQ(started.m_Pos.m_Y, 100.0f * (first % 60000) / 1000.0f);
    EXPECT_EQ(effect.m_Groups[0][1].m_Age, 0.0f);
    EXPECT_EQ(effect.m_Groups[0][1].m_Pos, Engine::Vector2(50, 0));
    EXPECT_EQ(effect.m_Groups[5][0].m_Age, static_cast<float>(second % 90000));
    // Two flakes with a life took the first two numbers, so the third must still be next.
    EXPECT_EQ(kelvo::Rand(), third) << "the pre-warm draws one number per flake with a life";

    // The flake without a life goes, and "update" sees the rest; its own flake
    // starts where it was emitted.
    effect.Update(10.0f);
    EXPECT_EQ(effect.CountSnowflakes(0), 1u);
    ASSERT_EQ(effect.CountSnowflakes(7), 1u);
    // The script counted two flakes in all, one each in groups 0 and 5, and none in group 42. An x
    // of 3 would mean that it ran before the dead flake was removed.
    EXPECT_EQ(effect.m_Groups[7][0].m_Pos, Engine::Vector2(2, 0));
    EXPECT_EQ(effect.m_Groups[7][0].m_Age, 0.0f);
    EXPECT_EQ(effect.CountSnowflakes(-1), 3u);

    // A group emptied by the removal stays, counted as 0.
    effect.Emit(3, "IMAGE_UNKNOWN", { 0, 0 }, { 0, 0 }, { 0, 0 }, 1.0f, 5);
    effect.Update(10.0f);
    // The flake's 5 ms of life end within the 10 ms step. Asking for the key does not create the
    // group, as indexing could.
    EXPECT_EQ(effect.m_Groups.count(3), 1u);
    EXPECT_EQ(effect.CountSnowflakes(3), 0u);
}

TEST_F(Snow, ScriptErrorsAreReportedAndAFailingUpdateOnlyOnce)
{
    WriteScript(R"(
function init(effect, image)
    effect:emit(0, image, vector2(0, 0), vector2(0, 100), vector2(0, 0), 1, 90000)
end
function update(effect, image)
    error("the snow melted")
end
)");
    kelvo::SeedRandom(1);
    testing::internal::CaptureStdout();
    {
        CSnowEffect effect("snow.lua", "IMAGE_UNKNOWN");
        // The starting height depends on the random head start, so the fall is measured from it.
        float const start = effect.m_Groups[0][0].m_Pos.m_Y;
        for (int frame = 0; frame < 3; ++frame)
            effect.Update(10.0f);
        // Three steps of 10 ms at 100 a second make 3.
        EXPECT_FLOAT_EQ(effect.m_Groups[0][0].m_Pos.m_Y, start + 3.0f) << "the snow stopped with the script";
    }
    std::string const output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountReports(output), 1) << output;
    EXPECT_NE(output.find("the snow melted"), std::string::npos) << output;

    // A script that cannot be read: the effect is built without flakes, and
    // the missing "init" is reported too.
    testing::internal::CaptureStdout();
    {
        CSnowEffect effect("missing.lua", "IMAGE_UNKNOWN");
        effect.Update(10.0f);
        EXPECT_EQ(effect.CountSnowflakes(-1), 0u);
    }
    std::string const missing = testing::internal::GetCapturedStdout();
    // The capture spans both the build and the one update, so the total covers the reports of
    // both.
    EXPECT_EQ(CountReports(missing), 3) << missing;
    EXPECT_EQ(missing.rfind("-- cannot read missing.lua", 0), 0u) << missing;
}

TEST_F(Snow, TheMenuGoesOnWithTheLoadingScreensFlakesInItsOwnPicture)
{
    LoadFlake();
    WriteScript(R"(
function init(effect, image)
    effect:emit(2, image, vector2(30, 40), vector2(0, 60), vector2(0, 0), 1, 90000)
    effect:emit(2, "IMAGE_OTHER_FLAKE", vector2(70, 80), vector2(0, 60), vector2(0, 0), 1, 90000)
end
function update(effect, image)
end
)");
    // Built from the same script, the menu already holds two flakes of its own in group 2.
    kelvo::CSnowWidget menu("snow.lua", "IMAGE_OTHER_FLAKE");
    {
        // The inner block destroys the loading effect before the copies' pictures are checked.
        CSnowEffect loading("snow.lua", "IMAGE_FLAKE");
        loading.Update(500.0f);
        menu.m_Effect.CopySnowflakes(loading);
        // The count stays at 2, not 4: copying replaces the menu's flakes instead of adding to
        // them.
        ASSERT_EQ(menu.m_Effect.CountSnowflakes(-1), 2u);
        for (size_t index = 0; index < 2; ++index) {
            CSnowflake const& copy = menu.m_Effect.m_Groups[2][index];
            CSnowflake const& original = loading.m_Groups[2][index];
            EXPECT_EQ(copy.m_Pos, original.m_Pos);
            EXPECT_EQ(copy.m_Age, original.m_Age);
        }
    }
    // The copies no longer need the loading screen's picture.
    Engine::Image* const own = kelvo::FindImageResource("IMAGE_OTHER_FLAKE");
    // The script emitted the two flakes with different pictures, yet both copies must now carry
    // the menu's.
    for (CSnowflake const& flake : menu.m_Effect.m_Groups[2]) {
        EXPECT_EQ(flake.m_Image.m_Id, "IMAGE_OTHER_FLAKE");
        EXPECT_EQ(flake.m_Image.m_Image, own);
    }
    // The widget advances its snow by the fraction of a 10 ms step.
    float const before = menu.m_Effect.m_Groups[2][0].m_Age;
    // Half a step of 10 ms ages the flake by 5 ms.
    menu.UpdateF(0.5f);
    EXPECT_EQ(menu.m_Effect.m_Groups[2][0].m_Age, before + 5.0f);
}
