#pragma once

#include "game/screens/player/ProfileNameWindow.h"

namespace kelvo {

// Renames the current profile (window "renameprofile"): the box starts with
// its name. A name no other profile has is given to it and the window ends
// with 1 (its own name included); a name another profile has shows
// "profile_conflict" and the window stays. "cancel" ends with 0, and so does
// "ok" when no profile is current.
class CEditProfileWindow : public CProfileNameWindow {
public:
    static constexpr int kDialogId = 3;

    CEditProfileWindow();

    void AddedToManager(Engine::WidgetManager* manager) override;

protected:
    void Confirm(std::string const& name) override;
};

}
