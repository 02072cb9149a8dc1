/*
 * Runs the name box and its two buttons for the windows that create and rename a profile. Keys are
 * turned into button presses, and a press of "ok" passes the cleaned name to the derived class's
 * Confirm. Update keeps "ok" in step with the box and brings the focus back to it. While the
 * conflict message is open, m_Busy blocks keys, buttons and the refocusing.
 */
#include "game/screens/player/ProfileNameWindow.h"

#include <algorithm>
#include <iterator>
#include <list>

#include "engine/app/AppBase.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/data/Constants.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/MyEditWidget.h"
#include "game/core/windows/StandardDialog.h"
#include "game/screens/player/ModalWindow.h"

namespace kelvo {

namespace {

    constexpr int kReturnKey = 13;
    constexpr int kEscapeKey = 27;
    constexpr int kDialogId = 3;

    bool IsEnabled(CMyDialogButton const* button)
    {
        return button && !button->m_Disabled;
    }

}

CProfileNameWindow::CProfileNameWindow(std::string const& windowId, std::string const& text)
    : CMyWindow(kDialogId, windowId, true)
{
    // The box and both buttons can be missing, so the other methods test these pointers before
    // use.
    if (AddEditWidget(m_Edit, "edit", this)) {
        int32_t limit = 0;
        CConstants::Instance().GetInt("profile", "name_max_chars", limit);
        m_Edit->m_CharLimit = limit;
        m_Edit->SetText(text, false);
        SelectAll();
    }
    AddDialogButton(m_OkButton, "ok");
    AddDialogButton(m_CancelButton, "cancel");
}

void CProfileNameWindow::SelectAll()
{
    if (!m_Edit)
        return;
    // The selection runs from anchor to caret: for "Anna" from 0 to 4.
    m_Edit->m_Anchor = 0;
    m_Edit->m_Caret = static_cast<int32_t>(m_Edit->m_Text.size());
}

void CProfileNameWindow::FocusEdit()
{
    if (!m_Edit || !m_WidgetManager)
        return;
    Engine::Widget* const focus = m_WidgetManager->m_FocusWidget;
    if (focus == m_Edit)
        return;
    // A dialog opened over this window (a message for the player) keeps the
    // keyboard until it closes: its Enter must not name a profile.
    if (Engine::gAppBase) {
        std::list<Engine::DialogBase*> const& dialogs = Engine::gAppBase->m_DialogList;
        auto const self = std::find(dialogs.begin(), dialogs.end(), this);
        // Only dialogs after this one in the list count as lying over it. Focus held by an earlier
        // dialog, or by a widget that is not in the list, is taken back.
        if (self != dialogs.end() && std::find(std::next(self), dialogs.end(), focus) != dialogs.end())
            return;
    }
    m_WidgetManager->SetFocus(m_Edit);
}

std::string CProfileNameWindow::GetName() const
{
    return m_Edit ? WithoutControlCharacters(m_Edit->m_Text) : std::string();
}

void CProfileNameWindow::Update()
{
    CMyWindow::Update();
    if (m_OkButton)
        m_OkButton->SetDisabled(!m_Edit || m_Edit->m_Text.empty());
    if (!m_Busy)
        FocusEdit();
}

void CProfileNameWindow::KeyDown(int keyCode)
{
    if (m_Busy)
        return;
    // Checks the button state because a key press does not go through the button itself; without
    // it Return would press a disabled "ok".
    if (keyCode == kReturnKey && IsEnabled(m_OkButton))
        ButtonRelease(m_OkButton->m_Id);
    else if (keyCode == kEscapeKey && IsEnabled(m_CancelButton))
        ButtonRelease(m_CancelButton->m_Id);
}

void CProfileNameWindow::ButtonRelease(int id)
{
    if (m_Busy)
        return;
    CMyWindow::ButtonRelease(id);
    if (m_CancelButton && id == m_CancelButton->m_Id) {
        Close(0);
        return;
    }
    if (!m_OkButton || id != m_OkButton->m_Id)
        return;
    std::string const name = GetName();
    // "ok" is enabled by the raw text, so a text of control characters alone gets this far with an
    // empty name and is ignored.
    if (!name.empty())
        Confirm(name);
}

void CProfileNameWindow::ShowConflict()
{
    // Must be set before the wait, during which this window can still be updated and receive
    // input. The window has to outlive the wait, since its members are used afterwards.
    m_Busy = true;
    RunModal(new CStandardDialog("profile_conflict", false), CStandardDialog::kDialogId, this);
    m_Busy = false;
    FocusEdit();
}

}
