/*
 * Clears the application's pending update fraction on each call until the completed loading has
 * been handled.
 */
#include "tests/support/LoopPhase.h"

#include "engine/app/AppBase.h"

namespace Engine::Testing {

void HoldUpdatePhaseWhileLoading(AppBase& application)
{
    if (!application.m_LoadingCompletedHandled)
        application.m_PendingUpdatesAcc = 0.0;
}

}
