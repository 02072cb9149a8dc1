#pragma once

#include <cstdint>

namespace Engine {

// A stopwatch on the high-resolution counter, reading in milliseconds.
class PerformanceTimer {
public:
    void Start();
    // Takes the duration so far and stops; a stopped timer keeps its last duration.
    void Stop();
    // The milliseconds from Start to now (running) or to Stop (stopped).
    double GetDuration();

private:
    void CalcDuration();

    int64_t m_StartCount = 0;
    double m_Duration = 0;
    bool m_Running = false;
};

// The processor's time-stamp counter rate in cycles per second, measured over 10
// ms of the high-resolution counter; 0 when there is no such counter.
int64_t CalcCPUSpeed();
// The measured rate, measured once and then kept; never below 1.
int64_t GetCPUSpeed();

}
