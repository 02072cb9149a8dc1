#pragma once

#include <string>
#include <vector>

namespace Engine::Testing {

// One line of a test driver's script: a verb and its words, and the line's
// number for the driver's messages.
struct DriverStep {
    std::string m_Verb;
    std::vector<std::string> m_Arguments;
    int m_Line = 0;
};

// Reads a driver's script: one step a line, words separated by blanks, "#"
// starting a comment, empty lines skipped. False when the file cannot be read.
bool ReadDriverSteps(std::string const& path, std::vector<DriverStep>& steps);

// Writes "<driver>: <message>" to the error output and ends the program with
// status 2, the drivers' status for a script or command line they cannot run.
[[noreturn]] void FailDriver(std::string const& driver, std::string const& message);

// The value that follows the option at index (which moves on to it); a missing
// value fails the driver.
std::string OptionValue(std::string const& driver, int argc, char** argv, int& index);

}
