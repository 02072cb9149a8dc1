#include "game/screens/player/UserManagementWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/ListWidget.h"
#include "engine/controls/ScrollbarWidget.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/player/ProfileManager.h"
#include "game/screens/player/CreateProfileWindow.h"
#include "game/screens/player/EditProfileWindow.h"
#include "game/screens/player/ModalWindow.h"

namespace kelvo {

namespace {

    constexpr int kReturnKey = 13;
    constexpr int kEscapeKey = 27;
    constexpr int kCentred = 1;
    // The line that makes a new profile.
    constexpr int32_t kNewProfileEntry = 135;
    // The longest confirmation text.
    constexpr size_t kMessageLimit = 511;

    void SetArrowImages(CMyDialogButton* button, std::string const& id)
    {
        if (!button)
            return;
        button->m_ButtonImage = FindImageResource(id);
        button->m_OverImage = FindImageResource(id + "_OVER");
        button->m_DownImage = FindImageResource(id + "_PRESS");
    }

    // The first "%s" of the format replaced by the text as it stands, so that
    // a name with a per cent sign shows as typed.
    std::string ReplaceName(std::string const& format, std::string const& name)
    {
        std::string text = format;
        size_t const at = text.find("%s");
        // A format without the placeholder is left as it is. The cut comes after the replacement,
        // so the name counts towards the limit.
        if (at != std::string::npos)
            text.replace(at, 2, name);
        if (text.size() > kMessageLimit)
            text.resize(kMessageLimit);
        return text;
    }

}

CUserManagementWindow::CUserManagementWindow(CProfileManager& profiles)
    : CMyWindow(kDialogId, "usermanagement", true)
    , m_Profiles(profiles)
{
    // Remembered by name, since the profile itself may be renamed or deleted while the window is
    // open.
    if (profiles.m_CurrentProfile)
        m_OpeningName = profiles.m_CurrentProfile->m_Name;
    AddDialogButton(m_RenameButton, "rename");
    AddDialogButton(m_OkButton, "ok");
    AddDialogButton(m_DeleteButton, "delete");
    AddDialogButton(m_CancelButton, "cancel");
    AddDialogButton(m_ScrollUpButton, "scrollup");
    SetArrowImages(m_ScrollUpButton, "IMAGE_GUI_SCROLL_ARROWUP");
    AddDialogButton(m_ScrollDownButton, "scrolldown");
    SetArrowImages(m_ScrollDownButton, "IMAGE_GUI_SCROLL_ARROWDOWN");
    if (AddList(m_List, "mainlist")) {
        m_List->m_Justify = kCentred;
        CStringTable const& strings = CStringTable::Instance();
        m_List->AddLine(strings.ExpandReferences(strings.GetString(kNewProfileEntry)), false);
        int32_t line = 1;
        // Lines are added in the manager's order, which SelectedProfile relies on. Control
        // characters are dropped for display only; the manager keeps the name as it was.
        for (CProfile const& profile : profiles.m_Profiles) {
            m_List->AddLine(WithoutControlCharacters(profile.m_Name), false);
            if (&profile == profiles.m_CurrentProfile)
                m_List->SetSelectIdx(line);
            ++line;
        }
    }
    // Needs the filled list, as the arrows depend on its line count.
    SetArrows();
}

CProfile* CUserManagementWindow::SelectedProfile()
{
    if (!m_List || m_List->m_SelectIdx < 1)
        return nullptr;
    return m_Profiles.GetProfile(m_List->m_SelectIdx - 1);
}

void CUserManagementWindow::KeyDown(int keyCode)
{
    if (keyCode == kReturnKey)
        Close(0);
    else if (keyCode == kEscapeKey && m_CancelButton)
        ButtonRelease(m_CancelButton->m_Id);
}

void CUserManagementWindow::ListClicked(int id, int index, int clickCount)
{
    if (!m_List || id != m_List->m_Id || (clickCount != 1 && clickCount != 2))
        return;
    CMyWindow::ListClicked(id, index, clickCount);
    if (index == 0) {
        int const result
            = RunModal(new CCreateProfileWindow(m_Profiles, false, ""), CCreateProfileWindow::kDialogId, this);
        // A result of 0 leaves this window open with its list unchanged; any other closes it, so
        // the list needs no line for the new profile.
        if (result != 0)
            Close(0);
        return;
    }
    CProfile* profile = m_Profiles.GetProfile(index - 1);
    if (!profile)
        return;
    m_List->SetSelectIdx(index);
    m_Profiles.SelectProfile(profile->m_Name);
}

void CUserManagementWindow::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    auto const is = [id](CMyDialogButton const* button) { return button && button->m_Id == id; };
    if (is(m_OkButton)) {
        Close(0);
    } else if (is(m_CancelButton)) {
        m_Profiles.SelectProfile(m_OpeningName);
        Close(0);
    } else if (is(m_RenameButton)) {
        Rename();
    } else if (is(m_DeleteButton)) {
        Delete();
    } else if (is(m_ScrollUpButton) && m_List) {
        // Goes to the whole line before the current one, stopping at the top: from 3.5 to 2, from
        // 0.4 to 0.
        ScrollTo(std::max(std::trunc(m_List->m_Position) - 1.0, 0.0));
    } else if (is(m_ScrollDownButton) && m_List) {
        int const next = NextPageLine();
        // Moves only if a full page still fits below the new top line. With a page of 10 at
        // position 3, the next line is 4: 14 lines allow the step, 13 do not.
        if (next + m_List->m_PageSize <= m_List->GetLineCount())
            ScrollTo(next);
    }
}

void CUserManagementWindow::Rename()
{
    // Only the profile of a selected line can be renamed.
    CProfile* profile = SelectedProfile();
    if (!profile)
        return;
    // The edit window is handed no profile, so the selected one is made current first, and the
    // name is read back from the current profile afterwards.
    m_Profiles.SelectProfile(profile->m_Name);
    RunModal(new CEditProfileWindow(), CEditProfileWindow::kDialogId, this);
    if (m_Profiles.m_CurrentProfile)
        m_List->SetLine(m_List->m_SelectIdx, WithoutControlCharacters(m_Profiles.m_CurrentProfile->m_Name));
}

void CUserManagementWindow::Delete()
{
    // Only the profile of a selected line can be deleted: line 0 makes one.
    CProfile* profile = SelectedProfile();
    if (!profile)
        return;
    int const selected = m_List->m_SelectIdx;
    // Copied because the deletion below ends the profile it comes from. The question shows the
    // list's cleaned text, but the manager is given this exact name.
    std::string const name = profile->m_Name;
    auto* question = new CStandardDialog("delete_profile", false);
    question->SetMessageText(ReplaceName(question->GetMessageText(), m_List->GetLine(selected)));
    // Only a "yes" deletes: neither "no" nor a question that went away unanswered.
    if (RunModal(question, CStandardDialog::kDialogId, this) != CStandardDialog::BUTTON_LEFT)
        return;
    m_Profiles.DeleteProfile(name);
    m_List->RemoveLine(selected);
    if (m_Profiles.GetProfileCount() == 0) {
        RunModal(new CCreateProfileWindow(m_Profiles, true, ""), CCreateProfileWindow::kDialogId, this);
        if (m_Profiles.m_CurrentProfile) {
            m_List->AddLine(WithoutControlCharacters(m_Profiles.m_CurrentProfile->m_Name), false);
            m_List->SetSelectIdx(1);
        }
        SetArrows();
        return;
    }
    int const line = std::min(selected, m_List->GetLineCount() - 1);
    m_List->SetSelectIdx(line);
    if (CProfile* now = SelectedProfile())
        m_Profiles.SelectProfile(now->m_Name);
    SetArrows();
}

// The top line one step further down, in whole lines and at most the line count. Position 3.5 with
// a page of 10 gives 14 - 10 = 4.
int CUserManagementWindow::NextPageLine() const
{
    double const position = m_List->m_Position;
    double const page = m_List->m_PageSize;
    int const next = static_cast<int>(std::trunc(position + page + 1.0) - std::trunc(page));
    return std::min(next, m_List->GetLineCount());
}

void CUserManagementWindow::SetArrows()
{
    if (!m_List)
        return;
    // Both arrows share one state. At position 0 with a page of 10, 10 lines disable them (1 + 10
    // > 10) and 11 lines enable them.
    bool const disabled = NextPageLine() + m_List->m_PageSize > m_List->GetLineCount();
    for (CMyDialogButton* arrow : { m_ScrollUpButton, m_ScrollDownButton }) {
        if (arrow)
            arrow->SetDisabled(disabled);
    }
}

// The caller must have checked m_List. The scroll bar is optional, so the list is told of the
// position directly as well.
void CUserManagementWindow::ScrollTo(double line)
{
    if (m_List->m_ScrollBar)
        m_List->m_ScrollBar->SetValue(line);
    m_List->ScrollPositionChanged(m_List->m_Id, line);
}

}
