/*
 * Turns a confirmed name into a new current profile, or shows the conflict message when the name
 * is taken. The base class handles the box, the keys and the buttons and calls Confirm with a name
 * that is not empty.
 */
#include "game/screens/player/CreateProfileWindow.h"

#include "engine/widgets/WidgetManager.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/MyEditWidget.h"
#include "game/player/ProfileManager.h"

namespace kelvo {

CCreateProfileWindow::CCreateProfileWindow(CProfileManager& profiles, bool noCancel, std::string const& initialName)
    : CProfileNameWindow("createprofile", CStringTable::Instance().ExpandReferences(initialName))
    , m_Profiles(profiles)
{
    if (!noCancel || !m_CancelButton)
        return;
    // Hiding alone would not do: Escape presses the cancel button unless it is disabled.
    m_CancelButton->SetDisabled(true);
    m_CancelButton->SetVisible(false);
    // "ok" keeps its left edge and grows by the width of "cancel": 80 and 60 give 140.
    if (m_OkButton)
        m_OkButton->Resize(
            m_OkButton->m_X, m_OkButton->m_Y, m_OkButton->m_Width + m_CancelButton->m_Width, m_OkButton->m_Height);
}

void CCreateProfileWindow::AddedToManager(Engine::WidgetManager* manager)
{
    CMyWindow::AddedToManager(manager);
    if (m_Edit)
        manager->SetFocus(m_Edit);
}

void CCreateProfileWindow::Confirm(std::string const& name)
{
    if (m_Profiles.FindProfile(name)) {
        ShowConflict();
        return;
    }
    // The count before and after tells whether the profile was stored.
    int32_t const count = m_Profiles.GetProfileCount();
    m_Profiles.AddProfile(name, true);
    // A full list takes no more profiles: nothing was stored then.
    Close(m_Profiles.GetProfileCount() > count ? 1 : 0);
}

}
