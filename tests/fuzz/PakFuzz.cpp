// Adds the input as a pak archive and reads every entry it lists in every way the
// file layer offers.
#include "engine/support/pak/PakFormat.h"
#include "engine/support/pak/PakInterface.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static std::string const archive
        = (std::filesystem::temp_directory_path() / ("PakFuzz_" + std::to_string(std::random_device{}()) + ".pak"))
              .string();
    FILE* file = std::fopen(archive.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    PakInterface pak;
    std::vector<PakRecord> records;
    std::string error;
    if (pak.AddPakFile(archive) && ReadPakDirectory(data, size, records, error)) {
        for (PakRecord const& record : records) {
            PakFileHandle* handle = pak.Open(record.m_FileName.c_str(), "rb");
            if (!handle)
                continue;
            char buffer[97];
            while (pak.Read(buffer, 3, sizeof(buffer) / 3, handle) > 0) { }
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
    std::remove(archive.c_str());
    return 0;
}
