/*
 * Queues time-stamped section boundaries while a recording runs and works them into per-section
 * totals only when it ends, which keeps the work done inside the measured code small. A recording
 * has to be ended before its results are read, because the conversion from cycles to milliseconds
 * happens there. The free functions drive the one shared instance.
 */
#include "engine/support/Profiler.h"

#include "engine/support/PerformanceTimer.h"
#include "platform/Clock.h"

namespace Engine {

Profiler gProfiler(plat::ReadTimeStampCounter, GetCPUSpeed);

Profiler::Profiler(CycleCounter readCycles, CycleRate readRate)
    : m_ReadCycles(readCycles)
    , m_ReadRate(readRate)
{
}

void Profiler::BeginRecording(bool resetOnly)
{
    m_Records.clear();
    m_Events.clear();
    m_OverheadCycles = 0;
    if (!resetOnly)
        m_Recording = true;
    // Read last, so that clearing the old recording is not timed.
    m_StartCycles = m_ReadCycles();
}

void Profiler::EndRecording()
{
    uint64_t const endCycles = m_ReadCycles();
    // The records get their cycles here, so this comes before the conversion below.
    FlushEvents();
    m_Recording = false;

    auto const rate = static_cast<double>(m_ReadRate());
    auto const recorded = static_cast<int64_t>(endCycles - m_OverheadCycles - m_StartCycles);
    m_TotalTime = static_cast<double>(recorded) * 1000 / rate;
    for (auto& [name, record] : m_Records) {
        record.m_Duration = static_cast<double>(record.m_Cycles) * 1000 / rate;
        record.m_LongestCall = record.m_LongestCall * 1000 / rate;
    }
}

void Profiler::StartSection(char const* name)
{
    QueueEvent(name, true);
}

void Profiler::EndSection(char const* name)
{
    QueueEvent(name, false);
}

void Profiler::QueueEvent(char const* name, bool isStart)
{
    if (m_Recording)
        m_Events.push_back(PerfEvent{ name, m_ReadCycles(), isStart });
}

void Profiler::FlushEvents()
{
    uint64_t const flushStart = m_ReadCycles();
    for (auto const& event : m_Events)
        ProcessEvent(event);
    m_Events.clear();
    m_OverheadCycles += m_ReadCycles() - flushStart;
}

void Profiler::ProcessEvent(PerfEvent const& event)
{
    if (event.m_IsStart) {
        PerfRecord& record = m_Records[event.m_Name];
        ++record.m_Calls;
        // Only depth 1 sets the start: starts at 100 and 150 with ends at 180 and 300 give two
        // calls and 200 cycles. A section still open when the recording ends adds a call but no
        // time.
        if (++record.m_Depth == 1)
            record.m_StartCycles = event.m_Cycles;
        return;
    }
    auto const found = m_Records.find(event.m_Name);
    // An end without a start, as when the recording began inside the section, is ignored.
    if (found == m_Records.end())
        return;
    PerfRecord& record = found->second;
    if (--record.m_Depth == 0) {
        uint64_t const cycles = event.m_Cycles - record.m_StartCycles;
        record.m_Cycles += cycles;
        if (static_cast<double>(cycles) > record.m_LongestCall)
            record.m_LongestCall = static_cast<double>(cycles);
    }
}

std::string Profiler::GetResults() const
{
    std::string results = FormatString("Total Time: %.2f\n", m_TotalTime);
    for (auto const& [name, record] : m_Records) {
        // Nested sections of different names each count their full time, so the percentages can
        // add up to more than 100.
        results += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name.c_str(),
            record.m_Calls, record.m_Duration / m_TotalTime * 100, record.m_Duration,
            record.m_Duration / record.m_Calls, record.m_LongestCall);
    }
    return results;
}

void PerfBeginRecording(bool resetOnly)
{
    gProfiler.BeginRecording(resetOnly);
}

void PerfEndRecording()
{
    gProfiler.EndRecording();
}

bool PerfIsRecording()
{
    return gProfiler.IsRecording();
}

std::string PerfGetResults()
{
    return gProfiler.GetResults();
}

}
