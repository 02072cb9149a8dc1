// The statistics after a level, stepped by 10 ms as the game steps them: the
// pause, the pearls counted into score after the campaign's last level only,
// the medals lit one after another with their sounds, the record with its
// caption, the replay question; and the bonus level's time counted into score.
#include "game/screens/player/StatisticWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "game/core/windows/Hint.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/player/Profile.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/player/RecordsFixture.h"

namespace {

using kelvo::CStatisticWindow;

constexpr int kReturnKey = 13;

// Compares alpha as well, so a change in transparency alone counts as a different colour.
bool Same(Engine::Color const& a, Engine::Color const& b)
{
    return a.m_Red == b.m_Red && a.m_Green == b.m_Green && a.m_Blue == b.m_Blue && a.m_Alpha == b.m_Alpha;
}

// Drives real windows without a running game loop. A test calls Finish first, since the window
// takes its score and medals from the current profile and player, then makes the window and steps
// it with Run or Update. Settings are changed through UseSettings, and a test that goes through
// several cases calls ResetPlayers between them.
class StatisticWindow : public RecordsTest {
protected:
    // What a run of the window showed, in ms since it was made: when each
    // medal (sun, star, fish, crown) first left its dark colour (-1: never),
    // and each sound with its time.
    struct Timeline {
        std::vector<int> m_Lit = std::vector<int>(4, -1);
        // The time comes first, then the sound's id as GetSoundId gives it.
        std::vector<std::pair<int, int>> m_Sounds;
    };

    // A current profile and the finished level's record: no blizzard, no
    // bonus, every animal of the level freed.
    kelvo::CProfile& Finish(int32_t levelIndex, int32_t animalsFreed)
    {
        // The score of 1200 set below is the base of the sums in the tests, such as 1300 after one
        // pearl.
        kelvo::CProfile& profile = AddCurrentProfile("Anna", false);
        profile.StartNewGame();
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_LevelNumber = levelIndex;
        player.m_Statistic.m_Score = 1200;
        player.m_Statistic.m_AnimalsFreed = animalsFreed;
        player.m_Statistic.m_PlayTime = 75500.0f;
        return profile;
    }

    // Makes one Update for each 10 ms, so 490 ms are 49 updates. Times count from this call: a
    // second Run goes on with the same window but starts again at 10.
    Timeline Run(CStatisticWindow& window, int milliseconds)
    {
        Timeline timeline;
        // Skips the sounds played before this run, such as those of an earlier window.
        size_t heard = m_Sounds->m_Played.size();
        for (int t = 10; t <= milliseconds; t += 10) {
            window.Update();
            // m_Lit has four entries, so the window must not have more than four medals.
            for (size_t slot = 0; slot < window.m_Medals.size(); ++slot) {
                kelvo::CLightUpImage const& medal = window.m_Medals[slot].m_LightUp;
                // Only the first change is kept; later steps of the light-up do not move the time.
                if (timeline.m_Lit[slot] < 0 && !Same(medal.m_Color, medal.m_DarkColor))
                    timeline.m_Lit[slot] = t;
            }
            for (; heard < m_Sounds->m_Played.size(); ++heard)
                timeline.m_Sounds.emplace_back(t, static_cast<int>(m_Sounds->m_Played[heard]));
        }
        return timeline;
    }

    int Sound(char const* id) { return m_App->GetSoundId(id); }
};

}

TEST_F(StatisticWindow, TheMedalsLightUpOneAfterAnotherWithTheirSounds)
{
    struct Case {
        char const* m_What;
        bool m_Blizzard;
        int32_t m_Freed;
        // Lit times after the first medal's, by slot (-1: not awarded).
        std::vector<int> m_Lit;
        // In the order played and for awarded medals only, unlike m_Lit, which has an entry for
        // every slot.
        std::vector<char const*> m_Sounds;
    };
    // The sun, star and fish follow each other by 280 ms, and the crown comes 780 ms after the
    // last of them: 560 + 780 = 1340. A medal not awarded takes no time, so in the second case the
    // star is first and the crown follows at 780.
    Case const cases[] = {
        { "all four", false, 3, { 0, 280, 560, 1340 },
            { "SOUND_MEDAL1", "SOUND_MEDAL2", "SOUND_MEDAL3", "SOUND_MEDAL1" } },
        // A blizzard takes the sun, a level without freed animals the fish.
        { "star and crown", true, 0, { -1, 0, -1, 780 }, { "SOUND_MEDAL1", "SOUND_MEDAL2" } },
    };
    for (Case const& c : cases) {
        kelvo::CProfile& profile = Finish(kLevels - 1, c.m_Freed);
        kelvo::CPlayerInfo::Instance().m_Statistic.m_FeedbackOccurred = c.m_Blizzard;
        CStatisticWindow window(kLevels - 1);
        Timeline const timeline = Run(window, 3000);
        int first = -1;
        // Finds the earliest medal lit, passing over the -1 entries. All expected times are
        // relative to it, so the test does not depend on the exact length of the pause.
        for (int lit : timeline.m_Lit) {
            if (lit >= 0 && (first < 0 || lit < first))
                first = lit;
        }
        ASSERT_GE(first, 500) << c.m_What << ": nothing lights before the pause has passed";
        for (size_t slot = 0; slot < 4; ++slot) {
            int const lit = timeline.m_Lit[slot] < 0 ? -1 : timeline.m_Lit[slot] - first;
            EXPECT_EQ(lit, c.m_Lit[slot]) << c.m_What << ", medal " << slot;
        }
        ASSERT_EQ(timeline.m_Sounds.size(), c.m_Sounds.size()) << c.m_What;
        // A light-up takes 80 ms: its first step shows at 10, its sound at 80.
        int const firstSound = timeline.m_Sounds[0].first;
        EXPECT_EQ(firstSound - first, 70) << c.m_What;
        std::vector<int> soundTimes;
        // Each sound ends a light-up of the same length, so the sounds are spaced like the medals.
        // The second case leaves { 0, 780 }.
        for (size_t slot = 0; slot < 4; ++slot) {
            if (c.m_Lit[slot] >= 0)
                soundTimes.push_back(c.m_Lit[slot]);
        }
        for (size_t i = 0; i < c.m_Sounds.size(); ++i) {
            EXPECT_EQ(timeline.m_Sounds[i].first - firstSound, soundTimes[i]) << c.m_What << ", sound " << i;
            EXPECT_EQ(timeline.m_Sounds[i].second, Sound(c.m_Sounds[i])) << c.m_What << ", sound " << i;
        }
        // The medals are the profile's now: fish 1, star 2, sun 4, and the crown.
        EXPECT_EQ(profile.m_Medals[kLevels - 1], (c.m_Blizzard ? 0 : 4) | 2 | (c.m_Freed > 0 ? 1 : 0)) << c.m_What;
        EXPECT_TRUE(profile.HasCrown()) << c.m_What;
        // The next case must win its crown anew; one already held would not be awarded again.
        ResetPlayers();
    }
}

TEST_F(StatisticWindow, ALevelWithoutFreedAnimalsNeverGivesTheFish)
{
    kelvo::CProfile& profile = Finish(3, 0);
    // No animal was missed, so only the count of zero freed animals can withhold the fish.
    kelvo::CPlayerInfo::Instance().m_Statistic.m_AnimalMissed = false;
    CStatisticWindow window(3);
    Timeline const timeline = Run(window, 2000);
    EXPECT_FALSE(window.m_Medals[CStatisticWindow::SLOT_FISH].m_Awarded);
    EXPECT_EQ(timeline.m_Lit[CStatisticWindow::SLOT_FISH], -1);
    EXPECT_EQ(profile.m_Medals[3], 4 | 2);
    // Not the last level: no crown either, and it stays hidden.
    EXPECT_FALSE(profile.HasCrown());
    EXPECT_TRUE(Same(window.m_Medals[CStatisticWindow::SLOT_CROWN].m_LightUp.m_Color, Engine::Color(0, 0, 0, 0)));
}

TEST_F(StatisticWindow, ACrownHeldBeforeStandsFromTheStartAndIsNotAwardedAgain)
{
    kelvo::CProfile& profile = Finish(kLevels - 1, 0);
    // Must be set before the window is made, which shows a held crown from its first moment.
    profile.SetCrown();
    // A used bonus rules out the star, the blizzard the sun and zero freed animals the fish, so
    // nothing is left to win.
    kelvo::CPlayerInfo::Instance().m_Statistic.m_AnyBonusUsed = true;
    kelvo::CPlayerInfo::Instance().m_Statistic.m_FeedbackOccurred = true;
    CStatisticWindow window(kLevels - 1);
    CStatisticWindow::CMedalItem const& crown = window.m_Medals[CStatisticWindow::SLOT_CROWN];
    EXPECT_TRUE(crown.m_Awarded);
    EXPECT_TRUE(Same(crown.m_LightUp.m_Color, Engine::Color(255, 255, 255, 255)));
    Timeline const timeline = Run(window, 2000);
    // With no medal to light, the window still has to reach its finished state.
    EXPECT_TRUE(window.m_Finished);
    EXPECT_TRUE(timeline.m_Sounds.empty()) << "no medal was won, the crown is not won again";
}

TEST_F(StatisticWindow, PearlsAreCountedIntoScoreOnlyAfterTheLastLevel)
{
    for (int32_t level : { 3, kLevels - 1 }) {
        Finish(level, 1);
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_Points = 3;
        CStatisticWindow window(level);
        // Taken when the window is made, before any pearl is counted.
        EXPECT_EQ(window.m_LevelScore, 1200);
        // Stops one update short of the 500 ms pause; the next Update is the fiftieth and the
        // first that may count.
        Run(window, 490);
        EXPECT_FALSE(window.m_Finished);
        // One pearl an update once the pause has passed: 100, 110, 120.
        window.Update();
        // On an ordinary level the pearls stay with the player, and the window finishes in the
        // update that ends the pause.
        if (level != kLevels - 1) {
            EXPECT_EQ(player.m_Points, 3) << "level " << level;
            EXPECT_EQ(player.m_Statistic.m_Score, 1200);
            EXPECT_TRUE(window.m_Finished);
        } else {
            EXPECT_EQ(player.m_Points, 2);
            EXPECT_FALSE(window.m_Finished) << "the medals wait for the pearls";
            EXPECT_TRUE(window.m_OkButton->m_Disabled);
            // Two more updates take the remaining pearls, worth 110 and 120, which brings the
            // score to 1530.
            window.Update();
            window.Update();
            EXPECT_EQ(player.m_Points, 0);
            EXPECT_EQ(player.m_Statistic.m_Score, 1200 + 100 + 110 + 120);
            EXPECT_TRUE(window.m_Finished);
            EXPECT_EQ(window.m_LevelScore, 1200) << "the level's own score stays as it was";
            // One sound for each pearl counted.
            EXPECT_EQ(Played("SOUND_COUNT"), 3);
        }
        ResetPlayers();
    }
}

TEST_F(StatisticWindow, MorePearlsASecondThanTheBalanceHoldsConvertOnlyTheBalance)
{
    Finish(kLevels - 1, 1);
    // At 250 pearls a second a 10 ms update is due more than two pearls, but the player has one.
    // Only that one may be paid, 1200 + 100, and the balance must not fall below zero.
    UseSettings({ { "pearl_speed", "250" } });
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    player.m_Points = 1;
    CStatisticWindow window(kLevels - 1);
    Run(window, 500);
    EXPECT_EQ(player.m_Points, 0);
    EXPECT_EQ(player.m_Statistic.m_Score, 1300);
}

TEST_F(StatisticWindow, TheButtonsWaitForTheCountAndADeclinedReplayLeavesTheWindowOpen)
{
    Finish(3, 1);
    CStatisticWindow window(3);
    ASSERT_NE(window.m_OkButton, nullptr);
    ASSERT_NE(window.m_ReplayButton, nullptr);
    // Still within the pause, so the Return key below must have no effect.
    Run(window, 300);
    EXPECT_TRUE(window.m_OkButton->m_Disabled);
    EXPECT_TRUE(window.m_ReplayButton->m_Disabled);
    window.KeyDown(kReturnKey);
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);
    // 600 ms in all, past the pause. Only the count holds the buttons back: they are enabled while
    // later medals have yet to light.
    Run(window, 300);
    EXPECT_FALSE(window.m_OkButton->m_Disabled);
    EXPECT_FALSE(window.m_ReplayButton->m_Disabled);

    // "No" to the question: the window stays, its buttons still enabled.
    Expect<kelvo::CStandardDialog>([](kelvo::CStandardDialog&) { return kelvo::CStandardDialog::BUTTON_RIGHT; });
    // The release asks the question at once, so the answer has to be registered before it.
    window.ButtonRelease(window.m_ReplayButton->m_Id);
    EXPECT_EQ(m_Asked, std::vector<int>{ kelvo::CStandardDialog::kDialogId });
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);
    EXPECT_FALSE(window.m_OkButton->m_Disabled);
    // "Yes": the level is played again.
    Expect<kelvo::CStandardDialog>([](kelvo::CStandardDialog&) { return kelvo::CStandardDialog::BUTTON_LEFT; });
    window.ButtonRelease(window.m_ReplayButton->m_Id);
    EXPECT_EQ(window.m_Result, CStatisticWindow::kReplay);

    // The first window already has its result, so Return is tried on a new one.
    CStatisticWindow again(3);
    Run(again, 600);
    again.KeyDown(kReturnKey);
    EXPECT_EQ(again.m_Result, CStatisticWindow::kContinue);
}

TEST_F(StatisticWindow, TheGameEntersTheRecordsOnceAndItsCaptionPulsesOrStands)
{
    Finish(3, 1);
    CStatisticWindow window(3);
    Run(window, 1000);
    kelvo::CRecordTable const& records = kelvo::CRecordTable::Instance();
    // One entry after a hundred updates: the game is handed to the records once, not at every
    // step.
    ASSERT_EQ(records.m_SendQueue.size(), 1u);
    EXPECT_EQ(records.m_SendQueue.front().m_Name, "Anna");
    EXPECT_EQ(records.m_LastRecord, 1);
    ASSERT_NE(window.m_Caption, nullptr);
    EXPECT_FALSE(kelvo::CPlayerInfo::Instance().m_GameCompleted) << "not the last level";

    // The caption's alpha at the window's time: sin(t / period * 6.28) * 74 + 180.
    auto const captionAlpha = [&](float elapsed) {
        window.m_Elapsed = elapsed;
        RecordingImage target;
        Engine::Graphics g(&target);
        window.Draw(&g);
        for (RecordingImage::Call const& call : target.m_Calls) {
            // The caption is recognised by the size of its source image alone, so the first
            // stretched image of that size is taken for it.
            if (call.m_Name == "stretch" && call.m_Source.m_Width == window.m_Caption->GetWidth()
                && call.m_Source.m_Height == window.m_Caption->GetHeight())
                return call.m_Color.m_Alpha;
        }
        return -1;
    };
    // These values fit a period of 1000 ms: 250 / 1000 * 6.28 = 1.57, whose sine is just under 1,
    // so 253.99 is cut to 253. At 1750 ms the sine is close to -1, giving 106.
    EXPECT_EQ(captionAlpha(250.0f), 253);
    EXPECT_EQ(captionAlpha(1750.0f), 106);
    // A period below 1 ms gives a steady caption.
    UseSettings({ { "new_record_period", "0" } });
    EXPECT_EQ(captionAlpha(250.0f), 180);
    EXPECT_EQ(captionAlpha(1750.0f), 180);
}

TEST_F(StatisticWindow, TheBonusLevelsCountSoundPlaysOncePerFourThousandUnits)
{
    Finish(4, 0);
    // 1000 units an update, 0.5 points a unit.
    kelvo::CBonusStatisticWindow window(true, 10500, 4);
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    EXPECT_EQ(player.m_Statistic.m_Score, 2200) << "a won bonus level earns 1000";
    EXPECT_EQ(player.m_Points, 1);
    EXPECT_EQ(window.m_Fish->m_Image.m_Id, "IMAGE_GUI_FISH_01");
    // 49 updates pass in the pause and the fiftieth counts the first 1000 units.
    for (int i = 0; i < 50; ++i)
        window.Update();
    EXPECT_EQ(window.m_TimeLeft, 10500 - 1000);
    // Of the 9500 units left, nine updates take 9000 and the tenth the last 500; the eleventh has
    // nothing to count and must change nothing.
    for (int i = 0; i < 11; ++i)
        window.Update();
    EXPECT_EQ(window.m_TimeLeft, 0);
    // 10500 units at half a point each are 5250 points.
    EXPECT_EQ(player.m_Statistic.m_Score, 2200 + 5250);
    EXPECT_EQ(Played("SOUND_COUNT"), 2) << "at 4000 and 8000 units";
    EXPECT_FALSE(window.m_OkButton->m_Disabled);
    EXPECT_TRUE(window.m_Fish->m_Lit);
    // The medal sound comes at the end of the 80 ms light-up, which ten updates cover.
    for (int i = 0; i < 10; ++i)
        window.Update();
    EXPECT_EQ(Played("SOUND_MEDAL1"), 1);
    EXPECT_EQ(kelvo::CRecordTable::Instance().m_SendQueue.size(), 1u) << "the game is offered once";

    // A lost bonus level lights no fish; the fifteenth level shows fish 03.
    kelvo::CBonusStatisticWindow lost(false, 0, 14);
    EXPECT_EQ(lost.m_Fish->m_Image.m_Id, "IMAGE_GUI_FISH_03");
    // Runs past the pause with no time to count; the OK button must still be enabled.
    for (int i = 0; i < 60; ++i)
        lost.Update();
    EXPECT_FALSE(lost.m_Fish->m_Lit);
    EXPECT_FALSE(lost.m_OkButton->m_Disabled);
}

TEST_F(StatisticWindow, ACountTooSlowForOneUnitAnUpdateStillEnds)
{
    Finish(4, 0);
    // At 50 units a second a 10 ms update is due only half a unit. Rounded down to zero, the count
    // would never move and the OK button would stay disabled.
    UseSettings({ { "time_speed", "50" } });
    kelvo::CBonusStatisticWindow window(false, 30, 4);
    // Allows the pause and then about one update for each of the 30 units, so the count must go by
    // whole units even at this speed.
    for (int i = 0; i < 50 + 30; ++i)
        window.Update();
    EXPECT_EQ(window.m_TimeLeft, 0);
    EXPECT_FALSE(window.m_OkButton->m_Disabled);
}

TEST_F(StatisticWindow, AClickOnAMedalAsksTheGamesEventScriptForItsHint)
{
    // The game's own event script, as the game runs it.
    std::filesystem::create_directories(m_Root / "scripts");
    std::filesystem::copy_file(DataFolder() / "scripts" / "events.lua", m_Root / "scripts" / "events.lua");
    Finish(3, 0);
    // Withholds the star but not the sun, so the two clicks cover an awarded medal and a missed
    // one.
    kelvo::CPlayerInfo::Instance().m_Statistic.m_AnyBonusUsed = true;
    CStatisticWindow window(3);
    Run(window, 600);
    CStatisticWindow::CMedalItem& sun = window.m_Medals[CStatisticWindow::SLOT_SUN];
    CStatisticWindow::CMedalItem& star = window.m_Medals[CStatisticWindow::SLOT_STAR];
    ASSERT_TRUE(sun.m_Awarded);
    ASSERT_FALSE(star.m_Awarded);
    for (CStatisticWindow::CMedalItem* medal : { &sun, &star }) {
        Engine::TRect<int32_t> const& rect = medal->m_Rect;
        // Presses the middle of the medal without moving the mouse there first; the press alone
        // must mark it hovered and create its hint.
        window.MouseDownClicks(rect.m_X + rect.m_Width / 2, rect.m_Y + rect.m_Height / 2, 1);
        EXPECT_TRUE(medal->m_Hovered);
        ASSERT_NE(medal->m_Hint->m_Hint, nullptr);
    }
    // Both texts are read after both clicks, so the sun's hint must still exist once the star's
    // has been made.
    EXPECT_EQ(sun.m_Hint->m_Hint->m_Text.GetResolved(), "The sun: no blizzard struck the level.");
    EXPECT_EQ(star.m_Hint->m_Hint->m_Text.GetResolved(), "The star goes to a level won without bonuses.");
    // Outside the medals the press goes on to the window.
    window.MouseDownClicks(1, 1, 1);
}
