/*
 * Gives the current profile a new name, which the base class reads from the box and passes to
 * Confirm. The profile is looked up again on confirming, not remembered from the opening.
 */
#include "game/screens/player/EditProfileWindow.h"

#include "engine/widgets/WidgetManager.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/MyEditWidget.h"
#include "game/player/ProfileManager.h"

namespace kelvo {

namespace {

    // A free function, because its result is needed before the base class is constructed.
    std::string CurrentName()
    {
        CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
        return profile ? profile->m_Name : std::string();
    }

}

CEditProfileWindow::CEditProfileWindow()
    : CProfileNameWindow("renameprofile", CurrentName())
{
}

void CEditProfileWindow::AddedToManager(Engine::WidgetManager* manager)
{
    CMyWindow::AddedToManager(manager);
    FocusEdit();
    SelectAll();
    FocusEdit();
}

void CEditProfileWindow::Confirm(std::string const& name)
{
    CProfileManager& profiles = CProfileManager::Instance();
    CProfile* current = profiles.m_CurrentProfile;
    if (!current) {
        Close(0);
        return;
    }
    CProfile const* holder = profiles.FindProfile(name);
    // Comparing the pointers lets the profile keep its own name.
    if (holder && holder != current) {
        ShowConflict();
        return;
    }
    current->SetName(name);
    Close(1);
}

}
