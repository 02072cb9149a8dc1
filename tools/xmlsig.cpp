// Writes the signature file that the data-file check compares the property files
// with: run it after every change to a property file.
//     xmlsig <data folder>
// reads <data folder>/properties/*.xml and writes <data folder>/xml.sig.
#include <cstdio>
#include <fstream>
#include <string>

#include "game/core/app/DataFileCheck.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xmlsig <data folder>\n");
        return 2;
    }
    std::string const folder = argv[1];
    std::string const path = folder + "/xml.sig";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << kelvo::MakeSignatureText(folder + "/properties");
    if (!file.flush()) {
        std::fprintf(stderr, "xmlsig: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
