#pragma once

#include <string>

#include "game/player/PassingWindow.h"

namespace kelvo {

class CProfileManager;

// The window that makes a new profile.
//
// FIXME: a stand-in until the profile dialogs are built (issue 29): it makes
// and selects a profile of the proposed name (its string references expanded)
// and closes, without asking.
class CCreateProfileWindow : public CPassingWindow {
public:
    static constexpr int kDialogId = 3;

    // With cannotCancel the window has no cancel button.
    CCreateProfileWindow(CProfileManager& profiles, bool cannotCancel, std::string const& proposedName);

protected:
    void Pass() override;

private:
    CProfileManager& m_Profiles;
    std::string m_ProposedName;
};

}
