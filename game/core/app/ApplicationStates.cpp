/*
 * Switches application states and dialogs while a transition covers the screen. The Request
 * methods only set flags; UpdateFramesF has ServeRequest act on them once the transition begun by
 * StartSlowEffect is in place, and then starts its melt. A requested state goes from MakeState to
 * the controller's SetNextState, and the controller's own Update later deletes the old state and
 * installs the new one. UpdateFrames drives the regular widget updates and slows down while they
 * are suspended. The focus hooks and PauseCurrentState work on the same pause count.
 */
#include "game/core/app/Application.h"

#include <algorithm>

#include "engine/controls/Dialog.h"
#include "engine/sound/MusicInterface.h"
#include "engine/support/Assert.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/AppState.h"
#include "game/core/app/ScreenTransition.h"
#include "game/core/save/SaveFile.h"
#include "game/core/windows/StandardDialog.h"
#include "platform/Clock.h"

// The application states, their switching behind the freeze transition, and the
// per-update and per-frame steps that pace the game while the window is inactive.

namespace kelvo {

CApplication::CAppStateController::CAppStateController(CApplication* owner)
    : m_Owner(owner)
{
    ENGINE_ASSERT(owner != nullptr);
    m_Visible = false;
    m_MouseVisible = false;
}

CApplication::CAppStateController::~CAppStateController()
{
    // A state recorded but not yet installed is still owned by the controller, so it goes with it.
    delete m_NextState;
}

// Until the next Update, m_CurrentState still points to the old state: GetCurrentState returns it,
// and a pause or focus call in between reaches it and not the new one.
void CApplication::CAppStateController::SetNextState(CAppState* state)
{
    ENGINE_ASSERT(!state || state != m_CurrentState);
    if (m_CurrentState)
        m_Owner->m_WidgetManager->RemoveWidget(m_CurrentState);
    // A switch still pending is replaced: its state was never shown.
    if (m_NextState != state)
        delete m_NextState;
    m_NextState = state;
}

void CApplication::CAppStateController::Update()
{
    if (!m_NextState)
        return;
    // The switch deletes the current state: the next one must be another.
    ENGINE_ASSERT(m_NextState != m_CurrentState);
    Engine::WidgetManager& widgets = *m_Owner->m_WidgetManager;
    if (m_CurrentState)
        widgets.RemoveWidget(m_CurrentState);
    delete m_CurrentState;
    m_CurrentState = m_NextState;
    m_CurrentState->Resize(0, 0, m_Owner->m_Width, m_Owner->m_Height);
    m_NextState = nullptr;
    widgets.AddWidget(m_CurrentState);
    // The later call ends up furthest back, so the order of these two lines keeps the controller
    // behind the state.
    widgets.BringToBack(m_CurrentState);
    widgets.BringToBack(this);
    widgets.SetFocus(m_CurrentState);
}

void PutWidgetOnTop(Engine::Widget* widget, Engine::WidgetContainer* container)
{
    // UpdateFramesF calls this on each frame of a transition; the test for the last child spares a
    // removal and a new insertion each time.
    if (!container || container->m_Widgets.empty() || container->m_Widgets.back() == widget)
        return;
    if (container->HasWidget(widget))
        container->RemoveWidget(widget);
    container->AddWidget(widget);
}

void CApplication::PauseCurrentState(bool pause)
{
    CAppState* state = GetCurrentState();
    if (!state)
        return;
    // A surplus resume is dropped, not saved up: at 0, a resume followed by a pause gives 1, and
    // the state is paused.
    state->m_PauseCount = pause ? state->m_PauseCount + 1 : std::max(state->m_PauseCount - 1, 0);
}

void CApplication::FocusCurrentState()
{
    if (CAppState* state = GetCurrentState())
        m_WidgetManager->SetFocus(state);
}

CAppState* CApplication::MakeState(int32_t stateId) const
{
    auto factory = m_Wiring.m_States.find(stateId);
    return factory != m_Wiring.m_States.end() && factory->second ? factory->second() : nullptr;
}

void CApplication::StartSlowEffect()
{
    // One transition at a time: a second request starts the freeze anew.
    RemoveSlowEffect();
    // Without a wired transition m_SlowEffect stays null, and UpdateFramesF then leaves requests
    // pending.
    if (!m_Wiring.m_Transition)
        return;
    m_SlowEffect = m_Wiring.m_Transition();
    PutWidgetOnTop(m_SlowEffect, m_WidgetManager.get());
    m_SlowEffect->StartFreeze();
}

void CApplication::RemoveSlowEffect()
{
    if (!m_SlowEffect)
        return;
    // Out of the widget tree before the delete, so that the tree keeps no pointer to a freed
    // widget.
    m_WidgetManager->RemoveWidget(m_SlowEffect);
    delete m_SlowEffect;
    m_SlowEffect = nullptr;
}

void CApplication::RequestShowWidget(Engine::Dialog* dialog)
{
    m_PendingWidget = dialog;
    m_ShowWidgetRequested = true;
}

void CApplication::RequestHelpWindow()
{
    m_HelpWindowRequested = true;
}

void CApplication::RequestCloseWidget(Engine::Dialog* dialog)
{
    // The show request uses the same pointer, so one dialog at most can be pending.
    m_PendingWidget = dialog;
    m_CloseWidgetRequested = true;
}

void CApplication::RequestState(int32_t stateId)
{
    m_PendingStateId = stateId;
    m_StateRequested = true;
}

// True means that a request was taken, even if nothing came of it (a null dialog, an unknown state
// id). The caller then still starts the melt, so the screen does not stay frozen.
bool CApplication::ServeRequest()
{
    if (m_ShowWidgetRequested) {
        m_ShowWidgetRequested = false;
        if (m_PendingWidget) {
            AddDialogPtr(m_PendingWidget);
            m_WidgetManager->SetFocus(m_PendingWidget);
        }
        return true;
    }
    if (m_HelpWindowRequested) {
        m_HelpWindowRequested = false;
        if (Engine::Dialog* help = m_Wiring.m_HelpWindow ? m_Wiring.m_HelpWindow() : nullptr) {
            AddDialogPtr(help);
            m_WidgetManager->SetFocus(help);
        }
        return true;
    }
    if (m_CloseWidgetRequested) {
        m_CloseWidgetRequested = false;
        if (m_PendingWidget)
            KillDialogPtr(m_PendingWidget);
        FocusCurrentState();
        return true;
    }
    if (m_StateRequested) {
        m_StateRequested = false;
        if (CAppState* state = MakeState(m_PendingStateId))
            m_StateController.SetNextState(state);
        return true;
    }
    return false;
}

// The window is active, or the state keeps running in the background.
bool CApplication::UpdatesNow() const
{
    CAppState* state = GetCurrentState();
    return m_Active || (state && state->UpdatesWhileInactive());
}

void CApplication::UpdateFramesF(float fraction)
{
    if (!m_VSyncUpdates || m_Minimized)
        return;
    if (!UpdatesNow())
        return;
    // ServeRequest stands last because it clears the flag it serves: the tests before it keep a
    // request waiting until the transition is idle but not finished.
    if (m_SlowEffect && m_SlowEffect->IsIdle() && !m_SlowEffect->IsFinished() && ServeRequest())
        m_SlowEffect->StartMelt();
    if (m_SlowEffect && m_SlowEffect->IsFinished())
        RemoveSlowEffect();
    m_WidgetManager->UpdateFrameF(fraction);
    // A request just served may have added a dialog on top; the transition goes back above it to
    // keep it covered.
    if (m_SlowEffect)
        PutWidgetOnTop(m_SlowEffect, m_WidgetManager.get());
}

void CApplication::UpdateFrames()
{
    ++m_UpdateCount;
    if (!m_Minimized && UpdatesNow()) {
        // Reads and clears the flag in one step, so progress reported by the loading thread in
        // between is not lost. Several resources loaded since the last update cause one redraw.
        if (m_LoadingProgressed.exchange(false)) {
            if (CAppState* state = GetCurrentState())
                state->MarkDirty();
        }
        if (m_WidgetManager->UpdateFrame())
            ++m_DirtyUpdateCount;
        ShowPlayerNotice();
    } else {
        // No widget updates are due, so the loop idles at about ten passes a second; the music
        // below is still served.
        plat::Sleep(100);
    }
    if (m_MusicInterface)
        m_MusicInterface->Update();
}

void CApplication::ShowPlayerNotice()
{
    // Over a settled screen: not behind the loading screen or a screen change.
    if (!m_LoadingCompletedHandled || m_SlowEffect || m_StateController.m_NextState || !GetCurrentState())
        return;
    // Taken only after the tests above, so a notice that cannot be shown yet stays waiting.
    std::string const notice = save::TakePlayerNotice();
    if (notice.empty())
        return;
    auto* dialog = new CStandardDialog(notice, true);
    // Its button closes it by its own id.
    dialog->m_Id = kPlayerNoticeDialogId;
    AddDialog(kPlayerNoticeDialogId, dialog);
    m_WidgetManager->SetFocus(dialog);
}

void CApplication::AppGotFocus()
{
    if (CAppState* state = GetCurrentState()) {
        state->OnAppActivated();
        // A state installed while the window was inactive starts at 0 and missed the increment of
        // AppLostFocus; the clamp keeps it from reaching -1. A state paused once before the focus
        // was lost goes 1, 2, 1 and stays paused.
        state->m_PauseCount = std::max(state->m_PauseCount - 1, 0);
    }
    m_Active = true;
}

void CApplication::AppLostFocus()
{
    if (CAppState* state = GetCurrentState()) {
        state->OnAppDeactivated();
        ++state->m_PauseCount;
    }
    m_Active = false;
}

}
