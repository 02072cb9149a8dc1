#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Testing {

// The whole file's bytes; empty when it cannot be read.
std::string ReadFile(std::filesystem::path const& path);
std::vector<uint8_t> ReadFileBytes(std::filesystem::path const& path);

// Writes the bytes as the whole file, making the folders on the way; a file
// that cannot be written fails the running test.
void WriteFile(std::filesystem::path const& path, std::string_view bytes);
void WriteFile(std::filesystem::path const& path, std::vector<uint8_t> const& bytes);

// Where a test leaves what a person may want to look at after the run (pictures
// it drew, a frame that differs from its golden): a folder of the build tree
// that outlives the test. Makes the folders on the way to the name.
std::filesystem::path TestOutputPath(std::string const& name);

// A fresh, empty folder of its own under the system's temporary folder, removed
// with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    std::filesystem::path const& Root() const { return m_Root; }
    // The name inside the folder, as one string (the folder itself, with a
    // separator at the end, for an empty name).
    std::string Path(std::string const& name = "") const;
    // Writes the file inside the folder and returns its path.
    std::string Write(std::string const& name, std::string_view bytes) const;
    std::string Write(std::string const& name, std::vector<uint8_t> const& bytes) const;

private:
    std::filesystem::path m_Root;
};

// Makes the folder the working folder while the object lives: the engine and
// the game read their data relative to it.
class WorkingFolder {
public:
    explicit WorkingFolder(std::filesystem::path const& folder);
    ~WorkingFolder();
    WorkingFolder(WorkingFolder const&) = delete;
    WorkingFolder& operator=(WorkingFolder const&) = delete;

private:
    std::filesystem::path m_Previous;
};

// A test with a scratch folder (m_Root). Whatever working folder the test
// moves to, the one it started in is back when it ends.
class ScratchFolderTest : public ::testing::Test {
protected:
    ~ScratchFolderTest() override;

    // Makes the folder the working folder until the test ends.
    void WorkIn(std::filesystem::path const& folder);
    void WorkInRoot() { WorkIn(m_Root); }

    ScratchFolder m_Scratch;
    std::filesystem::path const m_Root = m_Scratch.Root();

private:
    std::filesystem::path m_PreviousWorkingFolder = std::filesystem::current_path();
};

}
