/*
 * Holds a dialog's basic state and blocks a caller by running main-loop steps until a result
 * arrives.
 */
#include "engine/app/DialogBase.h"

#include "engine/app/AppBase.h"

namespace Engine {

DialogBase::DialogBase(int32_t id, bool isModal)
    : m_Id(id)
    , m_IsModal(isModal)
{
}

bool DialogBase::IsModal()
{
    return m_IsModal;
}

int DialogBase::GetPreferredHeight(int width)
{
    return m_Height;
}

int DialogBase::WaitForResult(bool autoKill)
{
    AppBase* app = gAppBase;
    if (!app)
        return m_Result;
    // A nested wait finds the depth already set, so the outermost wait alone records and clears
    // it.
    bool outermost = m_WaitDepth < 0;
    if (outermost)
        m_WaitDepth = app->m_UpdateAppDepth;
    bool updated = false;
    while (m_WidgetManager && m_Result == NoResult && app->UpdateAppStep(&updated)) { }
    if (outermost)
        m_WaitDepth = -1;
    // Read before KillDialog, so the return value no longer depends on the dialog.
    int32_t result = m_Result;
    if (autoKill)
        app->KillDialog(this);
    return result;
}

}
