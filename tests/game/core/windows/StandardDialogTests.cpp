// The standard dialog: buttons from the description, their proportions, the
// buttons Enter and Escape press, the error dialog, titles chosen from the
// string table, and the story page's voices and word-by-word text.
#include "game/core/windows/StandardDialog.h"

#include "engine/sound/MusicInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Random.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/MyDialogButton.h"
#include "tests/game/core/windows/WindowFixture.h"

#include <set>

using kelvo::CDialogDesc;
using kelvo::CStandardDialog;

namespace {

// A music player that notes what the story voice asks of it; a track plays
// until the test stops it.
struct VoicePlayer : Engine::MusicInterface {
    bool LoadMusic(int songId, std::string const& fileName) override
    {
        m_Log.push_back("load " + std::to_string(songId) + " " + fileName);
        m_Loaded.insert(songId);
        return true;
    }
    // Starting a track is not logged, so m_Log holds loads and fades alone and the tests can
    // compare it as a whole.
    void PlayMusic(int songId, int offset, bool noLoop) override { m_Playing.insert(songId); }
    void UnloadMusic(int songId) override
    {
        m_Loaded.erase(songId);
        m_Playing.erase(songId);
    }
    // The fade is noted but the track stays in m_Playing; a test ends a track by clearing that
    // set.
    void FadeOut(int songId, bool stopWhenFaded, double speed) override { m_Log.push_back("fade out"); }
    bool IsPlaying(int songId) override { return m_Playing.count(songId) != 0; }
    int GetTrackCount() override { return static_cast<int>(m_Loaded.size()); }

    std::vector<std::string> m_Log;
    std::set<int> m_Loaded;
    std::set<int> m_Playing;
};

class StandardDialog : public WindowFixture {
protected:
    StandardDialog()
    {
        AddImage("IMAGE_GUI_STANDARDBUTTON", 60, 30, [](int, int) { return 0xFF808080u; });
        AddConstant("story_effect", "sound_on", "1");
        AddConstant("story_sound_effect", "path", "voices");
        // This 7 is the pause that the word start times below add after the first sentence.
        AddConstant("story_text_effect", "pause_time", "7");
        auto music = std::make_unique<VoicePlayer>();
        // The raw pointer is taken before ownership moves to m_App, and it stays good for as long
        // as m_App keeps the player.
        m_Music = music.get();
        m_App.m_MusicInterface = std::move(music);
        Load();
    }

    // Enters a dialog description under a name of its own.
    static std::string Describe(CDialogDesc desc)
    {
        // The registry is shared by the whole test program and keeps earlier entries, so a running
        // number gives each description an id of its own: dialog_1, dialog_2 and so on.
        static int count = 0;
        desc.m_Id = "dialog_" + std::to_string(++count);
        // A width of 0 means the test does not care and gets 400, which leaves 350 pixels of
        // content between the margins of 25.
        if (desc.m_Width == 0)
            desc.m_Width = 400;
        desc.m_Height = 200;
        kelvo::CWindowDescList::Instance().m_Dialogs.push_back(desc);
        return desc.m_Id;
    }

    // Left is 0, right is 1 and centre is 2; -1 says that the key has no button.
    static int IdOf(kelvo::CMyDialogButton* button) { return button ? button->m_Id : -1; }

    VoicePlayer* m_Music = nullptr;
};

TEST_F(StandardDialog, ACentreOnlyDialogAnswersEnterAndEscapeWithTwo)
{
    CDialogDesc desc;
    desc.m_Center = "Continue";
    CStandardDialog dialog(Describe(desc), false);
    ASSERT_TRUE(dialog.m_CenterButton);
    // The button fills the content width, 400 - 2 * 25 = 350, takes its height of 30 from the
    // picture and sits 25 pixels above the lower edge.
    EXPECT_EQ(dialog.m_CenterButton->GetRect(), Engine::Rect(25, dialog.m_Height - 25 - 30, 350, 30));
    for (int key : { 13, 27 }) {
        // The result is reset for each key, as otherwise the 2 from Enter would let Escape pass
        // without doing anything.
        dialog.m_Result = Engine::DialogBase::NoResult;
        dialog.KeyDown(key);
        EXPECT_EQ(dialog.m_Result, 2) << key;
    }
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 2);
}

TEST_F(StandardDialog, TheBalanceSplitsTheContentWidthBetweenLeftAndRightApart)
{
    CDialogDesc desc;
    desc.m_Left = "Yes";
    desc.m_Right = "No";
    desc.m_LeftRightBalance = 0.3f;
    CStandardDialog dialog(Describe(desc), false);
    ASSERT_TRUE(dialog.m_LeftButton && dialog.m_RightButton);
    // The 350 pixels of content less the 12 between the two buttons.
    EXPECT_EQ(dialog.m_LeftButton->m_X, 25);
    EXPECT_EQ(dialog.m_LeftButton->m_Width, 101);
    EXPECT_EQ(dialog.m_RightButton->m_X, 138);
    EXPECT_EQ(dialog.m_RightButton->m_Width, 237);
    EXPECT_EQ(dialog.m_RightButton->m_Y, dialog.m_LeftButton->m_Y);
}

TEST_F(StandardDialog, EnterAndEscapeFollowTheButtonsPresentAndTheirNames)
{
    struct Case {
        char const* m_Left;
        char const* m_Right;
        char const* m_Center;
        char const* m_OnEnter;
        char const* m_OnEscape;
        int m_Enter;
        int m_Escape;
    };
    // Without names, Enter takes the centre button if it stands alone, the left one if left and
    // right are both there, and otherwise nothing. Escape takes the centre button if there is one,
    // then the right one beside a left one, then a lone left one. A name that fits a button wins.
    // "right" without a right button leaves Enter with none, while the unknown "anything" falls
    // back to the usual choice.
    Case const cases[] = {
        { "", "", "C", "", "", 2, 2 },
        { "L", "", "", "", "", -1, 0 },
        { "L", "R", "", "", "", 0, 1 },
        { "L", "", "C", "", "", -1, 2 },
        { "L", "R", "C", "", "", 0, 2 },
        { "", "R", "", "", "", -1, -1 },
        { "", "", "C", "right", "anything", -1, 2 },
        { "L", "R", "", "right", "left", 1, 0 },
    };
    for (Case const& c : cases) {
        CDialogDesc desc;
        desc.m_Left = c.m_Left;
        desc.m_Right = c.m_Right;
        desc.m_Center = c.m_Center;
        desc.m_OnEnter = c.m_OnEnter;
        desc.m_OnEscape = c.m_OnEscape;
        CStandardDialog dialog(Describe(desc), false);
        EXPECT_EQ(IdOf(dialog.m_EnterButton), c.m_Enter) << c.m_Left << c.m_Right << c.m_Center << c.m_OnEnter;
        EXPECT_EQ(IdOf(dialog.m_EscapeButton), c.m_Escape) << c.m_Left << c.m_Right << c.m_Center << c.m_OnEscape;
    }
}

TEST_F(StandardDialog, AnUnknownNameGivesTheErrorDialogThatAnswersThree)
{
    // This dialog is created on the heap because it is handed to m_App and killed when it closes;
    // the other tests keep theirs on the stack and pass false.
    auto* dialog = new CStandardDialog("no_such_dialog", true);
    EXPECT_EQ(dialog->m_DialogHeader, "Dialog error!");
    EXPECT_EQ(dialog->m_DialogLines, "Dialog \"no_such_dialog\" not found");
    EXPECT_EQ(dialog->m_Width, 300);
    // Enter does not answer the error dialog, although it has a centre button; releasing that
    // button does, with 3 instead of one of the usual ids 0 to 2.
    dialog->KeyDown(13);
    EXPECT_EQ(dialog->m_Result, Engine::DialogBase::NoResult);

    // Closing on the button kills it.
    m_App.AddDialog(dialog);
    ASSERT_TRUE(dialog->m_CenterButton);
    dialog->ButtonRelease(dialog->m_CenterButton->m_Id);
    EXPECT_EQ(dialog->m_Result, 3);
    EXPECT_EQ(m_App.GetDialog(CStandardDialog::kDialogId), nullptr);
}

TEST_F(StandardDialog, ATitleOfStringNumbersShowsOneOfThoseStrings)
{
    m_Scratch.Write(
        "strings.xml", "<strings><string id=\"12\">First</string><string id=\"14\">Second</string></strings>");
    ASSERT_TRUE(kelvo::CStringTable::Instance().Load("strings.xml"));
    CDialogDesc desc;
    desc.m_Title = "12 14";
    desc.m_Text = "Plain body";
    std::string const name = Describe(desc);
    kelvo::SeedRandom(1);
    std::set<std::string> titles;
    // The title is drawn anew for each dialog. If both are equally likely, twenty draws miss one
    // of them about twice in a million, and the fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 20; ++i) {
        CStandardDialog dialog(name, false);
        EXPECT_EQ(dialog.m_DialogLines, "Plain body");
        titles.insert(dialog.m_DialogHeader);
    }
    EXPECT_EQ(titles, (std::set<std::string>{ "First", "Second" }));
}

TEST_F(StandardDialog, StoryWordsStartAfterTheirSentencesSpeedAndPause)
{
    CDialogDesc desc;
    desc.m_Text = "One two. Three four.";
    CStandardDialog dialog(Describe(desc), false);
    dialog.ReadStoryTextEffect("30 10");
    EXPECT_EQ(dialog.m_Words, (std::vector<std::string>{ "One", "two.", "Three", "four." }));
    // A word waits 65 less the speed of its own sentence: 35 at speed 30 and 55 at speed 10.
    // "Three" therefore starts at 35 + 55 = 90 and "four." at 145, both moved on by the pause of 7
    // between the sentences.
    EXPECT_EQ(dialog.m_WordStart, (std::vector<int32_t>{ 0, 35, 90 + 7, 145 + 7 }));

    // Without speeds every word takes the slowest pace.
    CStandardDialog slow(Describe(desc), false);
    slow.ReadStoryTextEffect("");
    // The steps are the full 65, and no pause is added between the sentences either.
    EXPECT_EQ(slow.m_WordStart, (std::vector<int32_t>{ 0, 65, 130, 195 }));
}

TEST_F(StandardDialog, StoryVoicesPlayInTurnAndFadeOutWithTheFocus)
{
    CDialogDesc desc;
    desc.m_Center = "OK";
    CStandardDialog dialog(Describe(desc), false);
    dialog.ReadStorySoundEffect("a b c");
    EXPECT_EQ(dialog.m_Voices, (std::vector<std::string>{ "voices\\a.ogg", "voices\\b.ogg", "voices\\c.ogg" }));
    dialog.Update();
    // The first voice is still playing, so this update must not load the next one.
    dialog.Update();
    // Clearing the set makes IsPlaying() answer false, as if the track had come to its end; the
    // next update then moves on to the following voice.
    m_Music->m_Playing.clear();
    dialog.Update();
    m_Music->m_Playing.clear();
    dialog.Update();
    m_Music->m_Playing.clear();
    // The list is used up after three voices, so this last update adds no further load to the log.
    dialog.Update();
    EXPECT_EQ(m_Music->m_Log,
        (std::vector<std::string>{ "load 6 voices\\a.ogg", "load 6 voices\\b.ogg", "load 6 voices\\c.ogg" }));
    // With ids 0 to 5 entered, GetTrackCount() answers at least 6 by the time the dialog loses the
    // focus.
    m_Music->m_Loaded.insert({ 0, 1, 2, 3, 4, 5 });
    dialog.LostFocus();
    EXPECT_EQ(m_Music->m_Log.back(), "fade out");
}

TEST_F(StandardDialog, WithoutStorySoundNoVoicePlays)
{
    // The fixture has already set sound_on to 1; loading this file on top changes it to 0 for this
    // test.
    m_Scratch.Write("silent.xml", "<data><constant group=\"story_effect\" name=\"sound_on\" value=\"0\"/></data>");
    ASSERT_TRUE(kelvo::CConstants::Instance().Load("silent.xml"));
    CDialogDesc desc;
    desc.m_Center = "OK";
    CStandardDialog dialog(Describe(desc), false);
    dialog.ReadStorySoundEffect("a");
    dialog.Update();
    // An empty log shows that the voice was not even loaded, which is more than that it did not
    // play.
    EXPECT_TRUE(m_Music->m_Log.empty());
}

}
