// pakcat <archive> <name>: writes the bytes of one entry of a pak archive to stdout.
// pakcat -l <archive>: lists the entries, one "size<TAB>name" a line, in archive order.
#include "engine/support/pak/PakFormat.h"
#include "engine/support/pak/PakInterface.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int ListEntries(char const* archive)
{
    plat::MappedFile file;
    if (!file.Open(archive)) {
        std::fprintf(stderr, "pakcat: cannot open %s\n", archive);
        return 1;
    }
    std::vector<PakRecord> records;
    std::string error;
    if (!ReadPakDirectory(file.GetData(), file.GetSize(), records, error)) {
        std::fprintf(stderr, "pakcat: %s: %s\n", archive, error.c_str());
        return 1;
    }
    for (PakRecord const& record : records)
        std::printf("%d\t%s\n", record.m_Size, record.m_FileName.c_str());
    return 0;
}

int PrintEntry(char const* archive, char const* name)
{
    PakInterface pak;
    if (!pak.AddPakFile(archive)) {
        std::fprintf(stderr, "pakcat: cannot read the archive %s\n", archive);
        return 1;
    }
    PakFileHandle* handle = pak.Open(name, "rb");
    // Only the archive's own entries are printed, never a file of the same name in the folder.
    if (handle && !handle->m_Record) {
        pak.Close(handle);
        handle = nullptr;
    }
    if (!handle) {
        std::fprintf(stderr, "pakcat: %s has no entry %s\n", archive, name);
        return 1;
    }
    char buffer[65536];
    size_t length = 0;
    while ((length = pak.Read(buffer, 1, sizeof(buffer), handle)) > 0)
        std::fwrite(buffer, 1, length, stdout);
    pak.Close(handle);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "-l") == 0)
        return ListEntries(argv[2]);
    if (argc == 3)
        return PrintEntry(argv[1], argv[2]);
    std::fprintf(stderr, "usage: pakcat <archive> <name>\n       pakcat -l <archive>\n");
    return 2;
}
