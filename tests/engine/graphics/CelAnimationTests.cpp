/*
 * Checks how an image is cut into cels and how an animation picks the cel for a given time.
 * Compute has to run before GetCel is asked, since it turns the cel count and delays into the
 * total time. The table of cases covers looping, ping-pong and one-shot playback, including times
 * beyond the end. The last test covers what a copied image takes over and what it resets.
 */
#include "engine/graphics/CelAnimation.h"
#include "engine/graphics/Image.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

TEST(CelAnimation, CelGridAndRectangles)
{
    Image image;
    image.m_Width = 100;
    image.m_Height = 40;
    image.m_NumCols = 4;
    image.m_NumRows = 2;
    EXPECT_EQ(image.GetCelWidth(), 25);
    EXPECT_EQ(image.GetCelHeight(), 20);
    // Cels are numbered row by row: with 4 columns, cel 5 is column 1 of row 1, hence (25, 20).
    EXPECT_EQ(image.GetCelRect(5), Rect(25, 20, 25, 20));
    // An image without an animation answers cel 0 for whatever time is given here.
    EXPECT_EQ(image.GetAnimCel(1000), 0);
}

// An empty per-frame list means the common delay of 100 applies throughout. The pairs at the end
// are a time and the cel expected then.
struct AnimationCase {
    int m_Type;
    int m_NumCels;
    int m_BeginDelay;
    std::vector<int> m_PerFrameDelay;
    int m_TotalTime;
    std::vector<std::pair<int, int>> m_TimeToCel;
};

class CelAnimationCases : public testing::TestWithParam<AnimationCase> { };

TEST_P(CelAnimationCases, ShowTheCelOfEachTime)
{
    AnimationCase const& c = GetParam();
    CelAnimation animation;
    animation.m_Type = c.m_Type;
    animation.m_FrameDelay = 100;
    animation.m_PerFrameDelay = c.m_PerFrameDelay;
    animation.Compute(c.m_NumCels, c.m_BeginDelay, 0);
    EXPECT_EQ(animation.m_TotalTime, c.m_TotalTime);
    for (auto const& [time, cel] : c.m_TimeToCel)
        EXPECT_EQ(animation.GetCel(time), cel) << "time " << time;
}

// Ping-pong over 3 cels plays 0, 1, 2, 1, so it lasts 400 and time 450 wraps to 50. In the list
// 50, 0, 70 the zero falls back to 100, giving 220. A begin delay of 500 replaces the first cel's
// delay: 500 + 3 x 100 = 800, and 1299 wraps to 499, still cel 0.
INSTANTIATE_TEST_SUITE_P(Cases, CelAnimationCases,
    testing::Values(AnimationCase{ CelAnimation::TYPE_PINGPONG, 3, 0, {}, 400,
                        { { 0, 0 }, { 150, 1 }, { 250, 2 }, { 350, 1 }, { 450, 0 } } },
        AnimationCase{ CelAnimation::TYPE_ONCE, 3, 0, {}, 300, { { 250, 2 }, { 300, 2 }, { 5000, 2 } } },
        AnimationCase{ CelAnimation::TYPE_LOOP, 3, 0, { 50, 0, 70 }, 220, { { 40, 0 }, { 160, 2 }, { 230, 0 } } },
        AnimationCase{ CelAnimation::TYPE_PINGPONG, 1, 0, {}, 100, { { 0, 0 }, { 250, 0 } } },
        AnimationCase{ CelAnimation::TYPE_LOOP, 4, 500, {}, 800, { { 499, 0 }, { 500, 1 }, { 1299, 0 } } }));

TEST(CelAnimation, OnceWithPingPongMapHoldsTheLastMapEntry)
{
    CelAnimation animation;
    animation.m_Type = CelAnimation::TYPE_ONCE;
    animation.m_FrameDelay = 100;
    // The map has four entries at 100 each, so time 400 is just past its end. The answer is the
    // last entry, cel 1, and not cel 2, the highest of the three.
    animation.m_FrameMap = { 0, 1, 2, 1 };
    animation.Compute(3, 0, 0);
    EXPECT_EQ(animation.GetCel(400), 1);
    EXPECT_EQ(animation.GetCel(10000), 1);
}

TEST(CelAnimation, ImageCopiesTakeADeepCopyOfTheAnimation)
{
    Image image;
    image.m_Animation = std::make_unique<CelAnimation>();
    image.m_Animation->m_FrameMap = { 3, 2 };
    image.m_FilePath = "a.png";
    image.m_Drawn = true;
    Image copy(image);
    ASSERT_NE(copy.m_Animation, nullptr);
    EXPECT_NE(copy.m_Animation.get(), image.m_Animation.get());
    EXPECT_EQ(copy.m_Animation->m_FrameMap, image.m_Animation->m_FrameMap);
    // The path and the drawn flag belong to the one image and start afresh in the copy, unlike the
    // animation.
    EXPECT_TRUE(copy.m_FilePath.empty());
    EXPECT_FALSE(copy.m_Drawn);
}
