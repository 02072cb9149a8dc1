/*
 * Checks the path helpers in two groups. The first works on strings alone and mixes Windows and
 * Unix forms, since both separators are understood on every platform. The second uses a fresh
 * scratch folder to create, delete and date real files. The application data folder is
 * process-wide state, so its test expects it unset at the start and empties it again at the end.
 */
#include "engine/support/PathHelpers.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

using namespace Engine;
namespace fs = std::filesystem;

TEST(PathHelpersTests, ResolvePath)
{
    struct Case {
        char const* path;
        char const* base;
        char const* expected;
    };
    // Only leading ".." parts climb: ..\x.png against C:\game\data drops data, while the ".."
    // inside x\..\y stays as written. A path starting with a separator keeps just the drive of the
    // base, if there is one.
    Case const cases[] = {
        { "..\\x.png", "C:\\game\\data", "C:\\game\\x.png" },
        { "x\\..\\y", "C:\\game", "C:\\game\\x\\..\\y" },
        { "\\x", "C:\\game", "C:\\x" },
        { "D:\\y", "C:\\game", "D:\\y" },
        { "a/b", "/usr/games", "/usr/games/a/b" },
        { "./a/b", "/usr/games/", "/usr/games/a/b" },
        { "../../a", "/usr/games/floe", "/usr/a" },
        { "/etc/x", "/usr/games", "/etc/x" },
        { "a", "/usr/games", "/usr/games/a" },
        // The separator follows the arguments: a backslash anywhere makes all backslashes.
        { "a/b", "C:\\game", "C:\\game\\a\\b" },
        { "..\\a", "/usr/games", "\\usr\\a" },
        // A folder that is itself ".." climbs one more level.
        { "../a", "..", "../../a" },
        { "a/b", "", "a/b" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(ResolvePath(c.path, c.base), c.expected) << c.path << " against " << c.base;
}

TEST(PathHelpersTests, FileNameAndFolder)
{
    EXPECT_EQ(GetFileName("dir\\sub/file.txt"), "file.txt");
    EXPECT_EQ(GetFileName("dir\\sub/file.txt", true), "file");
    EXPECT_EQ(GetFileName("file.txt", true), "file");
    // The dot belongs to the folder, so it must not be taken for the start of an extension.
    EXPECT_EQ(GetFileName("a.b\\c", true), "c");
    // Only the part after the last dot goes.
    EXPECT_EQ(GetFileName("a/archive.tar.gz", true), "archive.tar");
    EXPECT_EQ(GetFileName("dir/"), "");

    EXPECT_EQ(GetFileDir("dir\\sub/file.txt"), "dir\\sub");
    // The separator that is kept is the one found in the path, here the slash, although a
    // backslash comes earlier.
    EXPECT_EQ(GetFileDir("dir\\sub/file.txt", true), "dir\\sub/");
    EXPECT_EQ(GetFileDir("sub/dir\\file.txt"), "sub/dir");
    EXPECT_EQ(GetFileDir("file.txt"), "");
    EXPECT_EQ(GetFileDir("file.txt", true), "");
}

TEST(PathHelpersTests, TrailingSlashes)
{
    // One separator is removed, not the whole run.
    EXPECT_EQ(RemoveTrailingSlash("a\\\\"), "a\\");
    EXPECT_EQ(RemoveTrailingSlash("a/"), "a");
    EXPECT_EQ(RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("a", true), "a\\");
    EXPECT_EQ(AddTrailingSlash("a", false), "a/");
    // A separator of either kind is enough; the flag only picks the one to add. Empty text stays
    // empty, as a lone separator would turn it into the root.
    EXPECT_EQ(AddTrailingSlash("a/", true), "a/");
    EXPECT_EQ(AddTrailingSlash("a\\", false), "a\\");
    EXPECT_EQ(AddTrailingSlash("", true), "");
}

TEST(PathHelpersTests, AppDataFolderEndsInASeparator)
{
    EXPECT_EQ(GetAppDataFolder(), "");
    SetAppDataFolder("/home/player/.local/share/Company/Floeward");
    EXPECT_EQ(GetAppDataFolder(), "/home/player/.local/share/Company/Floeward/");
    SetAppDataFolder("/data/");
    EXPECT_EQ(GetAppDataFolder(), "/data/");
    SetAppDataFolder("");
    EXPECT_EQ(GetAppDataFolder(), "");
}

class PathHelpersFolderTests : public Engine::Testing::ScratchFolderTest {
protected:
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    static void MakeFile(fs::path const& path) { std::ofstream(path) << "data"; }
};

TEST_F(PathHelpersFolderTests, CurrentFolder)
{
    WorkInRoot();
    // Compared with the canonical root because the system reports the current folder with links
    // resolved, and the scratch folder may be reached through one.
    EXPECT_EQ(fs::path(GetCurDir()), fs::canonical(m_Root));
    EXPECT_EQ(GetFullPath("../x.png"), fs::canonical(m_Root).parent_path().string() + "/x.png");
}

TEST_F(PathHelpersFolderTests, MakeDirectoriesCreatesEveryLevel)
{
    // The backslash has to split too. Taken literally on Linux, it would give one folder named
    // saves\cached.
    std::string const path = m_Root.string() + "/saves\\cached/deep";
    MakeDirectories(path);
    EXPECT_TRUE(fs::is_directory(m_Root / "saves" / "cached" / "deep"));
    // Again over existing folders, and with a trailing separator: no harm.
    MakeDirectories(path + "/");
    EXPECT_TRUE(fs::is_directory(m_Root / "saves" / "cached" / "deep"));
}

TEST_F(PathHelpersFolderTests, DeleteTreeRemovesEverything)
{
    fs::create_directories(m_Root / "tree" / "sub" / "empty");
    MakeFile(m_Root / "tree" / "a.txt");
    MakeFile(m_Root / "tree" / "sub" / "b.txt");
    EXPECT_TRUE(DeleteTree((m_Root / "tree").string()));
    EXPECT_FALSE(fs::exists(m_Root / "tree"));

    EXPECT_FALSE(DeleteTree((m_Root / "missing").string()));
    EXPECT_FALSE(DeleteTree("x"));
    EXPECT_FALSE(DeleteTree(""));
}

TEST_F(PathHelpersFolderTests, DeleteTreeLeavesTheTargetsOfLinks)
{
    fs::create_directories(m_Root / "outside");
    MakeFile(m_Root / "outside" / "keep.txt");
    fs::create_directories(m_Root / "tree");
    // The link points out of the tree. Deleting must remove the link itself and not walk through
    // it, or keep.txt would be lost.
    fs::create_directory_symlink(m_Root / "outside", m_Root / "tree" / "link");
    EXPECT_TRUE(DeleteTree((m_Root / "tree").string() + "/"));
    EXPECT_FALSE(fs::exists(m_Root / "tree"));
    EXPECT_TRUE(fs::exists(m_Root / "outside" / "keep.txt"));
}

TEST_F(PathHelpersFolderTests, GetFileDate)
{
    std::time_t const before = std::time(nullptr);
    fs::path const file = m_Root / "dated.txt";
    MakeFile(file);
    uint64_t const date = GetFileDate(file.string());
    // File times may come from a coarser clock that lags slightly behind time(), so one second is
    // allowed: with before at 1000, a date of 999 passes. Adding to date avoids subtracting from
    // an unsigned value.
    EXPECT_GE(date + 1, static_cast<uint64_t>(before));
    EXPECT_LE(date, static_cast<uint64_t>(std::time(nullptr)));
    // A missing file gives 0, not an error.
    EXPECT_EQ(GetFileDate((m_Root / "missing.txt").string()), 0u);
}
