#pragma once

// The image loaders read files by name, so each fuzz input is written to a file
// first: one file per process, named with the loader's extension, in a scratch
// folder that goes when the process ends.

#include "tests/support/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writes the input to the process's fuzz file and returns the file's name.
inline char const* WriteImageFuzzInput(uint8_t const* data, size_t size, char const* extension)
{
    static Engine::Testing::ScratchFolder const folder;
    static std::string const path = folder.Path(std::string("input") + extension);
    Engine::Testing::WriteFile(path, std::string_view(reinterpret_cast<char const*>(data), size));
    return path.c_str();
}
