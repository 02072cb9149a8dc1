#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The application's fields of a crash record (the tags after the platform's own).
enum CrashApplicationField : uint32_t {
    CRASH_PRODUCT_NAME = 100,
    CRASH_PRODUCT_VERSION = 101,
    CRASH_SUBMIT_HOST = 102, // host, optionally ":" and a port; empty: no report can be sent
    CRASH_SHOW_WINDOW = 103, // one byte
    CRASH_ALLOW_SUBMIT = 104, // one byte
    CRASH_DEMO_EVENTS = 105, // the recording's event stream
    CRASH_DEMO_COUNTS = 106, // int32 each: bit length, update count, update of the last event, random seed
    CRASH_DEMO_FILE = 107, // where the recording is written
    CRASH_DEMO_MARKER = 108, // one field per marker: int32 update, then the name
    CRASH_REPORT_EXTRA = 109, // a file to send in place of the recording
    CRASH_EXTRA_FIELD = 110, // one field per form field: name, 0, value
    CRASH_GL_VERSION = 111, // the OpenGL driver's version, while the display draws through it
    CRASH_MAIN_WINDOW = 112, // uint64: the X11 id of the game's window, to be hidden
};

// What the crash handler wrote about one crash: the platform's fields (signal,
// registers, stacks, memory map, program, folder) and the application's.
struct CrashRecord {
    int32_t m_Signal = 0;
    int32_t m_SignalCode = 0;
    uint64_t m_FaultAddress = 0;
    uint64_t m_Thread = 0;
    std::vector<uint64_t> m_Registers;
    std::vector<uint64_t> m_Backtrace;
    std::vector<std::pair<uint64_t, uint64_t>> m_FrameWalk; // program counter, frame
    std::string m_Maps;
    std::string m_Program;
    std::string m_Exception;
    std::string m_StateText;
    std::string m_Folder;
    std::multimap<uint32_t, std::string> m_Application; // by tag, repeated tags in order

    // The application's (first) field of the tag, or empty.
    std::string Field(uint32_t tag) const;
    std::vector<std::string> Fields(uint32_t tag) const;
    bool Flag(uint32_t tag, bool otherwise) const;
    bool HasApplication() const { return !m_Application.empty(); }
};

// Reads a record's bytes. Every count is checked against the bytes left; false
// for a record that is not one or is cut inside a field's head.
bool ParseCrashRecord(std::string const& bytes, CrashRecord& record);

// One mapping of /proc/<pid>/maps: start and end address, file offset, path.
struct MemoryMapping {
    uint64_t m_Start = 0;
    uint64_t m_End = 0;
    uint64_t m_FileOffset = 0;
    std::string m_Path;
};

std::vector<MemoryMapping> ParseMemoryMaps(std::string const& text);

}
