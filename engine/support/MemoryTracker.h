#pragma once

#include "engine/support/CriticalSection.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine {

// The debug allocation tracker: the blocks that are allocated and not yet freed,
// with the place that allocated them, and the report of those left at the end.
// Safe to use from any thread.
class MemoryTracker {
public:
    MemoryTracker() = default;
    // Writes the report first when the report-at-exit switch is on.
    ~MemoryTracker();
    MemoryTracker(MemoryTracker const&) = delete;
    MemoryTracker& operator=(MemoryTracker const&) = delete;

    void AddBlock(uintptr_t address, int32_t size, char const* fileName, int32_t line);
    void RemoveBlock(uintptr_t address);

    void SetReportAtExit(bool report) { m_ReportAtExit = report; }

    // Writes one line per block still allocated, in address order, and the total,
    // to the file and to the debugger output. When the file cannot be created
    // nothing is reported.
    void DumpLeaks(char const* reportFileName);

private:
    struct Block {
        int32_t m_Size = 0;
        std::string m_FileName;
        int32_t m_Line = 0;
    };

    CriticalSection m_Lock;
    std::map<uintptr_t, Block> m_Blocks;
    bool m_Tracking = true;
    bool m_ReportAtExit = false;
};

// The process's tracker; it lives until the program exits.
extern MemoryTracker gMemoryTracker;

// The report of the process's tracker, written to "mem_leaks.txt" in the working folder.
void DumpMemoryLeaks();

}
