#pragma once

#include <string>

#include "engine/widgets/Widget.h"
#include "game/core/windows/MyWindow.h"

namespace Engine {
class Checkbox;
class Slider;
}

namespace kelvo {

class CGameState;
class CMyDialogButton;

// The pause window over a running level (window description "paused", with the
// level's screen) and the options window of the main menu ("options", without
// one). Its controls, each present only when the description has it: the music
// and sound sliders, which act at once, the check boxes for full screen, custom
// cursors, 3D drawing and the current profile's hints, and the buttons "menu"
// and "continue". Over a level the screen is held and darkened while it is
// open; "continue" goes back to the level with the settings applied, "menu"
// applies them and leaves for the main menu. In the options window "continue"
// is a cancel (the volumes go back), "menu" an accept.
class CPauseDialog : public CMyWindow {
public:
    static constexpr int kDialogId = 9;

    // A black fill of alpha 64 over the whole game area, behind the dialog.
    class CShadow : public Engine::Widget {
    public:
        CShadow();
        void Draw(Engine::Graphics* g) override;
    };

    CPauseDialog(CGameState* gameState, std::string const& windowId);
    ~CPauseDialog() override;

    void AddedToManager(Engine::WidgetManager* manager) override;
    // Enter, Escape, Pause and P press "continue"; other keys do nothing.
    void KeyDown(int keyCode) override;
    void SliderValueChanged(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;
    void ButtonRelease(int id) override;

    // Cursors and hints from their boxes; the screen mode from the full-screen
    // and 3D boxes when there is a 3D box and the mode chosen is not the one in use.
    void ApplySettings();
    void RestoreVolumes();

    CShadow m_Shadow;
    CGameState* m_GameState = nullptr;
    Engine::Slider* m_MusicSlider = nullptr;
    Engine::Slider* m_SoundSlider = nullptr;
    Engine::Checkbox* m_FullscreenCheckbox = nullptr;
    Engine::Checkbox* m_CustomCursorsCheckbox = nullptr;
    Engine::Checkbox* m_HardwareAccelerateCheckbox = nullptr;
    Engine::Checkbox* m_ShowHelpCheckbox = nullptr;
    CMyDialogButton* m_MenuButton = nullptr;
    CMyDialogButton* m_ContinueButton = nullptr;
    double m_SavedMusicVolume = 0.0;
    double m_SavedSoundVolume = 0.0;

protected:
    // Shows the standard dialog of that name as dialog 100 and waits until it
    // is answered; the focus then comes back here.
    virtual void ShowMessage(std::string const& name);

private:
    // The play screen's dialog-open flag, when a level is in play.
    void SetLevelDialogOpen(bool open);
};

}
