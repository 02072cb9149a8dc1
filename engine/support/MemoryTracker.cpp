/*
 * Keeps a map of live allocations keyed by address and writes what is left in it as a leak report.
 * AddBlock and RemoveBlock change the map, and DumpLeaks walks it without emptying it, so a report
 * can be made more than once. All of them take the same lock and do nothing once tracking is off,
 * which happens in the destructor.
 */
#include "engine/support/MemoryTracker.h"

#include "engine/support/StringHelpers.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <ctime>

namespace Engine {

MemoryTracker gMemoryTracker;

namespace {

    char const* const LeakReportFileName = "mem_leaks.txt";

    // The local time in the fixed form "Wed Jan 02 02:03:55 1980" and a line feed,
    // with English names whatever the locale.
    std::string ReportTime()
    {
        static char const* const Days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
        static char const* const Months[]
            = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        std::time_t const now = std::time(nullptr);
        // The result may be null; the lone line feed returned then still ends the report's heading
        // line.
        std::tm const* local = std::localtime(&now);
        if (!local)
            return "\n";
        return FormatString("%s %s %02d %02d:%02d:%02d %d\n", Days[local->tm_wday], Months[local->tm_mon],
            local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec, local->tm_year + 1900);
    }

}

MemoryTracker::~MemoryTracker()
{
    // DumpLeaks takes the lock itself and needs tracking still on, so it comes before both steps
    // below.
    if (m_ReportAtExit)
        DumpLeaks(LeakReportFileName);
    ScopedLock lock(m_Lock);
    m_Tracking = false;
    m_Blocks.clear();
}

void MemoryTracker::AddBlock(uintptr_t address, int32_t size, char const* fileName, int32_t line)
{
    ScopedLock lock(m_Lock);
    // An address already in the map gets the new size and place. A null file name is stored as an
    // empty string.
    if (m_Tracking)
        m_Blocks[address] = Block{ size, fileName ? fileName : "", line };
}

void MemoryTracker::RemoveBlock(uintptr_t address)
{
    ScopedLock lock(m_Lock);
    if (m_Tracking)
        m_Blocks.erase(address);
}

void MemoryTracker::DumpLeaks(char const* reportFileName)
{
    ScopedLock lock(m_Lock);
    if (!m_Tracking)
        return;
    FILE* file = plat::OpenFile(reportFileName, "w");
    if (!file)
        return;

    // Each text is written as it is: a file name holding '%' is no format.
    auto const report = [file](std::string const& text) {
        plat::OutputDebugString(text.c_str());
        std::fputs(text.c_str(), file);
    };
    plat::OutputDebugString("\n");
    report(FormatString("Memory Leak Report for %s\n", ReportTime().c_str()));
    int32_t total = 0;
    for (auto const& [address, block] : m_Blocks) {
        report(FormatString("%s(%d) : Leak %d byte%s\n", block.m_FileName.c_str(), block.m_Line, block.m_Size,
            block.m_Size > 1 ? "s" : ""));
        total += block.m_Size;
    }
    report("-----------------------------------------------------------\n");
    // The KB figure is cut, not rounded: 1536 bytes are shown as 1KB.
    report(FormatString("Total Unfreed: %d bytes (%dKB)\n\n", total, total / 1024));
    std::fclose(file);
}

void DumpMemoryLeaks()
{
    gMemoryTracker.DumpLeaks(LeakReportFileName);
}

}
