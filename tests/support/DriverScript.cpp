/*
 * Turns a script's text into numbered steps, and ends the program when a driver meets something it
 * cannot run.
 */
#include "tests/support/DriverScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Engine::Testing {

bool ReadDriverSteps(std::string const& path, std::vector<DriverStep>& steps)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    // Blank and comment lines count too, since continue still runs the increment, so m_Line
    // matches the line in the file.
    for (int number = 1; std::getline(file, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        DriverStep step;
        step.m_Line = number;
        if (!(words >> step.m_Verb))
            continue;
        for (std::string word; words >> word;)
            step.m_Arguments.push_back(word);
        // Steps are appended; whatever the vector already held stays in front.
        steps.push_back(step);
    }
    return true;
}

void FailDriver(std::string const& driver, std::string const& message)
{
    std::fprintf(stderr, "%s: %s\n", driver.c_str(), message.c_str());
    std::exit(2);
}

std::string OptionValue(std::string const& driver, int argc, char** argv, int& index)
{
    // FailDriver does not return, so the read below happens only when a next argument exists.
    if (index + 1 >= argc)
        FailDriver(driver, std::string(argv[index]) + " needs a value");
    return argv[++index];
}

}
