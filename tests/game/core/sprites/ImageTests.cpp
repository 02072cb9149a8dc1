/*
 * Takes CImage through measuring, animation, drawing, saving and scripting. Draws go through a
 * Graphics context into a RecordingImage, so source, destination and colour of a call can be
 * compared without looking at pixels; only the rotated draw is judged by counting covered pixels
 * in a real target. The test owns the image and gives the sprite a raw pointer, so the image is
 * declared first and outlives the sprite. In an animated strip cel k starts at x = 10 x k, which
 * lets the source x of a call tell its frame.
 */
#include "game/core/sprites/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

extern "C" {
#include <lua.h>
}

#include "engine/graphics/CelAnimation.h"
#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/core/save/SaveFile.h"
#include "game/core/script/KelvoLua.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CImage;

namespace {

// A strip of 10 x 10 cels with an animation of the given frame delay; a delay of
// 0 gives an animation without time, as data can make one.
std::unique_ptr<Engine::MemoryImage> AnimatedStrip(int cels, int frameDelay, int type = Engine::CelAnimation::TYPE_LOOP)
{
    auto image = SolidImage(10 * cels, 10);
    // The column count is what splits the one wide image into cels; without it the strip would
    // measure as a single picture.
    image->m_NumCols = cels;
    image->m_Animation = std::make_unique<Engine::CelAnimation>();
    Engine::CelAnimation& animation = *image->m_Animation;
    animation.m_Type = type;
    animation.m_FrameDelay = frameDelay;
    animation.Compute(cels, 0, 0);
    // Compute runs first and both times are then set to 0, so nothing it works out can leave the
    // timeless strip with a duration.
    if (frameDelay == 0) {
        animation.m_FrameDelay = 0;
        animation.m_TotalTime = 0;
    }
    return image;
}

std::string Printed(std::function<void()> const& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// What one main draw of the sprite hands the drawing context.
std::vector<RecordingImage::Call> MainDrawCalls(CImage& sprite)
{
    RecordingImage target;
    Engine::Graphics g(&target);
    sprite.Draw(g, 0, 0);
    // The calls are copied out, since the target and its list end with this function.
    return target.m_Calls;
}

// A script state that knows "image_class".
class CImageLua : public kelvo::CKelvoLua {
public:
    CImageLua()
        : CKelvoLua(std::string(FLOEWARD_TEST_DATA) + "/coregame/scripts/image.lua", "")
    {
    }

protected:
    void RegisterBindings(lua_State* state) override
    {
        CKelvoLua::RegisterBindings(state);
        CImage::RegisterLua(state);
    }
};

}

TEST(Image, WithoutImageDrawsNothingAndMeasuresOne)
{
    CImage sprite("IMAGE_NOT_THERE", 3, 4);
    EXPECT_EQ(sprite.m_Image, nullptr);
    EXPECT_EQ(sprite.m_Dimensions, Engine::Vector2(1, 1));
    // -1 stands for no frame at all, as 0 would be the first cel.
    EXPECT_EQ(sprite.GetFrame(), -1);
    EXPECT_EQ(sprite.GetFrameCount(), 0);
    RecordingImage target;
    Engine::Graphics g(&target);
    // Each of the three ways to draw has to return without touching the null image.
    sprite.Draw(g, 0, 0);
    sprite.DrawTransformed(g, 0, 0, 1.0f, -1, -1);
    sprite.DrawOscillating(g);
    EXPECT_TRUE(target.m_Calls.empty());
}

TEST(Image, DimensionsFollowScaleChangesOnly)
{
    auto image = SolidImage(30, 10);
    CImage sprite(image.get(), 0, 0);
    EXPECT_EQ(sprite.m_Id, "UNKNOWN ID");
    sprite.SetScale(0.55f);
    EXPECT_EQ(sprite.m_Dimensions, Engine::Vector2(16, 5)); // 16.5 and 5.5 rounded down
    image->m_NumCols = 3;
    // A cel is now 30 / 3 = 10 wide, but setting the scale the sprite already has measures nothing
    // anew, so the old 16 stays.
    sprite.SetScale(0.55f);
    EXPECT_EQ(sprite.m_Dimensions, Engine::Vector2(16, 5));
    // A different scale does measure again and finds the 10 x 10 cel.
    sprite.SetScale(1.0f);
    EXPECT_EQ(sprite.m_Dimensions, Engine::Vector2(10, 10));
}

TEST(Image, FramesFollowTheClock)
{
    auto loop = AnimatedStrip(4, 100);
    auto once = AnimatedStrip(4, 100, Engine::CelAnimation::TYPE_ONCE);
    auto timeless = AnimatedStrip(4, 0);
    struct Case {
        Engine::MemoryImage* image;
        float time;
        int frame;
    };
    // The strips last 4 x 100 = 400. Looping, 450 wraps to 50 and frame 0; played once, 5000 stays
    // on the last frame. The timeless strip has a total of 0, by which no time could be wrapped,
    // and shows frame 0.
    for (Case const& c : { Case{ loop.get(), 250, 2 }, Case{ loop.get(), 450, 0 }, Case{ once.get(), 399, 3 },
             Case{ once.get(), 5000, 3 }, Case{ timeless.get(), 250, 0 } }) {
        CImage sprite(c.image, 0, 0);
        sprite.m_Time = c.time;
        EXPECT_EQ(sprite.GetFrame(), c.frame) << c.time;
        EXPECT_EQ(sprite.GetFrameCount(), 4);
    }
}

TEST(Image, PlayOnceStopsOnItsFirstCel)
{
    auto image = AnimatedStrip(4, 100);
    CImage sprite(image.get(), 0, 0);
    // Set beforehand to show that playing once also starts a stopped animation.
    sprite.AddFlags(CImage::STOP_ANIMATION);
    sprite.PlayAnimationOnce();
    EXPECT_TRUE(sprite.IsAnimatingOnce());
    EXPECT_FALSE(sprite.m_Flags & CImage::STOP_ANIMATION);
    sprite.Update(250);
    EXPECT_TRUE(sprite.IsAnimatingOnce());
    // The clock would be at 1150, past the 400 of one run. The sprite stops and goes back to time
    // 0; merely wrapping would leave it at 350, on the last cel.
    sprite.Update(900);
    EXPECT_FALSE(sprite.IsAnimatingOnce());
    EXPECT_TRUE(sprite.m_Flags & CImage::STOP_ANIMATION);
    EXPECT_EQ(sprite.m_Time, 0);

    auto const calls = MainDrawCalls(sprite);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].m_Source, Engine::Rect(0, 0, 10, 10));
}

TEST(Image, RandomizeTimeOnlyWithAnAnimation)
{
    auto still = SolidImage(10, 10);
    CImage plain(still.get(), 0, 0);
    plain.SetTime(77);
    // A still image has no running time to pick a moment from, so the clock keeps its 77.
    plain.RandomizeTime();
    EXPECT_EQ(plain.m_Time, 77);

    auto image = AnimatedStrip(4, 100);
    CImage animated(image.get(), 0, 0);
    // Seeding makes the draw repeatable; otherwise it would depend on the random numbers used
    // before this test.
    kelvo::SeedRandom(1);
    animated.RandomizeTime();
    EXPECT_EQ(animated.m_Time, 41); // the first draw after seeding 1 is 41
}

TEST(Image, DrawParamsFromText)
{
    auto image = SolidImage(10, 10);
    CImage sprite(image.get(), 0, 0);
    sprite.SetDrawParamsFromString("");
    EXPECT_FALSE(sprite.m_DrawParams.m_Present);
    // Three numbers give the period and the two values, and the pivot stays at (0, 0). The
    // five-number text below adds the pivot's x and y.
    sprite.SetDrawParamsFromString("100 0.5 3");
    EXPECT_TRUE(sprite.m_DrawParams.m_Present);
    EXPECT_EQ(sprite.m_DrawParams.m_Period, 100);
    EXPECT_EQ(sprite.m_DrawParams.m_Value1, 0.5f);
    EXPECT_EQ(sprite.m_DrawParams.m_Value2, 3);
    EXPECT_EQ(sprite.m_DrawParams.m_Pivot, Engine::Vector2(0, 0));
    sprite.SetDrawParamsFromString("200 1 2 7.5 8");
    EXPECT_EQ(sprite.m_DrawParams.m_Pivot, Engine::Vector2(7.5f, 8));
}

TEST(Image, PixelAlphaInsideAndOutside)
{
    auto image = SolidImage(4, 4, 0x80FF0000);
    // Pixel (2, 1) is white with alpha 0, so a result of 0 shows that the colour bits are left
    // out.
    image->GetBits()[1 * 4 + 2] = 0x00FFFFFF;
    CImage sprite(image.get(), 0, 0);
    // The alpha stays in the top byte instead of being shifted down to 0x80. As a signed int that
    // is negative, hence the cast, and callers should compare with 0 by inequality, not by greater
    // than.
    EXPECT_EQ(static_cast<uint32_t>(sprite.GetPixelAlpha(0, 0)), 0x80000000u);
    EXPECT_EQ(sprite.GetPixelAlpha(2, 1), 0);
    // Column 4 and row 4 are the first ones outside the 4 x 4 image; they read as transparent, as
    // does a negative column.
    EXPECT_EQ(sprite.GetPixelAlpha(4, 0), 0);
    EXPECT_EQ(sprite.GetPixelAlpha(0, 4), 0);
    EXPECT_EQ(sprite.GetPixelAlpha(-1, 0), 0);
}

TEST(Image, UnrotatedDrawPlacesAndSizesTheCel)
{
    auto image = SolidImage(5, 4);
    struct Case {
        char const* name;
        int flags;
        float scale;
        Engine::Vector2 size;
        int alpha;
        char const* call;
        Engine::Rect destination;
        int drawnAlpha;
    };
    // Centring moves by half the cel with the fraction cut off: 10 - 5 / 2 = 8 and 20 - 4 / 2 =
    // 18. A size counts only when both components are set, so (100, 0) falls back to the cel, 5 x
    // 4 at scale 2 = 10 x 8. An explicit 7 x 3 at 1.5 is 10.5 x 4.5, cut to 10 x 4.
    for (Case const& c : {
             Case{ "plain", 0, 1, {}, 255, "stretch", { 10, 20, 5, 4 }, 255 },
             Case{ "centred", CImage::CENTER_POS, 1, {}, 255, "stretch", { 8, 18, 5, 4 }, 255 },
             Case{ "one size component is ignored", 0, 2, { 100, 0 }, 255, "stretch", { 10, 20, 10, 8 }, 255 },
             Case{ "explicit size, then scale", 0, 1.5f, { 7, 3 }, 255, "stretch", { 10, 20, 10, 4 }, 255 },
             Case{ "mirrored", CImage::MIRRORED, 1, {}, 128, "mirror", { 10, 20, 5, 4 }, 128 },
         }) {
        CImage sprite(image.get(), 0, 0);
        sprite.SetFlags(c.flags);
        sprite.SetScale(c.scale);
        sprite.m_Size = c.size;
        sprite.SetAlpha(c.alpha);
        RecordingImage target;
        Engine::Graphics g(&target);
        sprite.Draw(g, 10, 20);
        ASSERT_EQ(target.m_Calls.size(), 1u) << c.name;
        EXPECT_EQ(target.m_Calls[0].m_Name, c.call) << c.name;
        EXPECT_EQ(target.m_Calls[0].m_Destination, c.destination) << c.name;
        EXPECT_EQ(target.m_Calls[0].m_Color.m_Alpha, c.drawnAlpha) << c.name;
        // Whatever a draw switches on for its alpha must be off again for the next user of the
        // context.
        EXPECT_FALSE(g.GetTintImages()) << c.name;
    }
}

TEST(Image, CrossFadeDrawsNeighboursAndLeavesTheCallersState)
{
    auto image = AnimatedStrip(4, 100);
    CImage sprite(image.get(), 0, 0);
    sprite.SetFlags(CImage::SMOOTH_ANIMATION);
    sprite.m_Time = 125; // frame 1, a quarter through it
    RecordingImage target;
    Engine::Graphics g(&target);
    g.SetColor(Engine::Color(1, 2, 3, 4));
    sprite.Draw(g, 0, 0);

    // The order of the calls matters as well, since later ones lie on top of earlier ones.
    ASSERT_EQ(target.m_Calls.size(), 3u);
    EXPECT_EQ(target.m_Calls[0].m_Source.m_X, 0); // the previous frame fades out...
    EXPECT_EQ(target.m_Calls[0].m_Color.m_Alpha, 192); // 255 - (25 / 100 x 255 = 63)
    EXPECT_EQ(target.m_Calls[1].m_Source.m_X, 10); // ...under the current one...
    EXPECT_EQ(target.m_Calls[1].m_Color, Engine::Color::White);
    EXPECT_EQ(target.m_Calls[2].m_Source.m_X, 20); // ...while the next fades in
    EXPECT_EQ(target.m_Calls[2].m_Color.m_Alpha, 63);
    EXPECT_EQ(g.GetColor(), Engine::Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetTintImages());

    // With its own alpha the sprite draws all three at that alpha.
    target.m_Calls.clear();
    sprite.SetAlpha(128);
    sprite.Draw(g, 0, 0);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    for (RecordingImage::Call const& call : target.m_Calls)
        EXPECT_EQ(call.m_Color.m_Alpha, 128);
}

TEST(Image, CrossFadeWithoutFrameTimeDoesNotDivideByZero)
{
    auto image = AnimatedStrip(4, 100);
    // The strip was computed with 100 per frame, and now each single frame lasts 0. The share of
    // the frame that has passed, time over delay, would divide by this 0.
    image->m_Animation->m_PerFrameDelay = { 0, 0, 0, 0 };
    CImage sprite(image.get(), 0, 0);
    sprite.SetFlags(CImage::SMOOTH_ANIMATION);
    sprite.m_Time = 50;
    // The previous frame at full alpha and the current one; no fade-in.
    EXPECT_EQ(MainDrawCalls(sprite).size(), 2u);
}

TEST(Image, BackwardAnimationCountsFromTheLastColumn)
{
    auto image = AnimatedStrip(4, 100);
    CImage sprite(image.get(), 0, 0);
    sprite.SetFlags(CImage::BACKWARD_ANIMATION);
    sprite.m_Time = 100;
    auto const calls = MainDrawCalls(sprite);
    ASSERT_EQ(calls.size(), 1u);
    // Time 100 is frame 1, and counted back from the last column that is 3 - 1 = 2, at x = 20.
    EXPECT_EQ(calls[0].m_Source.m_X, 20);
}

TEST(Image, RotatedDrawScalesWhenEitherFactorDiffers)
{
    auto image = SolidImage(10, 10);
    float const fullTurn = 6.2831855f; // turned all the way round: axis-aligned again
    struct Case {
        float scale;
        Engine::Vector2 size;
        int covered;
    };
    // Unscaled, each would cover 100 pixels.
    for (Case const& c : { Case{ 2, {}, 400 }, Case{ 2, { 5, 10 }, 200 }, Case{ 0.5f, { 20, 10 }, 50 } }) {
        // The cases cover 20 x 20, 10 x 20 and 10 x 5 pixels. In the second the width comes out at
        // 5 x 2 = 10, the cel's own width, so only the height factor differs from 1; in the third,
        // 20 x 0.5 = 10 does the same. Scaling must not be skipped because one factor is 1.
        CImage sprite(image.get(), 0, 0);
        sprite.SetScale(c.scale);
        sprite.m_Size = c.size;
        auto target = SolidImage(64, 64, 0);
        Engine::Graphics g(target.get());
        sprite.DrawTransformed(g, 20, 20, fullTurn, -1, -1);
        // A tenth of the area is allowed either way for pixels along the turned edges.
        EXPECT_NEAR(CountCovered(*target), c.covered, c.covered / 10) << c.scale << " " << c.size.m_X;
    }
}

TEST(Image, TransformedWithoutAngleIsTheMainDraw)
{
    auto image = AnimatedStrip(4, 100);
    CImage sprite(image.get(), 0, 0);
    sprite.SetFlags(CImage::SMOOTH_ANIMATION);
    // Halfway through frame 1 with smoothing on, so the comparison covers a whole cross-fade and
    // not just one call.
    sprite.m_Time = 150;
    RecordingImage main;
    RecordingImage transformed;
    Engine::Graphics mainContext(&main);
    Engine::Graphics transformedContext(&transformed);
    sprite.Draw(mainContext, 5, 6);
    sprite.DrawTransformed(transformedContext, 5, 6, 0.0f, -1, -1);
    // Asserted because the loop indexes both lists by the length of the first.
    ASSERT_EQ(main.m_Calls.size(), transformed.m_Calls.size());
    for (size_t i = 0; i < main.m_Calls.size(); ++i) {
        EXPECT_EQ(main.m_Calls[i].m_Destination, transformed.m_Calls[i].m_Destination);
        EXPECT_EQ(main.m_Calls[i].m_Color, transformed.m_Calls[i].m_Color);
    }
}

TEST(Image, RowWaveWithoutPeriodIsOneDraw)
{
    auto image = SolidImage(8, 6);
    CImage sprite(image.get(), 0, 0);
    sprite.m_Pos = Engine::Vector2(3.7f, 4.2f);
    RecordingImage target;
    Engine::Graphics g(&target);
    sprite.SetOscillation(0.0f, 5.0f);
    // The clock has to cope with a period of 0 too, not only the draw.
    sprite.Update(10);
    sprite.DrawOscillating(g);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_Destination, Engine::Rect(3, 4, 8, 6));

    // With a period, one draw per row: the top row moved, the bottom one nearly in place.
    target.m_Calls.clear();
    sprite.SetOscillation(1000.0f, 5.0f);
    // A quarter of the period, where the sine is 1 and the top row moves by the full 5.
    sprite.m_Oscillation.m_Phase = 250.0f;
    sprite.DrawOscillating(g);
    ASSERT_EQ(target.m_Calls.size(), 6u);
    EXPECT_EQ(target.m_Calls[0].m_Destination.m_X, 8); // 3.7 + sin(quarter turn) x 5
    // The last of the 6 rows is drawn 5 below the top: 4.2 + 5, cut to 9.
    EXPECT_EQ(target.m_Calls[5].m_Destination.m_Y, 9);
    EXPECT_LE(std::abs(target.m_Calls[5].m_Destination.m_X - 3), 1);
}

TEST(Image, SaveAndLoadRoundTrip)
{
    CImage::RegisterSaveType();
    auto image = SolidImage(20, 10);
    CImage saved(image.get(), 12, 34);
    saved.SetScale(1.5f);
    saved.SetFlags(CImage::MIRRORED | CImage::CENTER_POS);
    saved.SetTime(250);
    saved.SetSize(40, 20);
    saved.SetAlpha(100); // not saved

    Engine::Testing::ScratchFolder folder;
    std::string const path = folder.Path("image_save.xml");
    // Save returns the sprite's row in the file, 0 for the first one saved, and Load takes the
    // same number to find it again.
    ASSERT_TRUE(kelvo::save::WriteSaveFile(path, [&] { EXPECT_EQ(saved.Save(), 0); }));

    // The 2 x 2 image would measure 3 x 3 at scale 1.5, so the 30 x 15 expected below can only
    // come from the file.
    auto other = SolidImage(2, 2);
    CImage loaded(other.get(), 0, 0);
    std::string error;
    ASSERT_TRUE(kelvo::save::LoadSaveFile(
        path, [&] { loaded.Load(0); }, error))
        << error;
    EXPECT_EQ(loaded.m_Pos, saved.m_Pos);
    EXPECT_EQ(loaded.m_Time, saved.m_Time);
    EXPECT_EQ(loaded.m_Flags, saved.m_Flags);
    EXPECT_EQ(loaded.m_Dimensions, Engine::Vector2(30, 15));
    EXPECT_EQ(loaded.m_Scale, 1.5f);
    EXPECT_EQ(loaded.m_Size, Engine::Vector2(40, 20));
    EXPECT_EQ(loaded.m_Id, "UNKNOWN ID");
    EXPECT_EQ(loaded.m_Image, other.get()); // an unknown id keeps the image
    EXPECT_EQ(loaded.m_Alpha, 255);

    // A row that does not exist changes nothing.
    CImage untouched(other.get(), 5, 6);
    // Loading the file still succeeds; asking for a missing row is no error.
    ASSERT_TRUE(kelvo::save::LoadSaveFile(
        path, [&] { untouched.Load(1); }, error))
        << error;
    EXPECT_EQ(untouched.m_Pos, Engine::Vector2(5, 6));
}

TEST(Image, ScriptsSeeImageClass)
{
    CImageLua lua;
    lua.Run();
    auto image = AnimatedStrip(4, 100);
    CImage sprite(image.get(), 0, 0);
    lua.CallFunction("change", { &sprite });
    EXPECT_EQ(sprite.m_Flags, CImage::MIRRORED | CImage::SMOOTH_ANIMATION);
    EXPECT_EQ(sprite.m_Alpha, 255); // 300 held within 0..255
    EXPECT_EQ(sprite.m_Scale, 2.0f);
    // The 10 x 10 cel at scale 2: setting the scale from a script measures the sprite as well.
    EXPECT_EQ(sprite.m_Dimensions, Engine::Vector2(20, 20));
    EXPECT_EQ(sprite.m_Size, Engine::Vector2(7, 9));
    EXPECT_EQ(sprite.m_Time, 30);
    EXPECT_TRUE(sprite.IsAnimatingOnce());

    // The swing calls the script each update, and the script's angle turns the draw.
    sprite.m_ScriptState = &lua;
    sprite.SetDrawParams(1000, 0.5f, 3, Engine::Vector2(5, 5));
    sprite.Update(10);
    // First value x time passed / period: 0.5 x 10 / 1000 = 0.005.
    EXPECT_FLOAT_EQ(sprite.m_DiffAngle, 0.5f * 10 / 1000);
    sprite.SetScale(1.0f);
    auto const calls = MainDrawCalls(sprite);
    ASSERT_EQ(calls.size(), 1u);
    // Smooth animation is still switched on, yet the turned sprite is a single call, not the three
    // of a cross-fade.
    EXPECT_EQ(calls[0].m_Name, "rotated");

    // A sprite made by a script, of an id nobody knows.
    EXPECT_EQ(Printed([&] { lua.CallFunction("make_unknown"); }), "");
    lua_getglobal(lua.GetState(), "made_width");
    // Without an image the sprite measures 1 x 1, and the script sees that width.
    EXPECT_EQ(lua_tonumber(lua.GetState(), -1), 1);
    lua_pop(lua.GetState(), 1);
}
