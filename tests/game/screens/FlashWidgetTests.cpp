// The game's Flash widget without a Flash player: it sits where it was put,
// takes no size from a movie that never starts, draws nothing, and keeps its
// control at its own place and size.
#include "game/screens/FlashWidget.h"

#include <gtest/gtest.h>

#include "engine/controls/FlashWidget.h"
#include "engine/graphics/Graphics.h"
#include "tests/game/core/RecordingImage.h"

using kelvo::CFlashWidget;

TEST(FlashWidget, AMovieThatNeverStartsGivesABlankWidgetOfNoSize)
{
    CFlashWidget widget("movies/intro.swf", Engine::Vector2(12.7f, 30.2f));
    EXPECT_EQ(widget.m_X, 12);
    EXPECT_EQ(widget.m_Y, 30);
    EXPECT_EQ(widget.m_Width, 0);
    EXPECT_EQ(widget.m_Height, 0);
    EXPECT_EQ(widget.m_File, "movies/intro.swf");
    EXPECT_STREQ(widget.GetTypeName(), "CFlashWidget");
    EXPECT_EQ(widget.m_Flash->m_BackgroundColor, Engine::Color(255, 255, 255, 255));

    widget.Resize(1, 2, 30, 40);
    widget.UpdateF(0.5f);
    RecordingImage target;
    Engine::Graphics g(&target);
    widget.Draw(&g);
    EXPECT_TRUE(target.m_Calls.empty());
    EXPECT_TRUE(widget.m_WaitFirstFrames);
}

TEST(FlashWidget, TheControlMovesAndResizesWithTheWidget)
{
    CFlashWidget widget("intro.swf", Engine::Vector2(0.0f, 0.0f));
    widget.Resize(1, 2, 30, 40);
    EXPECT_EQ(widget.m_Flash->GetRect(), Engine::Rect(1, 2, 30, 40));
    widget.Move(5, 6);
    EXPECT_EQ(widget.GetRect(), Engine::Rect(5, 6, 30, 40));
    EXPECT_EQ(widget.m_Flash->GetRect(), Engine::Rect(5, 6, 30, 40));
    // Loading another movie without resizing keeps the size.
    widget.Load("other.swf", false);
    EXPECT_EQ(widget.m_File, "other.swf");
    EXPECT_EQ(widget.m_Width, 30);
}
