// Dialogs by id: the application keeps every open dialog under its id, sizes
// and places one that has no size yet, makes a modal one the base of modal
// input and removes and deletes them again. The replay's two dialogs are kept
// here as well, while they pause the replay.
#include "engine/app/AppBase.h"

#include "engine/app/DialogBase.h"
#include "engine/app/DialogHost.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"

#include <algorithm>

namespace Engine {

DialogBase* AppBase::NewDialog(int id, bool isModal, std::string const& header, std::string const& lines,
    std::string const& footer, int buttonMode)
{
    if (!m_DialogHost)
        return nullptr;
    return m_DialogHost->NewDialog(id, isModal, header, lines, footer, buttonMode);
}

DialogBase* AppBase::DoDialog(int id, bool isModal, std::string const& header, std::string const& lines,
    std::string const& footer, int buttonMode)
{
    KillDialog(id);
    DialogBase* dialog = NewDialog(id, isModal, header, lines, footer, buttonMode);
    if (dialog)
        AddDialog(id, dialog);
    return dialog;
}

void AppBase::AddDialog(int id, DialogBase* dialog)
{
    KillDialog(id);
    if (dialog->m_Width == 0) {
        int width = m_Width / 2;
        dialog->Resize((m_Width - width) / 2, m_Height / 5, width, dialog->GetPreferredHeight(width));
    }
    m_Dialogs[id] = dialog;
    m_DialogList.push_back(dialog);
    m_WidgetManager->AddWidget(dialog);
    if (dialog->IsModal()) {
        m_WidgetManager->AddBaseModal(dialog);
        ModalOpen();
    }
}

void AppBase::AddDialog(DialogBase* dialog)
{
    AddDialog(dialog->m_Id, dialog);
}

void AppBase::AddDialogPtr(DialogBase* dialog)
{
    AddDialog(dialog->m_Id, dialog);
}

DialogBase* AppBase::GetDialog(int id)
{
    auto found = m_Dialogs.find(id);
    return found == m_Dialogs.end() ? nullptr : found->second;
}

int AppBase::GetDialogCount()
{
    return static_cast<int>(m_Dialogs.size());
}

bool AppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto found = m_Dialogs.find(id);
    if (found == m_Dialogs.end())
        return false;
    // The result stays as it is: "no result" (NoResult) is what a wait on a
    // dialog killed without a button returns.
    DialogBase* dialog = found->second;
    m_Dialogs.erase(found);
    m_DialogList.remove(dialog);
    if (removeWidget || deleteWidget)
        m_WidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal()) {
        ModalClose();
        m_WidgetManager->RemoveBaseModal(dialog);
    }
    if (dialog == m_ReplayDialog)
        EndReplayDialog();
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

bool AppBase::KillDialog(int id)
{
    return KillDialog(id, true, true);
}

bool AppBase::KillDialog(DialogBase* dialog)
{
    // Only the dialog itself: another one may have taken its id since.
    if (!dialog || GetDialog(dialog->m_Id) != dialog)
        return false;
    return KillDialog(dialog->m_Id);
}

void AppBase::KillDialogPtr(DialogBase* dialog)
{
    KillDialog(dialog);
}

void AppBase::ModalOpen()
{
}

void AppBase::ModalClose()
{
}

void AppBase::OpenReplayDialog(char key)
{
    if (!m_DialogHost || m_ReplayDialog)
        return;
    DialogBase* dialog = key == 'J' ? m_DialogHost->NewJumpToTimeDialog(this, ReplayDialogId)
                                    : m_DialogHost->NewMarkerListDialog(this, ReplayDialogId);
    if (!dialog)
        return;
    // The replay stands still while the dialog is open, as it would behind a
    // system dialog; the dialog itself takes the live input.
    m_ReplayWasPaused = m_Paused;
    m_Paused = true;
    m_ReplayDialog = dialog;
    AddDialog(ReplayDialogId, dialog);
}

void AppBase::EndReplayDialog()
{
    m_ReplayDialog = nullptr;
    m_Paused = m_ReplayWasPaused;
    m_LastUserInputTick = plat::GetTickCount();
    ClearUpdateBacklog(false);
}

void AppBase::RemoveAllDialogs()
{
    for (DialogBase* dialog : m_DialogList) {
        if (m_WidgetManager)
            m_WidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    m_DialogList.clear();
    m_Dialogs.clear();
    m_ReplayDialog = nullptr;
    // Dialogs killed outside any main-loop step wait in the deletion list.
    int32_t depth = m_UpdateAppDepth;
    m_UpdateAppDepth = 0;
    ProcessSafeDeleteList();
    m_UpdateAppDepth = depth;
}

}
