#pragma once

#include <cstdint>

namespace plat {

// The process's time source: a millisecond tick count, a high-resolution counter
// and a sleep. Tests replace the source with a fake (SetClockSource) so that
// timing code runs deterministically without waiting.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Nanoseconds on a monotonic clock with an arbitrary origin.
    virtual int64_t NowNanoseconds() = 0;
    virtual void SleepNanoseconds(int64_t duration) = 0;
};

// The real monotonic clock; the default source.
ClockSource& SystemClock();

// Installs source as the process's clock (null restores the system clock).
// Returns the source that was installed before.
ClockSource* SetClockSource(ClockSource* source);

// Milliseconds since an arbitrary origin, wrapping at 2^32 like a 32-bit tick count.
uint32_t GetTickCount();

// The high-resolution counter and its frequency in counts per second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

void Sleep(uint32_t milliseconds);

// The processor's time-stamp counter where there is one, else the high-resolution counter.
uint64_t ReadTimeStampCounter();

}
