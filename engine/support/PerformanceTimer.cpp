/*
 * Measures elapsed time as differences of the high-resolution counter, and uses the same counter
 * to find how fast the time-stamp counter runs.
 */
#include "engine/support/PerformanceTimer.h"

#include "platform/Clock.h"
#include "platform/Thread.h"

#include <atomic>

namespace Engine {

namespace {

    // 0 means not measured yet; threads that arrive together may each measure, and the last store
    // stays.
    std::atomic<int64_t> gCPUSpeed{ 0 };

}

void PerformanceTimer::Start()
{
    m_Running = true;
    m_StartCount = plat::QueryPerformanceCounter();
}

void PerformanceTimer::Stop()
{
    if (!m_Running)
        return;
    CalcDuration();
    m_Running = false;
}

double PerformanceTimer::GetDuration()
{
    if (m_Running)
        CalcDuration();
    return m_Duration;
}

void PerformanceTimer::CalcDuration()
{
    int64_t const now = plat::QueryPerformanceCounter();
    int64_t const frequency = plat::QueryPerformanceFrequency();
    // 25,000 ticks at 10,000,000 per second give 2.5 ms.
    m_Duration = static_cast<double>((now - m_StartCount) * 1000) / static_cast<double>(frequency);
}

int64_t CalcCPUSpeed()
{
    // A higher priority keeps other threads from stretching the measured interval.
    plat::ScopedHighPriority priority;
    int64_t const frequency = plat::QueryPerformanceFrequency();
    if (frequency <= 0)
        return 0;
    int64_t const target = plat::QueryPerformanceCounter() + frequency / 100;
    uint64_t const startCycles = plat::ReadTimeStampCounter();
    while (plat::QueryPerformanceCounter() < target) { }
    uint64_t const endCycles = plat::ReadTimeStampCounter();
    // Ten milliseconds are a hundredth of a second: 30,000,000 cycles counted give 3,000,000,000
    // per second.
    return static_cast<int64_t>(endCycles - startCycles) * 100;
}

int64_t GetCPUSpeed()
{
    int64_t speed = gCPUSpeed.load();
    if (speed > 0)
        return speed;
    speed = CalcCPUSpeed();
    // A failed measurement is kept as 1, so callers can divide by the result.
    if (speed <= 0)
        speed = 1;
    gCPUSpeed.store(speed);
    return speed;
}

}
