#include "tests/support/LoopPhase.h"

#include "engine/app/AppBase.h"

namespace Engine::Testing {

void HoldUpdatePhase(AppBase& application)
{
    application.m_PendingUpdatesAcc = 0.0;
}

}
