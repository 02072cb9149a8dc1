#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// A fresh folder for one test, removed afterwards, with helpers to write and read
// the files the test works on.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        auto const* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Path = std::filesystem::temp_directory_path()
            / ("coredata-" + std::string(test ? test->name() : "test") + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::string Path(std::string const& name = "") const { return (m_Path / name).string(); }

    std::string Write(std::string const& name, std::string const& contents) const
    {
        std::filesystem::path const path = m_Path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    static std::string Read(std::string const& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_Path;
};

// Makes the folder current for the test's lifetime: the game reads its data
// relative to the current folder.
class CurrentFolder {
public:
    explicit CurrentFolder(std::string const& path)
        : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_Previous); }

private:
    std::filesystem::path m_Previous;
};
