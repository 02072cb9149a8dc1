// The main loop: fixed 10 ms updates caught up with bounds, a fractional update
// when updates follow the display refresh, draws with presents, and sleeps.
#include "engine/app/AppBase.h"

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundManager.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/NestingCount.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/PixelMemory.h"
#include "platform/Thread.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
    // The most real time the accumulator owes; catch-up never runs further behind.
    constexpr double MaxBacklogMs = 200.0;
    constexpr uint32_t EmptyPresentIntervalMs = 1000;
    constexpr uint32_t FastForwardDrawIntervalMs = 1000;
    // The draw asks about the screen saver every second, and reads the
    // desktop's settings every ten.
    constexpr uint32_t ScreenSaverCheckIntervalMs = 1000;
    constexpr uint32_t ScreenSaverSettingsIntervalMs = 10000;
    // The loop's rest while the screen saver would run.
    constexpr uint32_t ScreenSaverSleepMs = 100;

    enum UpdateAppStates { PumpMessages = 0, Decide = 1, AfterUpdate = 2, CycleDone = 3 };

    struct ScopedDepth {
        explicit ScopedDepth(int32_t& depth)
            : m_Depth(depth)
        {
            ++m_Depth;
        }
        ~ScopedDepth() { --m_Depth; }
        int32_t& m_Depth;
    };
}

void AppBase::DoMainLoop()
{
    while (!m_Shutdown) {
        m_ExitToTop = false;
        UpdateApp();
    }
}

bool AppBase::UpdateApp()
{
    bool updated = false;
    while (UpdateAppStep(&updated)) {
        if (updated)
            return true;
    }
    return false;
}

bool AppBase::UpdateAppStep(bool* updated)
{
    *updated = false;
    if (m_ExitToTop)
        return false;
    if (m_UpdateAppState == CycleDone)
        m_UpdateAppState = PumpMessages;
    ScopedDepth depth(m_UpdateAppDepth);

    if (m_UpdateAppState == PumpMessages) {
        plat::Message message;
        while (!m_Shutdown && plat::PeekMessage(message)) {
            if (message.m_Window && message.m_Window->GetUserData())
                static_cast<AppBase*>(message.m_Window->GetUserData())->WindowProc(message);
        }
        PollNotifications();
        ProcessDemo();
        if (!ProcessDeferredMessages(true))
            m_UpdateAppState = Decide;
        return true;
    }
    if (m_StepMode == 2) {
        plat::Sleep(static_cast<uint32_t>(m_FrameTime));
        m_UpdateAppState = CycleDone;
        return true;
    }
    if (m_StepMode == 1) {
        m_StepMode = 2;
        DoUpdateFrames();
        UpdateFramesF(1.0f);
        DrawDirtyStuff();
        return true;
    }
    int32_t before = m_UpdateCount;
    Process(true);
    *updated = m_UpdateCount != before;
    return true;
}

void AppBase::UpdateFTimeAcc()
{
    uint32_t now = plat::GetTickCount();
    if (m_LastTimeCheck != 0) {
        uint32_t elapsed = now - m_LastTimeCheck;
        m_UpdateFTimeAcc = std::min(m_UpdateFTimeAcc + elapsed, MaxBacklogMs);
        if (m_RelaxUpdateBacklogMs > 0) {
            m_RelaxUpdateBacklogMs -= static_cast<int32_t>(elapsed);
            if (m_RelaxUpdateBacklogMs <= 0)
                m_RelaxUpdateBacklogMs = 0;
        }
    }
    m_LastTimeCheck = now;
}

void AppBase::ClearUpdateBacklog(bool relaxForASecond)
{
    m_UpdateFTimeAcc = 0;
    m_LastTimeCheck = plat::GetTickCount();
    if (relaxForASecond)
        m_RelaxUpdateBacklogMs = 1000;
}

bool AppBase::IsVSyncPaced() const
{
    return !m_PlayingDemoBuffer && m_VSyncUpdates && !m_LastDrawWasEmpty && !m_VSyncBroken
        && (!m_IsPhysWindowed || (m_WaitForVSync && !m_SoftVSyncWait));
}

void AppBase::CheckVSyncBroken(uint32_t now)
{
    ++m_VSyncBrokenTestUpdates;
    if (m_VSyncBrokenTestUpdates < (m_FrameTime + 999) / m_FrameTime)
        return;
    // A second's worth of updates in 800 ms or less: the display refreshes
    // faster than it claims. The time the loop held frames back itself
    // (HoldToRefreshPeriod) is not the display's, so it does not count.
    int64_t displayMs = static_cast<int64_t>(now - m_VSyncBrokenTestStartTick) - m_VSyncBrokenTestHeldMs;
    if (displayMs <= 800) {
        if (++m_VSyncBrokenCount >= 3)
            m_VSyncBroken = true;
    } else {
        m_VSyncBrokenCount = 0;
    }
    m_VSyncBrokenTestStartTick = now;
    m_VSyncBrokenTestUpdates = 0;
    m_VSyncBrokenTestHeldMs = 0;
}

void AppBase::HoldToRefreshPeriod()
{
    // A present that waits for the display's refresh ends a period after the
    // one before it and is not held at all. One that returns early (a display
    // without a working wait) is held back by the clock to the refresh rate,
    // so the loop never draws faster than the display shows, also while the
    // vsync check is still finding out whether the wait works.
    int64_t frequency = plat::QueryPerformanceFrequency();
    int64_t period = frequency / std::max(m_SyncRefreshRate, 1);
    int64_t now = plat::QueryPerformanceCounter();
    int64_t due = m_LastPacedPresent + period;
    if (m_LastPacedPresent == 0 || now >= due) {
        m_LastPacedPresent = now;
        return;
    }
    auto holdMs = static_cast<uint32_t>(((due - now) * 1000 + frequency - 1) / frequency);
    plat::Sleep(holdMs);
    m_VSyncBrokenTestHeldMs += holdMs;
    // The next frame is due a period after this one was, not after the
    // rounded-up sleep, so the rate holds exactly.
    m_LastPacedPresent = due;
}

void AppBase::RunOwedUpdates(float fraction, bool countNonDraws)
{
    m_PendingUpdatesAcc += fraction - 1.0;
    ProcessSafeDeleteList();
    while (m_PendingUpdatesAcc >= 1.0) {
        ProcessDemo();
        if (countNonDraws)
            ++m_NonDrawCount;
        if (!DoUpdateFrames())
            break;
        ProcessSafeDeleteList();
        m_PendingUpdatesAcc -= 1.0;
    }
    UpdateFramesF(fraction);
    ProcessSafeDeleteList();
}

bool AppBase::Process(bool allowSleep)
{
    if (m_ShutdownRequested)
        Shutdown();

    bool vsynced = IsVSyncPaced();
    int32_t refreshRate = std::max(m_SyncRefreshRate, 1);
    double frameMs = m_FrameTime / m_UpdateMultiplier;
    float fraction = 1.0f;
    if (m_VSyncUpdates) {
        frameMs = (1000.0 / refreshRate) / m_UpdateMultiplier;
        fraction = static_cast<float>(1000.0 / (m_FrameTime * refreshRate));
    }

    if (m_PlayingDemoBuffer) {
        while (m_UpdateCount < m_FastForwardToUpdateNum || m_FastForwardToMarker) {
            if (!m_FastForwardStep && !m_DemoMuted) {
                Mute(true);
                m_DemoMuted = true;
            }
            ClearUpdateBacklog(false);
            ProcessDemo();
            if (!DoUpdateFrames()) {
                // Events must be delivered (or the loading finish) first: let
                // the next step pump and replay them.
                m_UpdateAppState = CycleDone;
                return true;
            }
            RunOwedUpdates(fraction, false);
            uint32_t now = plat::GetTickCount();
            if (now - m_LastFastForwardDrawTick >= FastForwardDrawIntervalMs || m_FastForwardStep) {
                m_FastForwardStep = false;
                m_LastFastForwardDrawTick = now;
                DrawDirtyStuff();
                return true;
            }
        }
        if (m_DemoMuted) {
            m_DemoMuted = false;
            if (m_SoundManager)
                m_SoundManager->StopAllSounds();
            Unmute(true);
        }
    }

    if (m_Paused || m_UpdateMultiplier <= 0) {
        // Nothing is updated, but the messages keep being pumped (and a
        // replay's dialog is drawn).
        m_UpdateAppState = CycleDone;
        if (m_ReplayDialog)
            DrawDirtyStuff();
        if (allowSleep)
            plat::Sleep(static_cast<uint32_t>(m_FrameTime));
        ProcessSafeDeleteList();
        return true;
    }

    if (m_ScreenSaverIdle) {
        // The screen saver would run: nothing is updated or drawn, and the
        // draw's idle check finds out when input comes again.
        m_UpdateAppState = CycleDone;
        DrawDirtyStuff();
        if (allowSleep)
            plat::Sleep(ScreenSaverSleepMs);
        return true;
    }

    uint32_t now = plat::GetTickCount();
    uint32_t slept = 0;
    if (!vsynced)
        UpdateFTimeAcc();

    bool decideDraw = m_UpdateAppState != Decide && m_UpdateAppState != AfterUpdate;
    if (m_UpdateAppState == Decide) {
        ++m_NonDrawCount;
        bool capped
            = m_NonDrawCount >= static_cast<int32_t>(std::ceil(m_UpdateMultiplier * 10)) && m_LoadingCompletedHandled;
        bool due = false;
        if (!capped) {
            if (vsynced)
                due = !m_HasPendingDraw || m_UpdateFTimeAcc >= static_cast<int32_t>(frameMs * 0.75);
            else
                due = m_UpdateFTimeAcc >= frameMs;
        }
        if (due) {
            if (!m_PlayingDemoBuffer && m_UpdateMultiplier == 1.0)
                CheckVSyncBroken(now);
            if (DoUpdateFrames())
                m_UpdateAppState = AfterUpdate;
            else
                // The replay must deliver events (or the loading finish) before
                // this update: the next step pumps messages and replays them.
                m_UpdateAppState = CycleDone;
            m_HasPendingDraw = true;
        } else {
            decideDraw = true;
        }
    } else if (m_UpdateAppState == AfterUpdate) {
        m_UpdateAppState = CycleDone;
        RunOwedUpdates(fraction, true);
        m_UpdateFTimeAcc -= frameMs;
        if (vsynced)
            m_UpdateFTimeAcc = std::max(0.0, m_UpdateFTimeAcc - 0.2f);
        if (m_RelaxUpdateBacklogMs > 0)
            m_UpdateFTimeAcc = 0;
    }

    if (decideDraw) {
        m_UpdateAppState = CycleDone;
        m_NonDrawCount = 0;
        if (m_HasPendingDraw) {
            DrawDirtyStuff();
        } else {
            // The rest of the frame rounded up: a part of a millisecond left
            // would otherwise be spun away without sleeping. The accumulator
            // keeps what was slept beyond the frame, so the rate holds.
            auto sleepMs = static_cast<int32_t>(std::ceil(frameMs - m_UpdateFTimeAcc));
            if (sleepMs > 0) {
                if (!allowSleep)
                    return false;
                ++m_SleepCount;
                plat::Sleep(static_cast<uint32_t>(sleepMs));
                slept = static_cast<uint32_t>(sleepMs);
            }
        }
    }

    if (m_LoaderPriority) {
        // While resources load, the main thread sleeps about twice as long as it worked.
        int32_t worked = static_cast<int32_t>(plat::GetTickCount() - now - slept);
        int32_t wait = 2 * worked - static_cast<int32_t>(slept);
        if (wait >= 0) {
            if (!allowSleep)
                return false;
            plat::Sleep(static_cast<uint32_t>(std::min(wait, 250)));
        }
    }
    ProcessSafeDeleteList();
    return true;
}

bool AppBase::DoUpdateFrames()
{
    if (m_ScreenSaverIdle)
        return false;
    auto handOver = [this] {
        m_LoadingCompletedHandled = true;
        m_LoaderPriorityBoost.reset();
        m_LoaderPriority = false;
        LoadingThreadCompleted();
        plat::SettleMemoryAfterStart();
        AllowSystemScreenSaver();
    };
    if (m_PlayingDemoBuffer) {
        if (m_LoadingThreadCompleted && !m_LoadingCompletedHandled && m_DemoLoadingDone)
            handOver();
        if (m_LoadingCompletedHandled != m_DemoLoadingDone)
            return false;
        if (!m_DemoBroken && PrepareDemoCommand(false))
            return false;
    } else if (m_LoadingThreadCompleted && !m_LoadingCompletedHandled) {
        handOver();
        if (m_RecordingDemoBuffer)
            WriteDemoCommand(false, DEMO_LOADING_COMPLETE);
    }
    UpdateFrames();
    return true;
}

void AppBase::UpdateFrames()
{
    ++m_UpdateCount;
    if (!m_Minimized && m_WidgetManager->UpdateFrame())
        ++m_DirtyUpdateCount;
    if (m_MusicInterface)
        m_MusicInterface->Update();
    CleanSharedImages();
}

void AppBase::UpdateFramesF(float fraction)
{
    if (m_VSyncUpdates && !m_Minimized)
        m_WidgetManager->UpdateFrameF(fraction);
}

bool AppBase::DrawDirtyStuff()
{
    ScopedNesting nesting;
    // Nothing of the display is ever lost here: the software surfaces live in
    // memory and a GL context keeps its framebuffer; a failed 3D present is
    // recovered in Redraw.
    PaintOverlays();
    uint32_t start = plat::GetTickCount();
    if (start - m_LastScreenSaverCheckTick > ScreenSaverCheckIntervalMs)
        CheckScreenSaver(start);
    if (m_ScreenSaverIdle) {
        m_HasPendingDraw = false;
        m_LastDrawWasEmpty = true;
        return false;
    }
    m_IsDrawing = true;
    bool drawn = m_WidgetManager->DrawScreen();
    m_IsDrawing = false;
    uint32_t drawTime = plat::GetTickCount() - start;

    bool nothingToShow = !drawn && start - m_LastDrawTick < EmptyPresentIntervalMs && !m_ForceRedraw;
    if (nothingToShow || static_cast<int32_t>(start - m_NextDrawTick) < 0) {
        m_HasPendingDraw = false;
        m_LastDrawWasEmpty = true;
        return false;
    }
    ++m_DrawCount;
    m_LastDrawWasEmpty = false;
    m_DrawTime += static_cast<int32_t>(drawTime);
    m_DrawCallTime += static_cast<int32_t>(drawTime);
    ++m_DrawCallCount;
    DrawOverlays();

    uint32_t presentStart = plat::GetTickCount();
    if (m_WaitForVSync && m_IsPhysWindowed && m_SoftVSyncWait) {
        uint32_t period = 1000 / static_cast<uint32_t>(std::max(m_SyncRefreshRate, 1));
        uint32_t since = presentStart - m_LastDrawTick;
        if (since < period)
            plat::Sleep(period - since);
    }
    m_LastDrawTick = plat::GetTickCount();
    Redraw(nullptr);
    if (IsVSyncPaced())
        HoldToRefreshPeriod();
    UpdateFTimeAcc();
    uint32_t end = plat::GetTickCount();
    m_ScreenBltTime = static_cast<int32_t>(end - presentStart);

    if (m_LoadingThreadStarted && !m_LoadingThreadCompleted) {
        // While loading, presents are spaced out to leave the loader the processor.
        m_NextDrawTick += std::max<uint32_t>(end - start, 15) + 35;
        if (static_cast<int32_t>(m_NextDrawTick - end) < 0)
            m_NextDrawTick = end;
    } else {
        m_NextDrawTick = end;
    }
    m_HasPendingDraw = false;
    m_ForceRedraw = false;
    return true;
}

void AppBase::Redraw(Rect* clipRect)
{
    if (m_IsDrawing || m_Shutdown || !m_HWnd || !m_DDInterface || m_ScreenSaverIdle)
        return;
    // A present that fails on the 3D path turns the renderer off; the display
    // is then set up again in software. Software presents cannot fail that way.
    bool was3D = m_DDInterface->m_Is3D;
    if (!m_DDInterface->Redraw(clipRect) && was3D && !m_DDInterface->m_Is3D)
        Recover3DFailure();
    ++m_RedrawCount;
}

bool AppBase::QueryScreenSaver(plat::ScreenSaverState& state)
{
    return plat::QueryScreenSaver(state);
}

void AppBase::AllowSystemScreenSaver()
{
    plat::AllowScreenSaver(
        !m_IsScreenSaver && m_LoadingCompletedHandled && m_IsPhysWindowed && m_AllowMonitorPowersave);
}

void AppBase::CheckScreenSaver(uint32_t now)
{
    m_LastScreenSaverCheckTick = now;
    if (m_IsScreenSaver || !m_IsPhysWindowed)
        return;
    plat::ScreenSaverState state;
    bool const known = QueryScreenSaver(state);
    if (!m_ScreenSaverSettingsRead || now - m_LastScreenSaverSettingsTick >= ScreenSaverSettingsIntervalMs) {
        m_ScreenSaverSettingsRead = true;
        m_LastScreenSaverSettingsTick = now;
        // A desktop that cannot be asked runs no screen saver of its own.
        m_SystemScreenSaverActive = known && state.m_Active;
        if (known)
            m_ScreenSaverTimeoutMs = static_cast<uint32_t>(std::max((state.m_TimeoutSeconds - 2) * 1000, 1000));
        if (!m_SystemScreenSaverActive)
            m_ScreenSaverIdle = false;
    }
    if (known && state.m_IdleMilliseconds <= now)
        m_LastUserInputTick = now - state.m_IdleMilliseconds;
    if (!m_SystemScreenSaverActive)
        return;
    uint32_t const idle = now - m_LastUserInputTick;
    if (!m_ScreenSaverIdle && idle > m_ScreenSaverTimeoutMs) {
        m_ScreenSaverIdle = true;
    } else if (m_ScreenSaverIdle && !(known && state.m_Running) && idle < m_ScreenSaverTimeoutMs) {
        m_ScreenSaverIdle = false;
        m_WidgetManager->MarkAllDirty();
    }
}

void AppBase::ProcessSafeDeleteList()
{
    ScopedNesting nesting;
    for (;;) {
        auto entry = std::find_if(m_SafeDeleteList.begin(), m_SafeDeleteList.end(),
            [this](std::pair<int32_t, Widget*> const& e) { return e.first >= m_UpdateAppDepth; });
        if (entry == m_SafeDeleteList.end())
            return;
        Widget* widget = entry->second;
        m_SafeDeleteList.erase(entry);
        delete widget;
    }
}

}
