/*
 * Reads and writes whole files for tests, and lends them scratch and working folders that
 * destructors take back. The public overloads differ only in the byte container and share one
 * reader and one writer. A failed write is recorded as a failure of the running test, while a
 * failed read just gives no bytes. Constructors may throw; the destructors clean up through error
 * codes, so a cleanup that fails stays silent.
 */
#include "tests/support/ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Engine::Testing {

namespace {

    // Works for containers with a range insert at the end, here a string and a byte vector. A
    // missing file and an empty one give the same result.
    template <typename Bytes>
    Bytes ReadWhole(std::filesystem::path const& path)
    {
        Bytes bytes;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char chunk[4096];
            size_t count = 0;
            // A 10000-byte file arrives as 4096, 4096 and 1808 bytes, then a count of 0 ends the
            // loop.
            while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
                bytes.insert(bytes.end(), chunk, chunk + count);
            std::fclose(file);
        }
        return bytes;
    }

    void WriteWhole(std::filesystem::path const& path, void const* bytes, size_t size)
    {
        if (path.has_parent_path()) {
            // The error can be dropped because the open below fails and reports when the folder is
            // not there.
            std::error_code ignored;
            std::filesystem::create_directories(path.parent_path(), ignored);
        }
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            ADD_FAILURE() << "cannot write " << path;
            return;
        }
        // With no bytes the pointer may be null, so nothing is written; opening with "wb" has
        // already made the file empty.
        if (size > 0 && std::fwrite(bytes, 1, size, file) != size)
            ADD_FAILURE() << "cannot write " << path;
        std::fclose(file);
    }

}

std::string ReadFile(std::filesystem::path const& path)
{
    return ReadWhole<std::string>(path);
}

std::vector<uint8_t> ReadFileBytes(std::filesystem::path const& path)
{
    return ReadWhole<std::vector<uint8_t>>(path);
}

void WriteFile(std::filesystem::path const& path, std::string_view bytes)
{
    WriteWhole(path, bytes.data(), bytes.size());
}

void WriteFile(std::filesystem::path const& path, std::vector<uint8_t> const& bytes)
{
    WriteWhole(path, bytes.data(), bytes.size());
}

std::filesystem::path TestOutputPath(std::string const& name)
{
    std::filesystem::path path = std::filesystem::path(FLOEWARD_TEST_OUTPUT) / name;
    std::filesystem::create_directories(path.parent_path());
    return path;
}

ScratchFolder::ScratchFolder()
{
    // Short, as the folder may hold a socket and a socket's path is at most 107 bytes.
    std::string pattern = (std::filesystem::temp_directory_path() / "floeward-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards the pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder " + pattern);
    m_Root = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

std::string ScratchFolder::Path(std::string const& name) const
{
    // An absolute name replaces the root, as the path operator does.
    return (m_Root / name).string();
}

std::string ScratchFolder::Write(std::string const& name, std::string_view bytes) const
{
    std::string path = Path(name);
    WriteFile(path, bytes);
    return path;
}

std::string ScratchFolder::Write(std::string const& name, std::vector<uint8_t> const& bytes) const
{
    std::string path = Path(name);
    WriteFile(path, bytes);
    return path;
}

// The old folder is saved before the change; if the change throws, no destructor runs and the
// working folder is as it was.
WorkingFolder::WorkingFolder(std::filesystem::path const& folder)
    : m_Previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(m_Previous, ignored);
}

ScratchFolderTest::~ScratchFolderTest()
{
    // Before the folder goes, so the process never stands in a removed folder.
    std::error_code ignored;
    std::filesystem::current_path(m_PreviousWorkingFolder, ignored);
}

void ScratchFolderTest::WorkIn(std::filesystem::path const& folder)
{
    std::filesystem::current_path(folder);
}

}
