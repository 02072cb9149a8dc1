// mkpak <folder> <out.pak>: packs every file below the folder into a pak archive,
// named relative to the folder with backslashes, with the files' modification times.
#include "engine/support/pak/PakWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkpak <folder> <out.pak>\n");
        return 2;
    }
    PakWriter writer;
    std::string error;
    if (!writer.AddFolder(argv[1], error) || !writer.Write(argv[2], error)) {
        std::fprintf(stderr, "mkpak: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
