/*
 * Expands the proposed name once, in the constructor, and adds the profile under that stored text
 * when Pass runs.
 */
#include "game/player/CreateProfileWindow.h"

#include "game/core/text/StringTable.h"
#include "game/player/ProfileManager.h"

namespace kelvo {

CCreateProfileWindow::CCreateProfileWindow(CProfileManager& profiles, bool, std::string const& proposedName)
    : CPassingWindow(kDialogId, "create_profile")
    , m_Profiles(profiles)
    , m_ProposedName(CStringTable::Instance().ExpandReferences(proposedName))
{
}

void CCreateProfileWindow::Pass()
{
    m_Profiles.AddProfile(m_ProposedName, true);
}

}
