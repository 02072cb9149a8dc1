/*
 * Tells the time through an atomic function pointer when one is installed, otherwise from
 * CLOCK_REALTIME, so a swap counts from the next call on any thread.
 */
#include "platform/SystemTime.h"

#include <atomic>
#include <ctime>

namespace plat {

namespace {

    // Seconds from 1 January 1601 to 1 January 1970.
    constexpr uint64_t kEpochOffsetSeconds = 11644473600ull;

    uint64_t ReadRealTimeClock()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // With tv_sec 0 and tv_nsec 250 this gives 116444736000000000 + 2.
        return (static_cast<uint64_t>(now.tv_sec) + kEpochOffsetSeconds) * 10'000'000ull
            + static_cast<uint64_t>(now.tv_nsec) / 100;
    }

    std::atomic<SystemTimeSource> gSource{ nullptr };

}

uint64_t GetSystemTimeAsFileTime()
{
    SystemTimeSource const source = gSource.load(std::memory_order_acquire);
    return source ? source() : ReadRealTimeClock();
}

SystemTimeSource SetSystemTimeSource(SystemTimeSource source)
{
    return gSource.exchange(source, std::memory_order_acq_rel);
}

}
