/*
 * Gives every test built on the fixture a folder tree of its own and small helpers to write, read
 * and inspect files in it. SetUp makes the tree and sets the variables before the test body runs,
 * so code under test must look them up after that point. The body reaches the tree through m_Root
 * and the folder accessors, and TearDown steps out of it before deleting it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh temporary home for one test: $XDG_CONFIG_HOME, $XDG_DATA_HOME and
// $XDG_RUNTIME_DIR point into it, so nothing a test writes reaches the real
// home folder. Removed with everything in it when the test ends.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "floeward-shell-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        for (auto const& [variable, folder] : { std::pair{ "XDG_CONFIG_HOME", "config" },
                 std::pair{ "XDG_DATA_HOME", "data" }, std::pair{ "XDG_RUNTIME_DIR", "runtime" } }) {
            std::filesystem::create_directories(m_Root / folder);
            setenv(variable, (m_Root / folder).c_str(), 1);
        }
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A test may have made a folder in the tree its working folder, so go back first. The
        // error_code forms keep a failed clean-up from throwing.
        std::filesystem::current_path(m_PreviousWorkingFolder, ignored);
        std::filesystem::remove_all(m_Root, ignored);
    }

    std::filesystem::path Config() const { return m_Root / "config"; }
    std::filesystem::path Data() const { return m_Root / "data"; }
    std::filesystem::path Runtime() const { return m_Root / "runtime"; }

    static std::string ReadText(std::filesystem::path const& path)
    {
        // A file that can't be opened reads as empty text, the same as an empty file.
        std::string text;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char chunk[4096];
            size_t count = 0;
            while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
                text.append(chunk, count);
            std::fclose(file);
        }
        return text;
    }
    static void WriteText(std::filesystem::path const& path, std::string const& text)
    {
        // fopen makes no folders, so missing parents are created here.
        std::filesystem::create_directories(path.parent_path());
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    static unsigned Mode(std::filesystem::path const& path)
    {
        return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777;
    }

    std::filesystem::path m_Root;

private:
    // Taken when the fixture is constructed, before SetUp or the test can change it.
    std::filesystem::path m_PreviousWorkingFolder = std::filesystem::current_path();
};
