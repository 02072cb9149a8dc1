/*
 * Draws a reveal of a solid texture onto an empty 32-bit image and judges the sector by the alpha
 * left in the target's pixels. One test samples a point in each quarter for several pairs of
 * angles, the other counts the covered pixels of a reveal whose angles were never set.
 */
#include "game/core/sprites/RadialReveal.h"

#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "tests/game/core/RecordingImage.h"

namespace {

// Which quarters of a 40 x 40 image centred on a 40 x 40 target the sector
// covers, tested well inside each quarter: top right, bottom right, bottom
// left, top left.
std::string Quarters(int from, int to)
{
    auto texture = SolidImage(40, 40);
    auto target = SolidImage(40, 40, 0);
    kelvo::CRadialReveal reveal(texture.get(), Engine::Vector2(20, 20));
    reveal.SetAngles(from, to);
    Engine::Graphics g(target.get());
    reveal.Draw(g);
    uint32_t const* bits = target->GetBits();
    std::string quarters;
    // The top byte of a pixel is its alpha; the first probe (30, 10) reads bits[430].
    for (auto [x, y] : { std::pair{ 30, 10 }, { 30, 30 }, { 10, 30 }, { 10, 10 } })
        quarters += (bits[y * 40 + x] >> 24) ? '#' : '.';
    return quarters;
}

}

TEST(RadialReveal, SectorsShowTheirQuarters)
{
    struct Case {
        int from;
        int to;
        char const* quarters;
    };
    // Angles run clockwise from the top. 270 to 90 shows the same half as 90 to 270 and does not
    // wrap through 0, which would give "#..#".
    for (Case const& c : { Case{ 0, 360, "####" }, Case{ 90, 90, "...." }, Case{ 0, 90, "#..." },
             Case{ 270, 90, ".##." }, Case{ 90, 270, ".##." }, Case{ 180, 360, "..##" } }) {
        EXPECT_EQ(Quarters(c.from, c.to), c.quarters) << c.from << " to " << c.to;
    }
}

TEST(RadialReveal, WholeImageCoversEveryPixelOnce)
{
    auto texture = SolidImage(16, 16);
    auto target = SolidImage(32, 32, 0);
    kelvo::CRadialReveal reveal(texture.get(), Engine::Vector2(16, 16));
    Engine::Graphics g(target.get());
    reveal.Draw(g);
    EXPECT_EQ(CountCovered(*target), 16 * 16);
}
