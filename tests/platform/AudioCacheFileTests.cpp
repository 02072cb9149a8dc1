/*
 * Writes and looks up real files in a scratch folder to check a sound cache writer and a file time
 * lookup. Expected values are read back with stat or set beforehand with utime, so neither
 * function is checked against itself.
 */
#include "platform/AudioCacheFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace {

using AudioCacheFileTest = Engine::Testing::ScratchFolderTest;

TEST_F(AudioCacheFileTest, CacheFilesAreTheUsersOnly)
{
    std::filesystem::path const name = m_Root / "click.wav";
    {
        std::ofstream(name) << "older and longer";
    }
    // Sets the wider mode explicitly, so the test doesn't depend on the umask. Overwriting must
    // narrow 0644 to 0600 and cut the 16 old bytes to 3.
    chmod(name.c_str(), 0644);
    ASSERT_TRUE(plat::WriteSoundCacheFile(name.string(), "new", 3));
    struct stat status { };
    ASSERT_EQ(stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 3);
    EXPECT_FALSE(plat::WriteSoundCacheFile((m_Root / "missing" / "folder.wav").string(), "x", 1));
}

TEST_F(AudioCacheFileTest, FileTimesCountFrom1601)
{
    std::filesystem::path const name = m_Root / "CLICK.ogg";
    {
        std::ofstream(name) << "x";
    }
    // 2000-01-01 00:00:00 UTC.
    utimbuf const times{ 946684800, 946684800 };
    ASSERT_EQ(utime(name.c_str(), &times), 0);
    uint64_t fileTime = 1;
    // Found without regard to letter case, like every data file.
    ASSERT_TRUE(plat::GetSourceFileTime((m_Root / "click.OGG").string(), fileTime));
    // 11644473600 seconds lie between 1601 and 1970: (946684800 + 11644473600) * 10000000 ticks of
    // 100 ns.
    EXPECT_EQ(fileTime, 125911584000000000u);
    EXPECT_FALSE(plat::GetSourceFileTime((m_Root / "none.ogg").string(), fileTime));
    // The variable still held the time found above, so this zero was written by the failing call.
    EXPECT_EQ(fileTime, 0u);
}

}
