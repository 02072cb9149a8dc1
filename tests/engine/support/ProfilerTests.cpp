#include "engine/support/Profiler.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A scripted cycle counter: each read returns the current count and then adds
// the step, so the time a flush takes is known exactly. A thousand cycles per
// second make one cycle a millisecond.
uint64_t gCycles = 0;
uint64_t gStep = 0;

uint64_t ReadFakeCycles()
{
    uint64_t const cycles = gCycles;
    gCycles += gStep;
    return cycles;
}

int64_t FakeRate()
{
    return 1000;
}

class ProfilerTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCycles = 0;
        gStep = 0;
    }

    Profiler m_Profiler{ ReadFakeCycles, FakeRate };
};

}

TEST_F(ProfilerTests, TimesOutermostCallsAndReports)
{
    m_Profiler.BeginRecording();
    EXPECT_TRUE(m_Profiler.IsRecording());

    // A section started twice before it ends: two calls, one interval.
    gCycles = 10;
    m_Profiler.StartSection("draw");
    gCycles = 20;
    m_Profiler.StartSection("draw");
    gCycles = 30;
    m_Profiler.EndSection("draw");
    gCycles = 50;
    m_Profiler.EndSection("DRAW");

    // Three calls of 10 ms each.
    for (uint64_t start : { 60, 75, 100 }) {
        gCycles = start;
        m_Profiler.StartSection("Update");
        gCycles = start + 10;
        m_Profiler.EndSection("Update");
    }
    gCycles = 120;
    m_Profiler.EndRecording();

    EXPECT_FALSE(m_Profiler.IsRecording());
    EXPECT_DOUBLE_EQ(m_Profiler.GetTotalTime(), 120.0);
    // Names sort without regard to case: draw before Update.
    EXPECT_EQ(m_Profiler.GetResults(),
        "Total Time: 120.00\n"
        "draw (2 calls, %33.33 time): 40.00 (20.00 avg, 40.00 longest)\n"
        "Update (3 calls, %25.00 time): 30.00 (10.00 avg, 10.00 longest)\n");
}

TEST_F(ProfilerTests, TheFlushIsTakenOutOfTheTotal)
{
    gStep = 100;
    m_Profiler.BeginRecording(); // reads 0
    m_Profiler.StartSection("a"); // reads 100
    gCycles = 1000;
    // The end reads 1000; the flush runs from 1100 to 1200.
    m_Profiler.EndRecording();
    EXPECT_DOUBLE_EQ(m_Profiler.GetTotalTime(), 900.0);
}

TEST_F(ProfilerTests, OnlyARecordingCollects)
{
    m_Profiler.StartSection("early");
    m_Profiler.EndSection("early");
    m_Profiler.BeginRecording();
    m_Profiler.EndSection("never started");
    gCycles = 40;
    m_Profiler.EndRecording();
    m_Profiler.StartSection("late");
    EXPECT_EQ(m_Profiler.GetResults(), "Total Time: 40.00\n");

    // A new recording forgets the last one's sections.
    m_Profiler.BeginRecording();
    m_Profiler.StartSection("kept");
    m_Profiler.EndSection("kept");
    m_Profiler.EndRecording();
    m_Profiler.BeginRecording();
    m_Profiler.EndRecording();
    EXPECT_EQ(m_Profiler.GetResults(), "Total Time: 0.00\n");

    // Resetting alone records nothing.
    m_Profiler.BeginRecording(true);
    EXPECT_FALSE(m_Profiler.IsRecording());
}

TEST(EngineProfilerTests, RecordsOnTheProcessorClock)
{
    EXPECT_FALSE(PerfIsRecording());
    PerfBeginRecording();
    EXPECT_TRUE(PerfIsRecording());
    PerfEndRecording();
    EXPECT_FALSE(PerfIsRecording());
    EXPECT_EQ(PerfGetResults().rfind("Total Time: ", 0), 0u);
}
