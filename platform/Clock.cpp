/*
 * Serves time and sleep through one replaceable source. The free functions reach it through
 * CurrentClock, which loads the atomic gClockSource and falls back to SystemClock while that is
 * null. The sources work in nanoseconds, and GetTickCount and Sleep convert from and to
 * milliseconds.
 */
#include "platform/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace plat {

namespace {

    class MonotonicClock final : public ClockSource {
    public:
        int64_t NowNanoseconds() override
        {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        }

        void SleepNanoseconds(int64_t duration) override
        {
            if (duration <= 0)
                return;
            timespec request{};
            // 1,500,000,000 becomes 1 s and 500,000,000 ns; tv_nsec must stay below one second or
            // the kernel rejects the request.
            request.tv_sec = static_cast<time_t>(duration / 1'000'000'000);
            request.tv_nsec = static_cast<long>(duration % 1'000'000'000);
            // Sleep the whole request even when a signal interrupts it.
            while (clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &request) == EINTR) { }
        }
    };

    std::atomic<ClockSource*> gClockSource{ nullptr };

    ClockSource& CurrentClock()
    {
        ClockSource* source = gClockSource.load(std::memory_order_acquire);
        return source ? *source : SystemClock();
    }

}

ClockSource& SystemClock()
{
    static MonotonicClock clock;
    return clock;
}

ClockSource* SetClockSource(ClockSource* source)
{
    return gClockSource.exchange(source, std::memory_order_acq_rel);
}

uint32_t GetTickCount()
{
    return static_cast<uint32_t>(CurrentClock().NowNanoseconds() / 1'000'000);
}

int64_t QueryPerformanceCounter()
{
    return CurrentClock().NowNanoseconds();
}

int64_t QueryPerformanceFrequency()
{
    return 1'000'000'000;
}

void Sleep(uint32_t milliseconds)
{
    // Widened before multiplying: 5000 ms is 5,000,000,000 ns, more than 32 bits hold.
    CurrentClock().SleepNanoseconds(static_cast<int64_t>(milliseconds) * 1'000'000);
}

uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    // Counts processor ticks, not nanoseconds, and does not pass through the installed source.
    return __rdtsc();
#else
    return static_cast<uint64_t>(CurrentClock().NowNanoseconds());
#endif
}

}
