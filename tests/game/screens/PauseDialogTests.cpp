// The pause and options window: volumes at once and back on cancel, the sample
// on release, the screen boxes that refuse what the machine cannot do, the
// screen mode switched only to another one, and the hold over a level.
#include "game/screens/PauseDialog.h"

#include <gtest/gtest.h>

#include "engine/controls/Checkbox.h"
#include "engine/controls/Slider.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/player/Profile.h"
#include "game/screens/GameState.h"
#include "tests/game/screens/FrontEndFixture.h"

namespace {

// A dialog whose messages are written down instead of shown.
class CQuietPauseDialog : public kelvo::CPauseDialog {
public:
    using CPauseDialog::CPauseDialog;
    std::vector<std::string> m_Messages;

protected:
    void ShowMessage(std::string const& name) override { m_Messages.push_back(name); }
};

// A screen of the game state that only keeps its paused flag.
class CTestScreen : public kelvo::CGameState {
public:
    CTestScreen()
        : CGameState(nullptr)
    {
    }
};

class PauseDialog : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        m_App->SetMusicVolume(0.5);
        m_App->SetSfxVolume(0.25);
    }

    void MoveSliders(kelvo::CPauseDialog& dialog)
    {
        dialog.SliderValueChanged(dialog.m_MusicSlider->m_Id, 0.9);
        dialog.SliderValueChanged(dialog.m_SoundSlider->m_Id, 0.1);
        EXPECT_DOUBLE_EQ(m_App->GetMusicVolume(), 0.9);
        EXPECT_DOUBLE_EQ(m_App->GetSfxVolume(), 0.1);
    }
};

}

TEST_F(PauseDialog, TheOptionsCancelBringsTheVolumesBackAndTheirAcceptKeepsThem)
{
    // The continue button and the keys that press it.
    for (int key : { 0, 13, 27, 19, 80 }) {
        CQuietPauseDialog options(nullptr, "options");
        ASSERT_NE(options.m_MusicSlider, nullptr);
        ASSERT_NE(options.m_SoundSlider, nullptr);
        EXPECT_DOUBLE_EQ(options.m_MusicSlider->m_Value, 0.5);
        MoveSliders(options);
        if (key == 0)
            options.ButtonRelease(options.m_ContinueButton->m_Id);
        else
            options.KeyDown(key);
        EXPECT_DOUBLE_EQ(m_App->GetMusicVolume(), 0.5) << key;
        EXPECT_DOUBLE_EQ(m_App->GetSfxVolume(), 0.25) << key;
        EXPECT_EQ(options.m_Result, 0) << key;
    }
    CQuietPauseDialog options(nullptr, "options");
    options.KeyDown(81);
    EXPECT_EQ(options.m_Result, Engine::DialogBase::NoResult);
    MoveSliders(options);
    options.ButtonRelease(options.m_MenuButton->m_Id);
    EXPECT_DOUBLE_EQ(m_App->GetMusicVolume(), 0.9);
    EXPECT_DOUBLE_EQ(m_App->GetSfxVolume(), 0.1);
    EXPECT_EQ(options.m_Result, 1);
}

TEST_F(PauseDialog, TheSoundSamplePlaysOnceWhenTheSliderIsLetGo)
{
    CQuietPauseDialog options(nullptr, "options");
    Engine::Slider& sound = *options.m_SoundSlider;
    sound.m_Dragging = true;
    options.SliderValueChanged(sound.m_Id, 0.3);
    options.SliderValueChanged(sound.m_Id, 0.35);
    EXPECT_DOUBLE_EQ(m_App->GetSfxVolume(), 0.35);
    EXPECT_EQ(Played("SOUND_VOLUME_SAMPLE"), 0);
    sound.m_Dragging = false;
    options.SliderValueChanged(sound.m_Id, 0.4);
    EXPECT_EQ(Played("SOUND_VOLUME_SAMPLE"), 1);
    // The music slider plays nothing.
    options.SliderValueChanged(options.m_MusicSlider->m_Id, 0.2);
    EXPECT_EQ(Played("SOUND_VOLUME_SAMPLE"), 1);
}

TEST_F(PauseDialog, TheScreenBoxesRefuseWhatTheMachineCannotDo)
{
    // A desktop of the game's size: the game stays full screen.
    m_App->m_ForceFullscreen = true;
    m_App->m_IsWindowed = false;
    {
        CQuietPauseDialog options(nullptr, "options");
        Engine::Checkbox& fullscreen = *options.m_FullscreenCheckbox;
        EXPECT_TRUE(fullscreen.m_Checked);
        fullscreen.SetChecked(false, true);
        EXPECT_TRUE(fullscreen.m_Checked);
        EXPECT_EQ(options.m_Messages, std::vector<std::string>{ "window_mode_not_available" });
        // The refusal's own notice plays the click again and refuses nothing more.
        EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 2);
    }
    // No display that draws in 3D here.
    m_App->m_ForceFullscreen = false;
    CQuietPauseDialog options(nullptr, "options");
    Engine::Checkbox& accelerated = *options.m_HardwareAccelerateCheckbox;
    EXPECT_FALSE(accelerated.m_Checked);
    accelerated.SetChecked(true, true);
    EXPECT_FALSE(accelerated.m_Checked);
    EXPECT_EQ(options.m_Messages, std::vector<std::string>{ "hardware_acc_not_supported" });
    options.m_FullscreenCheckbox->SetChecked(false, true);
    EXPECT_EQ(options.m_Messages.size(), 1u);
}

TEST_F(PauseDialog, TheScreenModeIsSwitchedOnlyToAnotherModeAndOnlyWithA3DBox)
{
    struct Case {
        char const* m_Window;
        bool m_FullScreen;
        size_t m_Switches;
    };
    // The machine runs in a window without 3D.
    Case const cases[] = {
        { "options", false, 0 },
        { "options", true, 1 },
        { "options_2d", true, 0 },
    };
    for (Case const& c : cases) {
        m_App->m_Switches.clear();
        CQuietPauseDialog options(nullptr, c.m_Window);
        ASSERT_NE(options.m_FullscreenCheckbox, nullptr) << c.m_Window;
        options.m_FullscreenCheckbox->m_Checked = c.m_FullScreen;
        options.ButtonRelease(options.m_MenuButton->m_Id);
        ASSERT_EQ(m_App->m_Switches.size(), c.m_Switches) << c.m_Window << " " << c.m_FullScreen;
        if (c.m_Switches) {
            EXPECT_FALSE(m_App->m_Switches[0].m_Windowed);
            EXPECT_FALSE(m_App->m_Switches[0].m_Accelerated);
        }
    }
}

TEST_F(PauseDialog, OverALevelTheScreenIsHeldAndShadowedUntilContinue)
{
    kelvo::CProfile& profile = AddCurrentProfile("Ann", false);
    profile.m_ShowHints = true;
    CTestScreen screen;
    {
        CQuietPauseDialog paused(&screen, "paused");
        EXPECT_TRUE(screen.m_Paused);
        EXPECT_TRUE(paused.m_ShowHelpCheckbox->m_Checked);
        Widgets().AddWidget(&paused);
        auto const dialog = std::find(Widgets().m_Widgets.begin(), Widgets().m_Widgets.end(), &paused);
        ASSERT_NE(dialog, Widgets().m_Widgets.begin());
        EXPECT_EQ(*std::prev(dialog), &paused.m_Shadow);
        EXPECT_EQ(paused.m_Shadow.GetRect(), Engine::Rect(0, 0, 1024, 768));

        paused.m_ShowHelpCheckbox->m_Checked = false;
        paused.m_CustomCursorsCheckbox->m_Checked = true;
        paused.ButtonRelease(paused.m_ContinueButton->m_Id);
        EXPECT_FALSE(screen.m_Paused);
        EXPECT_FALSE(profile.m_ShowHints);
        EXPECT_TRUE(m_App->m_CustomCursorsEnabled);
        EXPECT_EQ(paused.m_Result, 0);
        Widgets().RemoveWidget(&paused);
    }
    EXPECT_TRUE(Widgets().m_Widgets.empty());
    EXPECT_FALSE(m_App->m_StateRequested);

    // The menu button leaves for the main menu, the settings applied and the
    // screen still held.
    CQuietPauseDialog paused(&screen, "paused");
    paused.m_ShowHelpCheckbox->m_Checked = true;
    paused.ButtonRelease(paused.m_MenuButton->m_Id);
    EXPECT_TRUE(m_App->m_StateRequested);
    EXPECT_EQ(m_App->m_PendingStateId, kelvo::CApplication::STATE_MAIN_MENU);
    EXPECT_TRUE(profile.m_ShowHints);
    EXPECT_TRUE(screen.m_Paused);
    EXPECT_EQ(paused.m_Result, 1);
}
