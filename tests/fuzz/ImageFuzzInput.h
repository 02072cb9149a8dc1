#pragma once

// The image loaders read files by name, so each fuzz input is written to a file
// first: one file per process, named with the loader's extension.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

// Writes the input to the process's fuzz file and returns the file's name.
inline char const* WriteImageFuzzInput(uint8_t const* data, size_t size, char const* extension)
{
    static std::string const path
        = (std::filesystem::temp_directory_path() / ("ImageFuzz_" + std::to_string(std::random_device{}()) + extension))
              .string();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) // an empty input may come with a null pointer
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path.c_str();
}
