// The titles that open a level and the closing text that ends it: when they
// appear, where they rest, when they fall away and when the level starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/Font.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/features/BonusClockEffect.h"
#include "game/play/features/DropTitle.h"
#include "game/play/features/LevelComplete.h"
#include "game/play/features/StartLevel.h"
#include "tests/game/play/grid/GridFixture.h"

namespace {

using namespace kelvo::level_effects;

// Each test starts from the settings, campaign records and level written here. Both settings
// objects are globals, so a test that needs other values changes them before it builds its effect,
// and the next test's constructor sets them back.
class LevelTitles : public GridFixture {
protected:
    LevelTitles()
    {
        AddSystemFont("FONT_BIG", "DejaVu Sans", 20);
        Load();
        // Assigning a default object first clears the fields not set below, so nothing another
        // test wrote into this global carries over. The same holds for g_LevelComplete.
        g_LevelStart = LevelStartSettings();
        g_LevelStart.m_StartDropLevel = 100.0f;
        g_LevelStart.m_StartDropLocation = 200.0f;
        g_LevelStart.m_StartDropDown = 3000.0f;
        g_LevelStart.m_DropTime = 600.0f;
        g_LevelStart.m_DropPause = 40.0f;
        g_LevelStart.m_StartVel = 100.0f;
        g_LevelStart.m_DropCoords = Engine::Vector2(512.0f, 300.0f);
        g_LevelComplete = LevelCompleteSettings();
        g_LevelComplete.m_DropTime = 400;
        g_LevelComplete.m_DropPause = 30;
        g_LevelComplete.m_StartDrop = 600;
        g_LevelComplete.m_CompleteTime = 5000;
        g_LevelComplete.m_BreakTime = 5000;
        g_LevelComplete.m_DropCoords = Engine::Vector2(400.0f, 330.0f);
        g_LevelComplete.m_DropText = "Done";
        m_Location.m_Name = std::string("Bay");
        // The campaign's records are static and point at this fixture's m_Location, so they are
        // made anew for each test. The record pointers are taken only after this assign, which
        // replaces the elements.
        kelvo::CCampaign::m_Levels.assign(3, kelvo::CCampaign::CLevelInfo());
        for (size_t i = 0; i < 3; ++i) {
            kelvo::CCampaign::m_Levels[i].m_Number = static_cast<int32_t>(i) + 1;
            kelvo::CCampaign::m_Levels[i].m_Location = &m_Location;
        }
        kelvo::CCampaign::m_Levels[0].m_Name = std::string("Floe");
        kelvo::CCampaign::m_Levels[1].m_Name = std::string("Cove");
        // This record has a name but no location, for the test of the fallback texts. The third
        // record gets no name here; the click test gives it one.
        kelvo::CCampaign::m_Levels[1].m_Location = nullptr;
        Level().m_LevelInfo = &kelvo::CCampaign::m_Levels[0];
    }

    kelvo::CLevel& Level() { return m_Play.m_Level; }

    // A title that has not been made reads as an empty string, so the step tables can write "" for
    // it and need no separate null check.
    static std::string TextOf(kelvo::CTextDropEffect const* title)
    {
        std::string text;
        if (title) {
            for (auto const& letter : title->m_Letters)
                text += letter.m_Text;
        }
        return text;
    }

    // The font must be loaded, since the lookup is dereferenced unchecked. Expected positions use
    // this height because it depends on the installed font.
    static float Height() { return static_cast<float>(kelvo::FindFontResource("FONT_BIG")->GetHeight()); }

    kelvo::CCampaign::CLocationInfo m_Location;
};

TEST_F(LevelTitles, TheNamesDropInAtTheirTimesRestAroundTheCoordsAndTheLevelStartsWhenTheSlowerHasGone)
{
    ASSERT_GT(Height(), 0.0f);
    CStartLevel start(Level());
    // Level "Floe" (4 letters) and location "Bay" (3 letters): the drop-away
    // at 3000 ends with the longer name, (4 - 1) x 40 + 600 ms later.
    struct Step {
        // An absolute time in milliseconds since the effect began, not the length of the step.
        float until;
        char const* level;
        char const* location;
        bool droppedOut;
        bool started;
    };
    Step const steps[] = {
        { 99.0f, "", "", false, false },
        { 100.0f, "Floe", "", false, false },
        { 199.0f, "Floe", "", false, false },
        { 200.0f, "Floe", "Bay", false, false },
        { 2999.0f, "Floe", "Bay", false, false },
        { 3000.0f, "Floe", "Bay", true, false },
        { 3719.0f, "Floe", "Bay", true, false },
        { 3720.0f, "Floe", "Bay", true, true },
    };
    for (Step const& step : steps) {
        // The effect adds up its own time, so the difference is what is left until the wanted
        // moment: from 99 to 100 it passes 1. Whole milliseconds of this size are exact in a
        // float, so neighbours such as 3719 and 3720 really fall on either side of the limit.
        start.Update(step.until - start.m_Time);
        EXPECT_EQ(TextOf(start.m_LevelTitle.get()), step.level) << step.until;
        EXPECT_EQ(TextOf(start.m_LocationTitle.get()), step.location) << step.until;
        EXPECT_EQ(start.m_DroppedOut, step.droppedOut) << step.until;
        EXPECT_EQ(Level().m_Started, step.started) << step.until;
    }
    // "Bay" alone would be gone at 3000 + 2 x 40 + 600 = 3680, so 3720 shows that the later of the
    // two ends counts.
    EXPECT_FLOAT_EQ(start.m_EndTime, 3720.0f);
    EXPECT_TRUE(start.IsFinished());
}

TEST_F(LevelTitles, RestingTitlesAreCentredOnTheCoordsTheLocationAboveTheLevel)
{
    CStartLevel start(Level());
    // 1500 lies well after both starts, 100 and 200, and before the drop-away at 3000, so the
    // names are read at rest.
    start.Update(1500.0f);
    ASSERT_TRUE(start.m_LevelTitle && start.m_LocationTitle);
    float const h = Height();
    // The two lines sit half a font height either side of y = 300, cut to whole pixels: with a
    // height of 24 the level rests at 312 and the location above it at 288.
    for (auto const& [title, y] : { std::pair(start.m_LevelTitle.get(), static_cast<int>(300.0f + h * 0.5f)),
             std::pair(start.m_LocationTitle.get(), static_cast<int>(300.0f - h * 0.5f)) }) {
        auto const& first = title->m_Letters.front();
        EXPECT_NEAR(first.m_Y, static_cast<float>(y), 3.0f) << "bobbing around its resting line";
        EXPECT_EQ(first.m_Color, Engine::Color(255, 255, 255, 255));
        // The integer division matters for odd widths: a text 45 wide starts at 512 - 22 = 490,
        // not at 489.5. Bobbing moves only y, so x is compared without the wide tolerance.
        int const width = title->m_Font->StringWidth(TextOf(title));
        EXPECT_FLOAT_EQ(first.m_X, 512.0f - static_cast<float>(width / 2));
    }
}

TEST_F(LevelTitles, AClickDropsTheNamesInHalfTheFallAndEqualNamesEndTogether)
{
    Level().m_LevelInfo = &kelvo::CCampaign::m_Levels[2];
    // "Gap" is as long as "Bay", so neither name outlasts the other. The record is changed before
    // the effect is built.
    kelvo::CCampaign::m_Levels[2].m_Name = std::string("Gap");
    CStartLevel start(Level());
    // Clicks count from 600 on: the location's start at 200 plus 400, which is m_DropTime of
    // g_LevelComplete and not the 600 of g_LevelStart. The refused click at 599 must leave the
    // effect as it was, or the next one would not give the expected end.
    start.Update(599.0f);
    EXPECT_FALSE(start.OnMouseDown(0, 0, 1, nullptr)) << "before the later start plus the closing text's fall";
    start.Update(1.0f);
    EXPECT_TRUE(start.OnMouseDown(0, 0, 1, nullptr));
    // Both names have three letters: each falls away in (3 - 1) x 40 + 300 ms.
    EXPECT_FLOAT_EQ(start.m_EndTime, 600.0f + 380.0f);
    start.Update(380.0f);
    EXPECT_TRUE(Level().m_Started);
    // Letters that have fallen away stop one font height below y = 768.
    float const below = 768.0f + Height();
    for (auto const& letter : start.m_LevelTitle->m_Letters)
        EXPECT_FLOAT_EQ(letter.m_Y, below);
}

TEST_F(LevelTitles, MissingRecordsNameThemselvesAndADropAwayBeforeAnyTitleStartsTheLevelAtOnce)
{
    Level().m_LevelInfo = &kelvo::CCampaign::m_Levels[1]; // no location
    CStartLevel noLocation(Level());
    // 200 is the later of the two starts, so one update makes both titles.
    noLocation.Update(200.0f);
    EXPECT_EQ(TextOf(noLocation.m_LevelTitle.get()), "Cove");
    EXPECT_EQ(TextOf(noLocation.m_LocationTitle.get()), "Cannot find location title!");

    kelvo::CCampaign::CLevelInfo stray;
    // The campaign holds the numbers 1 to 3, so 9 matches no record and both titles show their
    // fallback texts. The record lives until the end of the test, longer than the effect that
    // reads it.
    stray.m_Number = 9;
    Level().m_LevelInfo = &stray;
    CStartLevel noRecord(Level());
    noRecord.Update(200.0f);
    EXPECT_EQ(TextOf(noRecord.m_LevelTitle.get()), "Cannot find level title!");
    EXPECT_EQ(TextOf(noRecord.m_LocationTitle.get()), "Cannot find location title!");

    // Settings that drop the titles away before they are due: none is made and
    // the level starts on the drop-away.
    Level().m_LevelInfo = &kelvo::CCampaign::m_Levels[0];
    // 50 comes before both starts, 100 and 200. With no letters to wait for, the end is the
    // drop-away itself.
    g_LevelStart.m_StartDropDown = 50.0f;
    CStartLevel early(Level());
    early.Update(50.0f);
    EXPECT_TRUE(early.IsFinished());
    EXPECT_TRUE(Level().m_Started);
    EXPECT_FALSE(early.m_LevelTitle || early.m_LocationTitle);
}

TEST_F(LevelTitles, TheClosingTextDropsInAtItsTimeToTheCoords)
{
    CLevelComplete complete(Level(), Level().m_Pipeline, Level().m_GridContainer);
    complete.Update(599.0f);
    EXPECT_FALSE(complete.m_Text);
    complete.Update(1.0f);
    ASSERT_TRUE(complete.m_Text);
    EXPECT_EQ(TextOf(complete.m_Text.get()), "Done");
    // The last letter lands (3 x 30 + 400) ms after the text appeared.
    complete.Update(490.0f);
    EXPECT_NEAR(complete.m_Text->m_Letters.back().m_Y, 330.0f, 3.0f);
    EXPECT_LT(complete.m_Text->m_Letters.front().m_X, 400.0f);
}

TEST_F(LevelTitles, EachClosingStepStartsOnceAtItsOwnTime)
{
    // A reference to the global, so these values reach the effect built below. The times lie 100
    // apart to let each row of the table switch on one step alone.
    LevelCompleteSettings& s = g_LevelComplete;
    s.m_StartFade = 100;
    s.m_StartFlash = 200;
    s.m_GridFadeStart = 300;
    s.m_StartDrop = 400;
    s.m_CompleteTime = 500;
    CLevelComplete complete(Level(), Level().m_Pipeline, Level().m_GridContainer);
    struct Step {
        float until;
        bool fade, flash, gridFade, text, finished;
    };
    Step const steps[] = {
        { 99.0f, false, false, false, false, false },
        { 100.0f, true, false, false, false, false },
        { 199.0f, true, false, false, false, false },
        { 200.0f, true, true, false, false, false },
        { 300.0f, true, true, true, false, false },
        { 399.0f, true, true, true, false, false },
        { 400.0f, true, true, true, true, false },
        { 499.0f, true, true, true, true, false },
        { 500.0f, true, true, true, true, true },
    };
    for (Step const& step : steps) {
        // The flags stay set once their time has come, so every row repeats the true values of the
        // rows before it.
        complete.Update(step.until - complete.m_Time);
        EXPECT_EQ(complete.m_FadeStarted, step.fade) << step.until;
        EXPECT_EQ(complete.m_FlashStarted, step.flash) << step.until;
        EXPECT_EQ(complete.m_GridFadeStarted, step.gridFade) << step.until;
        EXPECT_EQ(complete.m_Text != nullptr, step.text) << step.until;
        EXPECT_EQ(complete.IsFinished(), step.finished) << step.until;
    }
}

TEST_F(LevelTitles, AClockWithoutTimeEndsAtOnce)
{
    Level().m_State = kelvo::CLevel::NORMAL;
    Level().m_TimeLeft = 0.0f;
    CBonusClockEffect clock(Level(), 0);
    // With no time left the effect is over from its construction, before any update. A later
    // update must not make it tick, hence the check that m_Tick is still 0.
    EXPECT_TRUE(clock.IsFinished());
    clock.Update(1000.0f);
    EXPECT_FLOAT_EQ(clock.m_Tick, 0.0f);
}

}
