#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Writes bytes to a file of the test's own scratch folder and returns its path,
// for readers that take file names.
inline std::string WriteScratchFile(std::string const& name, std::string const& bytes)
{
    testing::TestInfo const* test = testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "floeward-tests"
        / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}
