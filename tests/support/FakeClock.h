#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace Engine::Testing {

// A clock that stands still until a test (or a sleep) moves it: sleeping
// advances it at once, so timing code runs without waiting. Installed for the
// fake's lifetime. Starts well away from 0 (0 means "never" to the main loop).
class FakeClock : public plat::ClockSource {
public:
    FakeClock() { m_Previous = plat::SetClockSource(this); }
    ~FakeClock() override { plat::SetClockSource(m_Previous); }
    FakeClock(FakeClock const&) = delete;
    FakeClock& operator=(FakeClock const&) = delete;

    int64_t NowNanoseconds() override { return m_Now; }
    void SleepNanoseconds(int64_t duration) override
    {
        m_Now += duration;
        m_Slept += duration;
    }

    void AdvanceMilliseconds(double milliseconds) { m_Now += static_cast<int64_t>(milliseconds * 1e6); }
    uint32_t NowMilliseconds() const { return static_cast<uint32_t>(m_Now / 1000000); }

    std::atomic<int64_t> m_Now{ int64_t{ 1000000 } * 1000000 };
    std::atomic<int64_t> m_Slept{ 0 };

private:
    plat::ClockSource* m_Previous = nullptr;
};

}
