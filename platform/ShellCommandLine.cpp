/*
 * Produces the command line as one text, either from the arguments recorded at start or from the
 * process's own list in /proc. Both ways go through Join, so the quoting is the same.
 */
#include "platform/ShellCommandLine.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace plat {

namespace {
    bool sSet = false;
    std::string sCommandLine;

    // The arguments game, -a and "b c" become: "game" -a "b c". The program is quoted even without
    // a space.
    std::string Join(std::vector<std::string> const& arguments)
    {
        std::string line;
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::string const& argument = arguments[i];
            if (i > 0)
                line += ' ';
            if (i == 0 || argument.find(' ') != std::string::npos)
                line += '"' + argument + '"';
            else
                line += argument;
        }
        return line;
    }
}

void SetCommandLine(int argc, char const* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    sCommandLine = Join(arguments);
    // A flag of its own lets a recorded but empty command line count as recorded.
    sSet = true;
}

std::string GetCommandLine()
{
    if (sSet)
        return sCommandLine;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        arguments.push_back(bytes.substr(start, end - start));
        // Each argument in /proc/self/cmdline ends with a zero byte. Stepping past it adds no
        // extra argument at the end, yet keeps an empty one between two zeros.
        start = end + 1;
    }
    return Join(arguments);
}

std::string GetExecutablePath()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminating zero, so the text is built from the returned length; -1 on
    // failure gives the empty path.
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}
