#pragma once

#include <string>

#include "game/screens/player/ProfileNameWindow.h"

namespace kelvo {

class CProfileManager;

// Asks for the name of a new profile (window "createprofile"). A name no
// profile has yet (letter case counts) is added to the manager and made
// current, and the window ends with 1; a taken name shows "profile_conflict"
// and the window stays. "cancel" ends with 0.
class CCreateProfileWindow : public CProfileNameWindow {
public:
    static constexpr int kDialogId = 3;

    // With noCancel the window has no cancel button (a first profile must be
    // made); the initial name, its string references resolved, fills the box.
    CCreateProfileWindow(CProfileManager& profiles, bool noCancel, std::string const& initialName);

    void AddedToManager(Engine::WidgetManager* manager) override;

protected:
    void Confirm(std::string const& name) override;

private:
    CProfileManager& m_Profiles;
};

}
