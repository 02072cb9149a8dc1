/*
 * Feeds made-up addresses to a MemoryTracker and compares the leak report it writes to a file and
 * to stderr. No real memory is involved, so sizes and order are fixed; just the time in the header
 * varies and is matched by a pattern.
 */
#include "engine/support/MemoryTracker.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using MemoryTrackerTests = Engine::Testing::ScratchFolderTest;
using Engine::Testing::ReadFile;

// The report's header with the fixed time form, and the empty line after it.
std::regex const HeaderPattern("Memory Leak Report for (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                               "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                               "[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n\n");

}

TEST_F(MemoryTrackerTests, ReportsTheBlocksLeftInAddressOrder)
{
    MemoryTracker tracker;
    // Added first but listed last. Cut to 32 bits this address would be 0x2000 and sort before
    // 0x3000.
    tracker.AddBlock(0x7FFF00002000u, 2, "sound.cpp", 20);
    // The %s in the file name has to reach the report unchanged, which fails if the name is ever
    // used as a format string.
    tracker.AddBlock(0x1000, 1, "100%s.cpp", 10);
    tracker.AddBlock(0x3000, 2997, "widget.cpp", 30);
    tracker.AddBlock(0x4000, 64, "freed.cpp", 40);
    tracker.RemoveBlock(0x4000);

    fs::path const reportFile = m_Root / "leaks.txt";
    testing::internal::CaptureStderr();
    tracker.DumpLeaks(reportFile.string().c_str());
    std::string const console = testing::internal::GetCapturedStderr();

    std::string const report = ReadFile(reportFile);
    std::smatch header;
    ASSERT_TRUE(std::regex_search(report, header, HeaderPattern)) << report;
    EXPECT_EQ(header.position(0), 0);
    // The freed 64 bytes don't count: 1 + 2997 + 2 = 3000, and 3000 / 1024 is cut down to 2KB.
    EXPECT_EQ(report.substr(static_cast<size_t>(header.length(0))),
        "100%s.cpp(10) : Leak 1 byte\n"
        "widget.cpp(30) : Leak 2997 bytes\n"
        "sound.cpp(20) : Leak 2 bytes\n"
        "-----------------------------------------------------------\n"
        "Total Unfreed: 3000 bytes (2KB)\n\n");
    EXPECT_EQ(console, "\n" + report);
}

TEST_F(MemoryTrackerTests, NoReportWithoutItsFile)
{
    MemoryTracker tracker;
    tracker.AddBlock(0x1000, 8, "a.cpp", 1);
    testing::internal::CaptureStderr();
    // The folder doesn't exist, so the file can't be created, and then stderr stays empty too.
    tracker.DumpLeaks((m_Root / "missing" / "leaks.txt").string().c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MemoryTrackerTests, ProcessReportGoesToTheWorkingFolder)
{
    WorkInRoot();
    testing::internal::CaptureStderr();
    DumpMemoryLeaks();
    std::string const report = ReadFile(m_Root / "mem_leaks.txt");
    // Removed so that the second read can't find the first report.
    fs::remove(m_Root / "mem_leaks.txt");
    {
        MemoryTracker tracker;
        tracker.AddBlock(0x10, 5, "exit.cpp", 7);
        tracker.SetReportAtExit(true);
    }
    // The tracker writes its report when it is destroyed, so this read has to come after the inner
    // block.
    std::string const atExit = ReadFile(m_Root / "mem_leaks.txt");
    testing::internal::GetCapturedStderr();

    EXPECT_NE(report.find("Total Unfreed: 0 bytes (0KB)\n"), std::string::npos) << report;
    EXPECT_NE(atExit.find("exit.cpp(7) : Leak 5 bytes\n"), std::string::npos) << atExit;
}
