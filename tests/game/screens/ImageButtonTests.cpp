// The info panel's image buttons (locks, stock, press animation, clock,
// badge, drawing) and the hint area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/campaign/Campaign.h"
#include "game/play/element/Bonus.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ImageButton.h"
#include "tests/game/core/EventScript.h"
#include "tests/game/core/TestResources.h"

namespace {

using kelvo::CImage;
using kelvo::CImageButton;

constexpr int32_t kSize = 100;

// The player and the campaign's bonus table are shared and outlive a test, so the constructor
// gives them known values and the destructor clears the table. A test changes them, calls UpdateF
// or another button method, then reads the button's fields or counts drawn pixels.
class ImageButtons : public TestResources {
protected:
    ImageButtons()
    {
        // The clock's shade: a black square the size of the button.
        AddImage("IMAGE_GUI_BUTTON_SHADOW", kSize, kSize, [](int, int) { return 0xFF000000u; });
        // The strip is 40 pixels wide in four columns, so a cel is 10 wide, and four cels of 100
        // ms make a press animation of 400 ms. Tests below rely on both numbers.
        AddImage(
            "PRESS", 40, 10, [](int, int) { return 0xFFFF0000u; }, "cols=\"4\" anim=\"once\" framedelay=\"100\"");
        AddImage("FRONT", 20, 10, [](int, int) { return 0xFF00FF00u; });
        AddSystemFont("FONT_BADGE", "DejaVu Sans", 12);
        AddConstant("info_panel", "bonus_count_font", "FONT_BADGE");
        AddConstant("can_buy_bonus_level", "1", "1");
        Load();
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_BonusCount.fill(0);
        player.m_Points = 0;
        player.m_LevelNumber = 0;
        // A snail costs 20 pearls.
        kelvo::CCampaign::m_Bonuses.assign(10, kelvo::BonusInfo());
        kelvo::CCampaign::m_Bonuses[kelvo::CBonus::SNAIL].m_Cost = 20;
        // A click is recorded as the id and the blocked flag, so a refused press of button 6
        // becomes "6 true". The list starts empty, so a test reads its own presses alone.
        RunEventScript("clicks = {} function on_mouse_click(id, x, y, cursor, blocked)"
                       " clicks[#clicks + 1] = id .. ' ' .. tostring(blocked) end");
    }

    ~ImageButtons() override { kelvo::CCampaign::m_Bonuses.clear(); }

    // A stock button of slot 1 (or a buy button), 100 x 100 at (0, 0), with
    // a press animation and no front image.
    std::unique_ptr<CImageButton> MakeButton(int32_t slot = 1, bool isBuy = false)
    {
        auto button
            = std::make_unique<CImageButton>(6, nullptr, CImage(nullptr, 0, 0), CImage("PRESS"), 0.0f, slot, isBuy);
        button->Resize(0, 0, kSize, kSize);
        return button;
    }

    // Draws the button alone on a white canvas, without the plain look's
    // frame; returns the canvas.
    static std::unique_ptr<Engine::MemoryImage> Drawn(CImageButton& button)
    {
        // The flag stays set on the button after the call. The white fill below is the reference
        // for Marked, which takes any other colour as drawn.
        button.m_NoFrame = true;
        auto canvas = std::make_unique<Engine::MemoryImage>();
        canvas->Create(kSize, kSize);
        std::fill(canvas->GetBits(), canvas->GetBits() + kSize * kSize, 0xFFFFFFFFu);
        Engine::Graphics g(canvas.get());
        button.Draw(&g);
        return canvas;
    }

    // How many pixels of the rectangle differ from white.
    static int Marked(Engine::MemoryImage& canvas, int x, int y, int width, int height)
    {
        // The index assumes a canvas kSize pixels wide and no bounds are checked, so the rectangle
        // must lie inside it. A comparison adds 0 or 1, so the faintest blend counts as much as
        // solid black.
        int count = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column)
                count += canvas.GetBits()[row * kSize + column] != 0xFFFFFFFFu;
        }
        return count;
    }
};

TEST_F(ImageButtons, ALockedButtonIgnoresSetDisabledAndRefusesPressesThatItStillReports)
{
    auto button = MakeButton();
    kelvo::CPlayerInfo::Instance().m_BonusCount[1] = 2;
    button->m_Locked = true;
    button->SetDisabled(true);
    EXPECT_FALSE(button->m_Disabled);
    EXPECT_FALSE(button->PressTest(5, 5, nullptr));
    EXPECT_FALSE(button->m_ClickRunning);

    button->m_Locked = false;
    EXPECT_TRUE(button->PressTest(5, 5, nullptr));
    EXPECT_TRUE(button->m_ClickRunning) << "the press animation starts";
    EXPECT_FLOAT_EQ(button->m_ClickDuration, 400.0f) << "four cels of 100 ms";
    RunEventScript("seen = table.concat(clicks, ',')");
    // The first entry is the press made while locked, which returned false yet ran the script; the
    // second is the accepted one.
    EXPECT_EQ(EventScriptText("seen"), "6 true,6 false");

    // The animation runs for its 400 ms; an update of fraction 1 is 10 ms.
    for (int i = 0; i < 39; ++i)
        button->UpdateF(1.0f);
    // 39 updates make 390 ms, so the animation still runs; the 40th reaches 400 ms and ends it.
    EXPECT_TRUE(button->m_ClickRunning);
    button->UpdateF(1.0f);
    EXPECT_FALSE(button->m_ClickRunning);
}

TEST_F(ImageButtons, StockAndPurchaseDecideAvailabilityAndTheHandCursor)
{
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    auto stock = MakeButton(1, false);
    auto buy = MakeButton(1, true);
    // UpdateF works out the availability and the hand cursor, so a change to the player shows on
    // the button after the next update.
    stock->UpdateF(1.0f);
    buy->UpdateF(1.0f);
    EXPECT_TRUE(stock->m_Unavailable) << "no snail in stock";
    EXPECT_FALSE(stock->m_HandCursor);
    EXPECT_TRUE(buy->m_Unavailable) << "no pearls to pay with";

    player.m_BonusCount[1] = 1;
    player.m_Points = 1000;
    stock->UpdateF(1.0f);
    buy->UpdateF(1.0f);
    EXPECT_FALSE(stock->m_Unavailable);
    EXPECT_TRUE(stock->m_HandCursor);
    EXPECT_FALSE(buy->m_Unavailable);

    // A locked button keeps what the panel set.
    player.m_BonusCount[1] = 0;
    stock->m_Locked = true;
    // With stock 0 the unlocked button became unavailable at the top of this test; here the lock
    // makes the update leave the field at false.
    stock->UpdateF(1.0f);
    EXPECT_FALSE(stock->m_Unavailable);
}

TEST_F(ImageButtons, TheClockCoversTheDiscAtFirstHalfOfItHalfWayAndVanishesAtTheEnd)
{
    auto button = MakeButton(-1);
    button->StartClock(10000, -1);
    EXPECT_FLOAT_EQ(button->m_ClockTotal, 10000.0f);
    // The shade at alpha 100 darkens the whole button, then its right half
    // (the sector from 180 to 360 degrees lies left of the centre).
    auto full = Drawn(*button);
    EXPECT_EQ(Marked(*full, 0, 0, kSize, kSize), kSize * kSize);
    // Half of the 10000 ms is left, so columns 0 to 49 are covered, 5000 pixels, and columns 51 to
    // 99 are clear. Column 50, on the dividing line, is in neither count.
    button->UpdateClock(5000.0f);
    auto half = Drawn(*button);
    EXPECT_EQ(Marked(*half, 0, 0, kSize / 2, kSize), kSize * kSize / 2);
    EXPECT_EQ(Marked(*half, kSize / 2 + 1, 0, kSize / 2 - 1, kSize), 0);
    button->UpdateClock(5000.0f);
    EXPECT_FLOAT_EQ(button->m_ClockTotal, 0.0f);
    EXPECT_EQ(Marked(*Drawn(*button), 0, 0, kSize, kSize), 0);

    // Time added to a running clock extends it; the total follows it.
    button->StartClock(4000, -1);
    button->UpdateClock(1000.0f);
    // 4000 less 1000 leaves 3000, and 10000 more gives 13000. The total rises from 4000 to the
    // same 13000, so the clock is full again.
    button->StartClock(10000, -1);
    EXPECT_FLOAT_EQ(button->m_ClockRemaining, 13000.0f);
    EXPECT_FLOAT_EQ(button->m_ClockTotal, 13000.0f);
}

TEST_F(ImageButtons, AnEmptyStockDrawsDisabledWithTheBadgeAndLeavesTheFlagAsItWas)
{
    auto button = MakeButton(1, false);
    button->UpdateF(1.0f);
    ASSERT_TRUE(button->m_Unavailable);
    auto canvas = Drawn(*button);
    EXPECT_FALSE(button->m_Disabled) << "the disabled look is for the draw only";
    EXPECT_GT(Marked(*canvas, 44, 60, 20, 16), 0) << "the badge \"00\" at (44, 74)";

    auto buy = MakeButton(1, true);
    EXPECT_EQ(Marked(*Drawn(*buy), 44, 60, 20, 16), 0) << "a buy button shows no badge";

    button->m_Hidden = true;
    button->StartClock(1000, -1);
    EXPECT_EQ(Marked(*Drawn(*button), 0, 0, kSize, kSize), 0) << "hidden: no clock, no badge";
}

TEST_F(ImageButtons, FrontImagesAreScaledToTheFrontWidth)
{
    CImageButton button(6, nullptr, CImage("FRONT"), CImage("PRESS"), 50.0f, -1, false);
    // 50 divided by the 20 pixels of the front image is 2.5; divided by one cel, 40 / 4 = 10, it
    // is 5. The whole strip would give 1.25.
    EXPECT_FLOAT_EQ(button.m_NormalIcon.m_Scale, 2.5f);
    EXPECT_FLOAT_EQ(button.m_ClickIcon.m_Scale, 5.0f) << "a cel of the press image is 10 wide";
}

TEST(HintWidget, PutsItsControlAtTheCentreOfItsRectangle)
{
    kelvo::CHintWidget widget(0, 10, 20, 100, 40);
    EXPECT_EQ(widget.m_HintControl.m_Id, 0);
    // The centre is 10 + 100 / 2 = 60 and 20 + 40 / 2 = 40.
    EXPECT_EQ(widget.m_HintControl.m_Pos, Engine::Vector2(60.0f, 40.0f));
    EXPECT_EQ(widget.m_X, 10);
    EXPECT_EQ(widget.m_Height, 40);
}

}
