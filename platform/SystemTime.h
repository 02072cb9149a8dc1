#pragma once

#include <cstdint>

namespace plat {

// The calendar time in UTC as a count of 100-nanosecond units since
// 1 January 1601, the unit and origin of the high-score records' stamps.
uint64_t GetSystemTimeAsFileTime();

// Tests replace the real-time clock with a function of their own (null
// restores the system clock). Returns the function installed before.
using SystemTimeSource = uint64_t (*)();
SystemTimeSource SetSystemTimeSource(SystemTimeSource source);

}
