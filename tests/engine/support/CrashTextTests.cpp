/*
 * Checks the readable text that MakeCrashText builds from a crash record, and how ParseCrashRecord
 * treats damaged bytes. RecordOf describes a made-up fault with this process's real memory map and
 * code addresses, so the lookup of module, section and offset works on true data. Each test then
 * varies the signal, the fault address or the application's fields and searches the resulting
 * text.
 */
#include "engine/support/CrashRecord.h"
#include "engine/support/CrashText.h"
#include "platform/CrashHandler.h"
#include "tests/engine/support/CrashRecordBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace Engine;

namespace {

// Reads to the end of the stream, since files under /proc report no useful size beforehand.
std::string ReadMaps()
{
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>());
}

// A record of a fault in this test program, with the registers the text shows.
CrashRecord RecordOf(int signal, int code)
{
    CrashRecord record;
    record.m_Signal = signal;
    record.m_SignalCode = code;
    // This address is far from the stack pointer set below, so the fault counts as an ordinary
    // access violation.
    record.m_FaultAddress = 0x10;
    record.m_Thread = 0x4D2;
    record.m_Registers.assign(plat::CrashRegisterCount, 0);
    record.m_Registers[16] = reinterpret_cast<uint64_t>(&RecordOf); // RIP
    record.m_Registers[7] = 0x7FFF0000; // RSP
    record.m_Maps = ReadMaps();
    record.m_Program = plat::GetProgramPath();
    // The first entry lies before the faulting instruction and must be dropped from the printed
    // stack. The last one points just inside another function of this program, as a return address
    // would.
    record.m_Backtrace = { 0x1111, record.m_Registers[16], reinterpret_cast<uint64_t>(&ReadMaps) + 1 };
    return record;
}

bool Contains(std::string const& text, std::string const& part)
{
    return text.find(part) != std::string::npos;
}

}

TEST(CrashTextTests, TheExceptionLineNamesTheSignalOrCallsItUnknown)
{
    CrashText text = MakeCrashText(RecordOf(SIGSEGV, SEGV_MAPERR));
    char expected[128];
    // The address is padded to 16 hexadecimal digits, while the thread 0x4D2 appears without
    // padding.
    std::snprintf(expected, sizeof(expected),
        "Exception: Access Violation (code 0xc0000005) at address %016llX in thread 4D2\r\n",
        static_cast<unsigned long long>(reinterpret_cast<uint64_t>(&RecordOf)));
    EXPECT_EQ(text.m_Text.substr(0, std::strlen(expected)), expected);

    // SIGABRT is signal 6 on Linux. It has no exception name in the text, so its bare number is
    // shown, and 31 is the length of the compared start.
    EXPECT_EQ(MakeCrashText(RecordOf(SIGABRT, 0)).m_Text.compare(0, 31, "Unknown exception: (code 0x6) a"), 0);
    EXPECT_TRUE(Contains(MakeCrashText(RecordOf(SIGFPE, FPE_INTDIV)).m_Text, "Integer Divide by Zero"));
    // A fault next to the stack pointer is the stack running out.
    CrashRecord overflow = RecordOf(SIGSEGV, SEGV_ACCERR);
    // Eight bytes below the stack pointer 0x7FFF0000.
    overflow.m_FaultAddress = 0x7FFEFFF8;
    EXPECT_TRUE(Contains(MakeCrashText(overflow).m_Text, "Exception: Stack Overflow (code 0xc00000fd)"));
}

TEST(CrashTextTests, TheFaultingPlaceIsTheProgramsSectionAndOffset)
{
    CrashText text = MakeCrashText(RecordOf(SIGSEGV, SEGV_MAPERR));
    // The module is the file name of the running test program, so renaming that program means
    // changing the names expected here.
    EXPECT_EQ(text.m_ProgramModule, "CrashReportTests");
    EXPECT_TRUE(Contains(text.m_Text, "Module: CrashReportTests\r\nLogical Address: "));
    // Skips the 17 characters of the label. The place itself has 13: four digits, a colon and
    // eight digits.
    size_t at = text.m_Text.find("Logical Address: ") + 17;
    std::string logical = text.m_Text.substr(at, 13);
    EXPECT_EQ(text.m_Title, "Exception at " + logical);
    EXPECT_NE(logical, "0000:00000000");
    // The stack starts at the faulting instruction, one line per frame.
    EXPECT_FALSE(Contains(text.m_Text, "0000000000001111"));
    EXPECT_TRUE(Contains(text.m_Text, logical + " CrashReportTests\r\n"));
    EXPECT_TRUE(Contains(text.m_Text, "RIP:"));
}

TEST(CrashTextTests, TheApplicationsLinesComeOnlyWithAnApplication)
{
    CrashRecord alone = RecordOf(SIGSEGV, SEGV_MAPERR);
    // The state text is in the record, but without any application field it must not be printed.
    alone.m_StateText = "Board: 3 of 10\r\n";
    std::string text = MakeCrashText(alone).m_Text;
    EXPECT_TRUE(Contains(text, "System: "));
    EXPECT_FALSE(Contains(text, "SDL Ver: "));
    EXPECT_FALSE(Contains(text, "Board: 3"));

    CrashRecord withApp = alone;
    withApp.m_Application.emplace(CRASH_PRODUCT_NAME, "Floeward 2");
    text = MakeCrashText(withApp).m_Text;
    EXPECT_TRUE(Contains(text, "SDL Ver: "));
    EXPECT_FALSE(Contains(text, "GL Ver: "));
    // The state text closes the report after a line break: 14 characters and two line ends of 2
    // make 18.
    EXPECT_EQ(text.substr(text.size() - 18), "\r\nBoard: 3 of 10\r\n");

    // On the 3D path the record names the driver's version.
    withApp.m_Application.emplace(CRASH_GL_VERSION, "2.1 Mesa 22.3.6");
    text = MakeCrashText(withApp).m_Text;
    EXPECT_TRUE(Contains(text, "GL Ver: 2.1 Mesa 22.3.6\r\nSDL Ver: "));
}

TEST(CrashTextTests, ARecordCutShortKeepsWhatItHolds)
{
    // An extra field holds a name and a value with a zero byte between them, so its length has to
    // be given. The same tag may occur several times, and both entries are kept.
    std::string bytes = CrashRecordBytes()
                            .Field(plat::CRASH_PROGRAM, "/usr/games/floeward2")
                            .Field(CRASH_EXTRA_FIELD, std::string("a\0b", 3))
                            .Field(CRASH_EXTRA_FIELD, std::string("c\0d", 3))
                            .Field(plat::CRASH_MAPS, "0-1000 r-xp 0 0 0 /x")
                            .Bytes();
    CrashRecord record;
    // Cutting five bytes leaves 15 of the 20 in the last field, whose head still claims 20. The
    // parser accepts what is there.
    ASSERT_TRUE(ParseCrashRecord(bytes.substr(0, bytes.size() - 5), record));
    EXPECT_EQ(record.m_Program, "/usr/games/floeward2");
    EXPECT_EQ(record.Fields(CRASH_EXTRA_FIELD).size(), 2u);
    EXPECT_EQ(record.m_Maps, "0-1000 r-xp 0 0");
    // One byte after the signature is too little for a field's tag and length, so the parser finds
    // no field and refuses.
    EXPECT_FALSE(ParseCrashRecord("FWCRASH1\x01", record));
    EXPECT_FALSE(ParseCrashRecord("NOTCRASH", record));
}
