// Adds the input as a pak archive and reads every entry it lists in every way the
// file layer offers.
#include "engine/support/pak/PakFormat.h"
#include "engine/support/pak/PakInterface.h"
#include "tests/support/ScratchFolder.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Each run rewrites one scratch archive and mounts it in a fresh PakInterface, while
// ReadPakDirectory parses the same bytes in memory to supply the names to open.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Engine::Testing::ScratchFolder const folder;
    static std::string const archive = folder.Path("input.pak");
    Engine::Testing::WriteFile(archive, std::string_view(reinterpret_cast<char const*>(data), size));

    PakInterface pak;
    std::vector<PakRecord> records;
    std::string error;
    if (pak.AddPakFile(archive) && ReadPakDirectory(data, size, records, error)) {
        for (PakRecord const& record : records) {
            PakFileHandle* handle = pak.Open(record.m_FileName.c_str(), "rb");
            if (!handle)
                continue;
            char buffer[97];
            // Items of 3 bytes, 97 / 3 = 32 of them, ask for at most 96 bytes a call, so the
            // buffer cannot overflow.
            while (pak.Read(buffer, 3, sizeof(buffer) / 3, handle) > 0) { }
            // Starts the line reads half the recorded size before the end: a size of 10 seeks to
            // -5.
            pak.Seek(handle, -static_cast<long>(record.m_Size) / 2, SEEK_END);
            while (pak.GetLine(buffer, sizeof(buffer), handle)) { }
            pak.Seek(handle, 0, SEEK_SET);
            while (pak.GetChar(handle) != EOF)
                pak.AtEnd(handle);
            pak.UngetChar('x', handle);
            pak.Tell(handle);
            pak.Close(handle);
        }
    }
    return 0;
}
