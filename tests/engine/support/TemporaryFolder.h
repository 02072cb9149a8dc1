#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in
// it when the test ends.
class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "floeward-support-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_PreviousWorkingFolder);
        std::filesystem::remove_all(m_Root);
    }

    // Makes the folder the working folder until the test ends.
    void WorkInRoot() { std::filesystem::current_path(m_Root); }

    std::filesystem::path m_Root;

private:
    std::filesystem::path m_PreviousWorkingFolder = std::filesystem::current_path();
};
