// What a level start shows: the help windows and the story texts, each once
// per game, chosen by the level's place in the campaign.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/campaign/LevelEffectSettings.h"
#include "game/core/app/Random.h"
#include "game/core/windows/StandardDialog.h"
#include "game/screens/LevelStartTexts.h"
#include "game/screens/Play.h"
#include "tests/game/play/grid/GridFixture.h"

namespace {

using NameList = std::vector<std::string>;
using namespace kelvo::level_start_texts;

// The texts of a start as "help 1", "help 2" and dialog names.
std::vector<std::string> Names(std::vector<Text> const& texts)
{
    std::vector<std::string> names;
    for (Text const& text : texts)
        names.push_back(text.m_HelpPage != 0 ? "help " + std::to_string(text.m_HelpPage) : text.m_Dialog);
    return names;
}

// Level numbers count from 1 and indices from 0, so level 11 gets index 10. Hints are switched on
// so that a help window can appear at all; what a test does not set on top of this keeps the
// defaults of Situation.
Situation At(int32_t level, int32_t count)
{
    Situation situation;
    situation.m_Level = level;
    situation.m_LevelCount = count;
    situation.m_LevelIndex = level - 1;
    situation.m_ShowHints = true;
    return situation;
}

TEST(LevelStartTexts, TheCampaignStoryFollowsTheLevelsPlaceFirstRuleFirst)
{
    struct Case {
        int32_t level;
        int32_t count;
        uint32_t flags;
        NameList texts;
    };
    // With both helps marked as shown, the rows that use this list story texts only.
    uint32_t const helped = SHOWN_FIRST_HELP | SHOWN_SECOND_HELP;
    // The middle level is count / 2 + 1 in whole numbers: 20 and 21 levels both give 11, so level
    // 10 of 20 and level 12 of 21 stay quiet. With a single level the formula gives 1, so the
    // start, the middle and the end all fall on level 1, and only the text of the end is shown.
    Case const cases[] = {
        { 1, 20, 0, { "help 1", "start_game" } }, { 1, 1, helped, { "last_level" } }, // the only level is the last one
        { 11, 20, helped, { "half_campaign" } }, { 11, 21, helped, { "half_campaign" } }, { 10, 20, helped, {} },
        { 12, 21, helped, {} }, { 20, 20, helped, { "last_level" } }, { 20, 20, helped | SHOWN_LAST_LEVEL, {} },
        { 1, 20, helped | SHOWN_START_GAME, {} }, { 2, 3, helped, { "half_campaign" } }, // 3 / 2 + 1
    };
    for (Case const& c : cases) {
        // Choose takes the flags and the run by reference and changes them, so each row works on
        // its own copies.
        uint32_t flags = c.flags;
        // A run of 0 keeps the praise for consecutive wins out of these lists.
        int32_t run = 0;
        EXPECT_EQ(Names(Choose(At(c.level, c.count), flags, run)), c.texts) << c.level << " of " << c.count;
    }
}

TEST(LevelStartTexts, EveryTextComesOncePerGame)
{
    // These two variables are the memory of one game: they are carried from start to start and not
    // reset, which is what keeps a text from coming back.
    uint32_t flags = 0;
    int32_t run = 0;
    Situation first = At(1, 20);
    // The game began on this very level, so only the first help is due here; the second needs a
    // later level.
    first.m_StartLevelIndex = 0;
    EXPECT_EQ(Names(Choose(first, flags, run)), (NameList{ "help 1", "start_game" }));
    EXPECT_EQ(flags, uint32_t(SHOWN_FIRST_HELP | SHOWN_START_GAME));
    EXPECT_TRUE(Choose(first, flags, run).empty()) << "the same level played again";

    Situation second = At(2, 20);
    EXPECT_EQ(Names(Choose(second, flags, run)), (NameList{ "help 2" }));
    EXPECT_TRUE(Choose(second, flags, run).empty());

    // Without hints the help windows stay closed but count as shown.
    uint32_t quiet = 0;
    // Level 3 of 20 is neither the first, the middle nor the last, so no story text can hide what
    // happens to the helps. Its index 2 lies past the start index 1, which makes the second help
    // due as well.
    Situation noHints = At(3, 20);
    noHints.m_ShowHints = false;
    noHints.m_StartLevelIndex = 1;
    EXPECT_TRUE(Choose(noHints, quiet, run).empty());
    EXPECT_TRUE(Choose(noHints, quiet, run).empty());
    EXPECT_EQ(quiet, uint32_t(SHOWN_FIRST_HELP | SHOWN_SECOND_HELP));
}

TEST(LevelStartTexts, TheSecondHelpWaitsForALaterLevelThanTheGameBeganWith)
{
    uint32_t flags = SHOWN_FIRST_HELP;
    int32_t run = 0;
    // Level 6 has index 5, the same as the start index, so the second help is held back although
    // the first was already shown.
    Situation resumed = At(6, 20);
    resumed.m_StartLevelIndex = 5;
    EXPECT_TRUE(Choose(resumed, flags, run).empty());
    // Index and number move together, as At sets them. Index 6 is now greater than the start index
    // 5, and the help comes.
    resumed.m_LevelIndex = 6;
    resumed.m_Level = 7;
    EXPECT_EQ(Names(Choose(resumed, flags, run)), (NameList{ "help 2" }));
}

TEST(LevelStartTexts, FourWinsBringPraiseUnlessTheBonusDescriptionIsDue)
{
    uint32_t const helped = SHOWN_FIRST_HELP | SHOWN_SECOND_HELP;
    // The seed makes the run repeatable. The checks below accept every story from 154 to 157, so
    // they do not depend on which one this seed gives.
    kelvo::SeedRandom(7);
    uint32_t flags = helped;
    // Three wins are one short of the praise; the fourth brings it, and showing it sets the run
    // back to 0.
    int32_t run = 3;
    EXPECT_TRUE(Choose(At(4, 20), flags, run).empty());
    run = 4;
    std::vector<Text> praise = Choose(At(4, 20), flags, run);
    ASSERT_EQ(Names(praise), (NameList{ "good_playing" }));
    EXPECT_GE(praise[0].m_Story, 154);
    EXPECT_LE(praise[0].m_Story, 157);
    EXPECT_EQ(run, 0);

    // On the first bonus level the description comes instead and the run stays.
    Situation bonus = At(5, 20);
    bonus.m_Bonus = true;
    // Five wins are more than needed: four is a lower limit and not an exact match, so praise held
    // back once can still come on a later start.
    run = 5;
    std::vector<Text> described = Choose(bonus, flags, run);
    ASSERT_EQ(Names(described), (NameList{ "bonus_level_description" }));
    EXPECT_EQ(described[0].m_Story, 139);
    EXPECT_EQ(run, 5);
    // The flags now hold the description as shown, so the same situation falls through to the
    // praise that was waiting.
    EXPECT_EQ(Names(Choose(bonus, flags, run)), (NameList{ "good_playing" })) << "a later bonus level";

    // The last level can praise on the same start.
    run = 4;
    EXPECT_EQ(Names(Choose(At(20, 20), flags, run)), (NameList{ "last_level", "good_playing" }));
}

TEST(LevelStartTexts, TheTutorialShowsNothingAndAGameBegunWithItOpensNoHelp)
{
    uint32_t flags = 0;
    // Four wins would be enough for praise, so the untouched run below shows that the tutorial
    // screen leaves the choice before any of its rules apply.
    int32_t run = 4;
    Situation tutorial = At(1001, 20);
    tutorial.m_TutorialScreen = true;
    EXPECT_TRUE(Choose(tutorial, flags, run).empty());
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(run, 4);

    Situation after = At(1, 20);
    after.m_TutorialPending = true;
    EXPECT_EQ(Names(Choose(after, flags, run)), (NameList{ "start_game", "good_playing" }));
    // Unlike a start with hints switched off, this one does not mark the helps as shown.
    EXPECT_EQ(flags & (SHOWN_FIRST_HELP | SHOWN_SECOND_HELP), 0u);
}

// A play screen on a campaign of playable levels whose dialogs are answered
// at once and noted by name.
class PlayScreenStart : public GridFixture {
protected:
    PlayScreenStart()
    {
        AddConstant("story_effect", "sound_on", "1");
        AddConstant("story_effect", "text_appear_on", "1");
        AddConstant("story_sound_effect", "path", "voices");
        // Only story 3 gets voices. Each word becomes a file below the path given above: "hello
        // there" turns into voices\hello.ogg and voices\there.ogg.
        AddConstant("story_sound_effect", "STORY_3", "hello there");
        AddConstant("story_text_effect", "speed_text_3", "30 40");
        AddConstant("test_story_effect", "text", "3");
        Load();
        // These settings are global, so they are put back to their defaults here and do not depend
        // on the test that ran before.
        kelvo::level_effects::g_LevelStart = kelvo::level_effects::LevelStartSettings();
        kelvo::level_effects::g_LevelStart.m_StartDropDown = 1e9f;
        m_Saved = kelvo::CPlay::s_RunModal;
        // The hook is static and captures this fixture, so the destructor has to put the saved one
        // back; otherwise a later dialog would call into a destroyed object. It takes the place of
        // the modal loop and answers with 0 at once.
        kelvo::CPlay::s_RunModal = [this](Engine::Dialog* dialog, int) {
            auto* story = static_cast<kelvo::CStandardDialog*>(dialog);
            // A dialog without description says which one it is.
            std::string const& text = story->GetMessageText();
            size_t const open = text.find('"');
            // Takes what stands between the first two quotes. With quotes at 7 and 18 the name
            // starts at 8 and is 18 - 7 - 1 = 10 characters long, as "start_game" is.
            m_Shown.push_back(text.substr(open + 1, text.find('"', open + 1) - open - 1));
            m_Voices.push_back(story->m_Voices);
            EXPECT_TRUE(m_Play.m_Paused && m_Play.m_DialogOpen);
            // The hook owns the dialog it is given. The name and the voices are copied out before
            // this point, since nothing may be read from the dialog afterwards.
            delete dialog;
            return 0;
        };
    }
    ~PlayScreenStart() override { kelvo::CPlay::s_RunModal = m_Saved; }

    // Replaces the whole campaign with levels numbered from 1, so the default bonus number 0
    // matches none of them.
    void Campaign(int32_t count, int32_t bonusNumber = 0)
    {
        kelvo::CCampaign::m_Levels.assign(static_cast<size_t>(count), kelvo::CCampaign::CLevelInfo());
        for (int32_t i = 0; i < count; ++i) {
            kelvo::CCampaign::CLevelInfo& level = kelvo::CCampaign::m_Levels[static_cast<size_t>(i)];
            level.m_Number = i + 1;
            level.m_Layers = { MakeLayer(100, 100, RowCells(0, 0, 1)) };
            level.m_IsBonus = level.m_Number == bonusNumber;
            level.m_Time = 60;
        }
    }

    void StartLevel(int32_t number)
    {
        // The notes cover one start only, while the shown flags in the player info stay, so
        // several calls in a row act as one game.
        m_Shown.clear();
        m_Voices.clear();
        // The player info holds the index from 0, despite the name of the field.
        kelvo::CPlayerInfo::Instance().m_LevelNumber = number - 1;
        m_Play.Start();
    }

    std::function<int(Engine::Dialog*, int)> m_Saved;
    std::vector<std::string> m_Shown;
    std::vector<std::vector<std::string>> m_Voices;
};

TEST_F(PlayScreenStart, TheStoryDialogsComeModallyInOrderAndOncePerGame)
{
    Campaign(3, 3);
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    StartLevel(1);
    EXPECT_EQ(m_Shown, NameList{ "start_game" });
    EXPECT_EQ(m_Voices.at(0), (NameList{ "voices\\hello.ogg", "voices\\there.ogg" }));
    EXPECT_FALSE(m_Play.m_Paused || m_Play.m_DialogOpen);

    // The last level is also the first bonus level; the run of wins waits.
    player.m_ConsecutivelyWinCount = 4;
    // Set beforehand to show that starting a level drops a menu request left over from earlier.
    m_Play.m_MenuRequested = true;
    StartLevel(3);
    EXPECT_EQ(m_Shown, (NameList{ "last_level", "bonus_level_description" }));
    EXPECT_TRUE(m_Voices.at(1).empty()) << "story 139 has no voices here";
    EXPECT_FALSE(m_Play.m_MenuRequested);
    EXPECT_EQ(player.m_ConsecutivelyWinCount, 4);

    // Playing it again shows only the praise that was still due.
    StartLevel(3);
    EXPECT_EQ(m_Shown, NameList{ "good_playing" });
    EXPECT_EQ(player.m_ConsecutivelyWinCount, 0);
    StartLevel(1);
    EXPECT_TRUE(m_Shown.empty());
}

TEST_F(PlayScreenStart, TheTutorialScreenShowsNoText)
{
    // The tutorial level has a slot of its own outside the level list, so the screen has to start
    // with that list empty.
    kelvo::CCampaign::m_Levels.clear();
    kelvo::CCampaign::m_TutorialLevel = kelvo::CCampaign::CLevelInfo();
    kelvo::CCampaign::m_TutorialLevel.m_Number = kelvo::CCampaign::kTutorialNumber;
    kelvo::CCampaign::m_TutorialLevel.m_Layers = { MakeLayer(100, 100, RowCells(0, 0, 1)) };
    kelvo::CPlay tutorial(nullptr, true);
    kelvo::CPlayerInfo::Instance().m_ConsecutivelyWinCount = 4;
    tutorial.Start();
    EXPECT_TRUE(m_Shown.empty());
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_Flags & kAllShown, 0u);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_ConsecutivelyWinCount, 4);
}

}
