/*
 * Exercises file access by names written with backslashes or in the wrong letter case, on a real
 * scratch folder. The fixture fills the folder for each test, and the tests then resolve, open,
 * list, query, create, delete and map through the platform functions. Results are checked against
 * the true names on disk, partly with std::filesystem, so the tests need a file system that tells
 * letter case apart.
 */
#include "platform/FileSystem.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, holding images/Foo.png, Sound/Music.OGG and an empty file.
class FileSystemTest : public Engine::Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        Write("images/Foo.png", "png bytes");
        Write("Sound/Music.OGG", "ogg");
        Write("empty", "");
    }

    // Writes through the scratch folder, not through the functions under test.
    void Write(std::string const& name, std::string const& text) { m_Scratch.Write(name, text); }
    std::string Path(std::string const& name) const { return m_Scratch.Path(name); }
};

TEST_F(FileSystemTest, ResolvesBackslashesAndLetterCasePerComponent)
{
    struct Case {
        char const* m_Written;
        char const* m_Resolved;
    };
    // Each backslash is doubled by C++ escaping, so the third case holds two in a row. Both become
    // slashes, and the empty component between them is kept.
    Case const cases[] = {
        { "images/Foo.png", "images/Foo.png" },
        { "IMAGES\\foo.PNG", "images/Foo.png" },
        { "Images\\\\FOO.png", "images//Foo.png" },
        { "sound\\music.ogg", "Sound/Music.OGG" },
        // What does not exist is kept as written, also below it.
        { "images\\New\\Shot.PNG", "images/New/Shot.PNG" },
        { "missing/images/foo.png", "missing/images/foo.png" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(plat::ResolveFileName(Path(c.m_Written)), Path(c.m_Resolved)) << c.m_Written;
}

TEST_F(FileSystemTest, PrefersTheExactNameWhenSeveralDifferOnlyInCase)
{
    // Now Foo.png and foo.png stand side by side, and each must resolve to itself whichever the
    // folder lists first.
    Write("images/foo.png", "lower");
    EXPECT_EQ(plat::ResolveFileName(Path("images/foo.png")), Path("images/foo.png"));
    EXPECT_EQ(plat::ResolveFileName(Path("images/Foo.png")), Path("images/Foo.png"));
}

TEST_F(FileSystemTest, OpensForReadingAndWritingThroughResolvedFolders)
{
    FILE* file = plat::OpenFile(Path("IMAGES\\FOO.PNG").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer is larger than the nine bytes and zeroed, so the text read is terminated for the
    // comparison below.
    char text[16] = {};
    EXPECT_EQ(fread(text, 1, sizeof(text), file), 9u);
    EXPECT_STREQ(text, "png bytes");
    fclose(file);

    // Only the folder exists: SOUND resolves to Sound, while the new file keeps the case it was
    // written in.
    file = plat::OpenFile(Path("SOUND\\New.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_TRUE(fs::exists(m_Root / "Sound" / "New.txt"));

    EXPECT_EQ(plat::OpenFile(Path("images/none.png").c_str(), "rb"), nullptr);
}

TEST_F(FileSystemTest, ListsAFolderWithoutDotEntries)
{
    std::vector<plat::DirectoryEntry> entries;
    ASSERT_TRUE(plat::ListDirectory(m_Root.string(), entries));
    // A folder is listed in no particular order. Sorting by bytes puts the capital S before the
    // lower-case names.
    std::sort(entries.begin(), entries.end(), [](auto const& a, auto const& b) { return a.m_Name < b.m_Name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_Name, "Sound");
    EXPECT_TRUE(entries[0].m_IsDirectory);
    EXPECT_EQ(entries[1].m_Name, "empty");
    EXPECT_FALSE(entries[1].m_IsDirectory);
    EXPECT_EQ(entries[1].m_Size, 0u);
    EXPECT_EQ(entries[2].m_Name, "images");

    // The vector still holds three entries from the first listing. A size of one shows that a
    // listing replaces them.
    ASSERT_TRUE(plat::ListDirectory(Path("SOUND"), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Size, 3u);

    EXPECT_FALSE(plat::ListDirectory(Path("nowhere"), entries));
}

TEST_F(FileSystemTest, ReportsFileInfoInSecondsSince1970)
{
    int64_t const before = static_cast<int64_t>(std::time(nullptr));
    Write("images/Foo.png", "new bytes");
    int64_t const after = static_cast<int64_t>(std::time(nullptr));

    plat::DirectoryEntry info;
    ASSERT_TRUE(plat::GetFileInfo(Path("Images\\foo.png"), info));
    EXPECT_EQ(info.m_Name, "Foo.png");
    EXPECT_EQ(info.m_Size, 9u);
    EXPECT_FALSE(info.m_IsDirectory);
    // The second of slack on both sides allows for file times taken from a coarser clock than
    // time().
    EXPECT_GE(info.m_ModifiedSeconds, before - 1);
    EXPECT_LE(info.m_ModifiedSeconds, after + 1);
    EXPECT_FALSE(plat::GetFileInfo(Path("none"), info));
}

TEST_F(FileSystemTest, MakesAndRemovesFoldersAndFiles)
{
    EXPECT_TRUE(plat::MakeDirectory(Path("Saves")));
    // The name resolves to the existing Saves, so no second folder is made, and an existing folder
    // counts as success.
    EXPECT_TRUE(plat::MakeDirectory(Path("saves"))); // exists already
    EXPECT_TRUE(fs::is_directory(m_Root / "Saves"));
    EXPECT_FALSE(plat::MakeDirectory(Path("empty"))); // a file is in the way

    EXPECT_TRUE(plat::DeleteFile(Path("EMPTY")));
    EXPECT_FALSE(fs::exists(m_Root / "empty"));
    EXPECT_FALSE(plat::DeleteFile(Path("empty")));

    EXPECT_TRUE(plat::RemoveDirectory(Path("SAVES")));
    EXPECT_FALSE(fs::exists(m_Root / "Saves"));
    EXPECT_FALSE(plat::RemoveDirectory(Path("images"))); // not empty
}

TEST_F(FileSystemTest, MapsWholeFilesReadOnly)
{
    // One object serves all the opens below, so each Open must also let go of the previous
    // mapping.
    plat::MappedFile file;
    ASSERT_TRUE(file.Open(Path("IMAGES/FOO.PNG")));
    ASSERT_EQ(file.GetSize(), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(file.GetData()), file.GetSize()), "png bytes");

    ASSERT_TRUE(file.Open(Path("empty")));
    // An empty file opens successfully, although mmap itself rejects a length of zero.
    EXPECT_EQ(file.GetSize(), 0u);

    EXPECT_FALSE(file.Open(Path("none")));
    // After a failed Open no data from the earlier file remains reachable.
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_FALSE(file.Open(Path("images"))); // a folder is no file
}

}
