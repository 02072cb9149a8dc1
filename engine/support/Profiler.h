#pragma once

#include "engine/support/StringHelpers.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine {

// A section boundary as it was queued: raw time-stamp cycles, converted only
// when the recording ends.
struct PerfEvent {
    std::string m_Name;
    uint64_t m_Cycles = 0;
    bool m_IsStart = false;
};

// What a recording found out about one named section. The times are in
// milliseconds once the recording has ended; while it runs m_LongestCall counts
// cycles.
struct PerfRecord {
    uint64_t m_StartCycles = 0; // start of the open outermost call
    uint64_t m_Cycles = 0; // accumulated over the outermost calls
    double m_Duration = 0;
    double m_LongestCall = 0;
    int32_t m_Depth = 0;
    int32_t m_Calls = 0;
};

// Times named sections between the beginning and the end of a recording. Nested
// starts of one section count as calls, but only the outermost interval is timed.
// The time spent applying the queued events is taken out of the total.
class Profiler {
public:
    using CycleCounter = uint64_t (*)();
    using CycleRate = int64_t (*)();

    // readCycles gives the cycle count, readRate the cycles per second.
    explicit Profiler(CycleCounter readCycles, CycleRate readRate);

    // Forgets the last recording and starts a new one; with resetOnly set the
    // results are cleared but nothing is recorded.
    void BeginRecording(bool resetOnly = false);
    // Applies the queued events, stops and converts every time to milliseconds.
    void EndRecording();
    bool IsRecording() const { return m_Recording; }

    // Queue the start or the end of a section while a recording runs.
    void StartSection(char const* name);
    void EndSection(char const* name);

    // The total time, then one line per section in name order (case ignored).
    std::string GetResults() const;
    double GetTotalTime() const { return m_TotalTime; }

private:
    void QueueEvent(char const* name, bool isStart);
    void FlushEvents();
    void ProcessEvent(PerfEvent const& event);

    CycleCounter m_ReadCycles = nullptr;
    CycleRate m_ReadRate = nullptr;
    bool m_Recording = false;
    std::vector<PerfEvent> m_Events;
    std::map<std::string, PerfRecord, LessNoCase> m_Records;
    uint64_t m_StartCycles = 0;
    uint64_t m_OverheadCycles = 0;
    double m_TotalTime = 0;
};

// The engine's profiler, on the processor's time-stamp counter; the debug key
// for performance results toggles its recording.
extern Profiler gProfiler;

void PerfBeginRecording(bool resetOnly = false);
void PerfEndRecording();
bool PerfIsRecording();
std::string PerfGetResults();

}
