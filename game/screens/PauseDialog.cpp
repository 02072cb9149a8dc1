/*
 * Runs a settings window in two roles, told apart by whether it was given a game state. The
 * constructor saves the volumes, holds the level if there is one and fills the controls from the
 * application and the profile. Slider moves take effect at once, while check boxes merely hold a
 * choice until ApplySettings reads them. ButtonRelease is the one way out shared by mouse and
 * keyboard, and it decides between applying and restoring before the window closes.
 */
#include "game/screens/PauseDialog.h"

#include "engine/controls/Checkbox.h"
#include "engine/controls/Slider.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/screens/GameState.h"
#include "game/screens/Play.h"

namespace kelvo {

namespace {

    int const kEnterKey = 13;
    int const kEscapeKey = 27;
    int const kPauseKey = 19;
    int const kLetterP = 80;

    CApplication* App()
    {
        // The cast gives null both when there is no application and when it is of another type, so
        // callers test the result.
        return dynamic_cast<CApplication*>(Engine::gAppBase);
    }

    CProfile* CurrentProfile()
    {
        return CProfileManager::Instance().m_CurrentProfile;
    }

}

CPauseDialog::CShadow::CShadow()
{
    // The size is taken once, when the dialog is built; without an application the shadow is not
    // resized.
    if (Engine::gAppBase)
        Resize(0, 0, Engine::gAppBase->m_Width, Engine::gAppBase->m_Height);
}

void CPauseDialog::CShadow::Draw(Engine::Graphics* g)
{
    g->SetColor(Engine::Color(0, 0, 0, 64));
    g->FillRect(0, 0, m_Width, m_Height);
}

CPauseDialog::CPauseDialog(CGameState* gameState, std::string const& windowId)
    : CMyWindow(kDialogId, windowId, true)
    , m_GameState(gameState)
{
    CApplication* application = App();
    if (application) {
        // Saved before the sliders exist, since moving them changes the live volumes and
        // RestoreVolumes needs the earlier values.
        m_SavedMusicVolume = application->GetMusicVolume();
        m_SavedSoundVolume = application->GetSfxVolume();
        application->SetCursor(0);
    }
    if (m_GameState) {
        m_GameState->SetPaused(true);
        SetLevelDialogOpen(true);
        // The manager gets a pointer to a member of this dialog, so the destructor has to take it
        // out again.
        if (application)
            application->m_WidgetManager->AddWidget(&m_Shadow);
    }

    // A control missing from the window description leaves its pointer null, which is why later
    // uses test the pointer first.
    if (AddSlider(m_MusicSlider, "music_slider"))
        m_MusicSlider->SetValue(m_SavedMusicVolume);
    if (AddSlider(m_SoundSlider, "sound_slider"))
        m_SoundSlider->SetValue(m_SavedSoundVolume);
    // The box is the reverse of m_IsWindowed; without an application it stays unchecked.
    if (AddCheckbox(m_FullscreenCheckbox, "fullscreen_checkbox"))
        m_FullscreenCheckbox->m_Checked = application && !application->m_IsWindowed;
    AddCheckbox(m_CustomCursorsCheckbox, "customcursors_checkbox");
    if (AddCheckbox(m_HardwareAccelerateCheckbox, "hardwareaccelerate_checkbox"))
        m_HardwareAccelerateCheckbox->m_Checked = application && application->Is3DAccelerated();
    AddCheckbox(m_ShowHelpCheckbox, "showhelp_checkbox");
    if (m_CustomCursorsCheckbox)
        m_CustomCursorsCheckbox->m_Checked = application && application->m_CustomCursorsEnabled;
    if (m_ShowHelpCheckbox) {
        bool showHints = false;
        if (CProfile* profile = CurrentProfile())
            showHints = profile->GetShowHints();
        m_ShowHelpCheckbox->m_Checked = showHints;
    }
    AddDialogButton(m_MenuButton, "menu_button");
    AddDialogButton(m_ContinueButton, "continue_button");
}

CPauseDialog::~CPauseDialog()
{
    // The shadow's memory goes with the dialog, so the manager must let go of it first. In the
    // options window it was not added and there is nothing to remove.
    if (m_Shadow.m_WidgetManager)
        m_Shadow.m_WidgetManager->RemoveWidget(&m_Shadow);
}

// The shadow was added in the constructor, before the dialog itself was in the manager. The order
// of the two can be set once the base class has handled the adding; otherwise the shadow could lie
// over the dialog.
void CPauseDialog::AddedToManager(Engine::WidgetManager* manager)
{
    CMyWindow::AddedToManager(manager);
    if (manager->HasWidget(&m_Shadow))
        manager->PutBehind(&m_Shadow, this);
}

void CPauseDialog::SetLevelDialogOpen(bool open)
{
    // Without a running level there is no play screen to tell, and the call does nothing.
    if (CPlay* play = CPlay::OfRunningLevel())
        play->SetDialogOpen(open);
}

void CPauseDialog::KeyDown(int keyCode)
{
    bool const continueKey
        = keyCode == kEnterKey || keyCode == kEscapeKey || keyCode == kPauseKey || keyCode == kLetterP;
    // Goes through ButtonRelease with the button's id, so a key does exactly what a click does.
    // Without a "continue" button the keys have no effect.
    if (continueKey && m_ContinueButton)
        ButtonRelease(m_ContinueButton->m_Id);
}

void CPauseDialog::SliderValueChanged(int id, double value)
{
    CApplication* application = App();
    if (!application)
        return;
    if (m_MusicSlider && id == m_MusicSlider->m_Id) {
        application->SetMusicVolume(value);
    } else if (m_SoundSlider && id == m_SoundSlider->m_Id) {
        application->SetSfxVolume(value);
        // The slider reports once more when a drag ends: the sample plays then.
        if (!m_SoundSlider->m_Dragging)
            application->PlaySound("SOUND_VOLUME_SAMPLE");
    }
}

// Tests a choice as it is made and takes back one the machine or the settings do not allow. The
// display itself is left alone until ApplySettings.
void CPauseDialog::CheckboxChecked(int id, bool checked)
{
    CMyWindow::CheckboxChecked(id, checked);
    CApplication* application = App();
    if (m_HardwareAccelerateCheckbox && id == m_HardwareAccelerateCheckbox->m_Id) {
        // Turning 3D off needs no support from the hardware, so there is nothing to test.
        if (!checked)
            return;
        if (!application || !application->Is3DAccelerationSupported()) {
            m_HardwareAccelerateCheckbox->SetChecked(false, true);
            ShowMessage("hardware_acc_not_supported");
        } else if (!application->Is3DAccelerationRecommended()) {
            // This is advice: the box stays checked.
            ShowMessage("hardware_acc_not_recommended");
        }
    } else if (m_FullscreenCheckbox && id == m_FullscreenCheckbox->m_Id) {
        if (!checked && application && application->m_ForceFullscreen) {
            m_FullscreenCheckbox->SetChecked(true, true);
            ShowMessage("window_mode_not_available");
        }
    }
}

void CPauseDialog::ShowMessage(std::string const& name)
{
    CApplication* application = App();
    auto* message = new CStandardDialog(name, false);
    if (!application) {
        // The dialog has not been handed to an application here, so it is deleted on the spot.
        delete message;
        return;
    }
    application->AddDialog(CStandardDialog::kDialogId, message);
    application->m_WidgetManager->SetFocus(message);
    message->WaitForResult(true);
    application->m_WidgetManager->SetFocus(this);
}

// The volumes are absent here because the sliders have already set them.
void CPauseDialog::ApplySettings()
{
    CApplication* application = App();
    if (!application)
        return;
    if (m_CustomCursorsCheckbox)
        application->EnableCustomCursors(m_CustomCursorsCheckbox->m_Checked);
    if (m_ShowHelpCheckbox) {
        if (CProfile* profile = CurrentProfile())
            profile->m_ShowHints = m_ShowHelpCheckbox->m_Checked;
    }
    // The screen mode depends on the 3D box being present: without it a change of the full-screen
    // box is not applied.
    if (!m_HardwareAccelerateCheckbox)
        return;
    bool const windowed = !(m_FullscreenCheckbox && m_FullscreenCheckbox->m_Checked);
    bool const accelerated = m_HardwareAccelerateCheckbox->m_Checked;
    // Switching rebuilds the display: only a mode other than the present one is worth it.
    if (windowed != application->m_IsWindowed || accelerated != application->Is3DAccelerated())
        application->SwitchScreenMode(windowed, accelerated, false);
}

// Undoes the sliders for a cancelled options window. The check boxes need no undoing, as their
// choices take effect in ApplySettings alone.
void CPauseDialog::RestoreVolumes()
{
    if (CApplication* application = App()) {
        application->SetMusicVolume(m_SavedMusicVolume);
        application->SetSfxVolume(m_SavedSoundVolume);
    }
}

void CPauseDialog::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    if (m_ContinueButton && id == m_ContinueButton->m_Id) {
        if (m_GameState) {
            m_GameState->SetPaused(false);
            SetLevelDialogOpen(false);
            // ApplySettings reads the check boxes, so it runs while the window is still open.
            ApplySettings();
        } else {
            RestoreVolumes();
        }
        // The result tells the two ways out apart: 0 for "continue", 1 for "menu".
        Close(0);
    } else if (m_MenuButton && id == m_MenuButton->m_Id) {
        if (m_GameState) {
            if (CApplication* application = App()) {
                // The menu's resources are asked for before the change of state is requested. In
                // the options window this block is skipped, since the main menu is already there,
                // and the settings are just applied.
                if (application->m_ResourceManager)
                    application->m_ResourceManager->LoadResources("MainMenu");
                application->StartSlowEffect();
                application->RequestState(CApplication::STATE_MAIN_MENU);
            }
        }
        ApplySettings();
        Close(1);
    }
}

}
