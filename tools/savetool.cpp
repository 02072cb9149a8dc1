// Shows the game's saves, which are scrambled on disk.
//     savetool unscramble <file>
// writes the file's text, unscrambled, to standard output: the XML data table
// of saves/profiles.xml, saves/records.xml or a saved game.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "game/core/data/ScrambleText.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "unscramble") {
        std::fprintf(stderr, "usage: savetool unscramble <file>\n");
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "savetool: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    kelvo::ScrambleText(text.data(), text.size());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
