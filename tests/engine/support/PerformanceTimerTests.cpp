/*
 * Checks PerformanceTimer against a clock that moves only when told to, so durations in
 * milliseconds can be compared exactly and nothing waits. The fixture swaps this clock in for the
 * whole process during each of its tests; the CPU speed test runs without it.
 */
#include "engine/support/PerformanceTimer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class FakeClock final : public plat::ClockSource {
public:
    int64_t NowNanoseconds() override { return m_Now; }
    void SleepNanoseconds(int64_t duration) override { m_Now += duration; }

    void AdvanceMilliseconds(int64_t milliseconds) { m_Now += milliseconds * 1'000'000; }

private:
    // Starts away from zero, so a timer that returned the clock's reading instead of a difference
    // would show 5000 ms.
    int64_t m_Now = 5'000'000'000;
};

class PerformanceTimerTests : public ::testing::Test {
protected:
    void SetUp() override { m_Previous = plat::SetClockSource(&m_Clock); }
    // The fixture owns the fake clock, so the earlier source must be back before the fixture is
    // destroyed.
    void TearDown() override { plat::SetClockSource(m_Previous); }

    FakeClock m_Clock;
    plat::ClockSource* m_Previous = nullptr;
};

}

TEST_F(PerformanceTimerTests, ReadsWhileRunningAndKeepsTheLastDuration)
{
    PerformanceTimer timer;
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Stop();
    EXPECT_EQ(timer.GetDuration(), 0.0);

    timer.Start();
    m_Clock.AdvanceMilliseconds(5);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 5.0);
    m_Clock.AdvanceMilliseconds(3);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 8.0);
    timer.Stop();
    m_Clock.AdvanceMilliseconds(100);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 8.0);
    // A second Stop must not measure again, or this would read 108.
    timer.Stop();
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 8.0);

    // A new start measures from the new start.
    timer.Start();
    m_Clock.AdvanceMilliseconds(1);
    timer.Stop();
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 1.0);
}

TEST(CPUSpeedTests, MeasuresOnceAndKeepsTheRate)
{
    int64_t const speed = GetCPUSpeed();
    EXPECT_GT(speed, 0);
    EXPECT_EQ(GetCPUSpeed(), speed);
}
