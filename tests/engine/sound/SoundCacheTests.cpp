/*
 * Checks the cache that keeps decoded Ogg sounds as WAV files in the user's folder. Loading
 * through the sound manager writes the cache file, and a later load reads it as long as the
 * source's file time still matches. To see which of the two was read, the tests replace the Ogg
 * file with undecodable bytes but keep its time: a load that still succeeds came from the cache.
 * Other tests cover damaged cache files, names that get no cache file, and folders that cannot be
 * written.
 */
#include "engine/sound/SoundCache.h"

#include "MemoryAudioFile.h"
#include "SoundTestFiles.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/WavReader.h"
#include "engine/support/PathHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Engine::Testing;

namespace {

using Engine::DSoundManager;
using Engine::SoundOutput;
namespace fs = std::filesystem;

class SoundCacheTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        m_Ogg = m_DataFolder / "sounds" / "menu" / "click.ogg";
        fs::create_directories(m_Ogg.parent_path());
        fs::copy_file(GameDataFolder() / "sounds" / "button_click.ogg", m_Ogg);
        // The cache repeats the sound's folders below "cached" and changes the extension to wav.
        m_CacheFile = m_UserFolder / "cached" / "sounds" / "menu" / "click.wav";
    }

    // Replaces the Ogg file with bytes that decode to nothing, keeping its time.
    void SpoilOggKeepingItsTime()
    {
        // The time has to be read before the write, which changes it. Without putting it back, the
        // cache would count as outdated and the spoiled file would be decoded.
        fs::file_time_type const time = fs::last_write_time(m_Ogg);
        WriteFile(m_Ogg, Bytes(100, 0x33));
        fs::last_write_time(m_Ogg, time);
    }

    fs::path m_Ogg;
    fs::path m_CacheFile;
};

TEST_F(SoundCacheTest, FirstLoadWritesTheCacheAndTheNextReadsIt)
{
    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    ASSERT_TRUE(fs::exists(m_CacheFile));
    struct stat status { };
    ASSERT_EQ(stat(m_CacheFile.c_str(), &status), 0);
    // Only the owner may read and write the cache file.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Only the cache can give the sound now.
    SpoilOggKeepingItsTime();
    EXPECT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    EXPECT_NE(manager.GetSoundInstance(1), nullptr);
}

TEST_F(SoundCacheTest, CacheFileIsAProperWavFileOfTheDecodedSound)
{
    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    Bytes const file = ReadFileBytes(m_CacheFile);
    ASSERT_GT(file.size(), 12u);
    // RIFF sizes are little-endian. The top byte is made unsigned first, since shifting it by 24
    // as an int could run into the sign bit.
    uint32_t const riffSize = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
    // The size field does not count the first 8 bytes, the tag and the field itself.
    EXPECT_EQ(riffSize, file.size() - 8);

    MemoryAudioFile cached(file);
    plat::AudioData sound;
    ASSERT_TRUE(Engine::ReadWavSound(cached, sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 1, 44100, 16 }));
    EXPECT_EQ(sound.FrameCount(), 2205);
}

TEST_F(SoundCacheTest, ChangedSourceIsDecodedAgainAndTheCacheRewritten)
{
    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    // The time moves back, so the source has changed without becoming newer than the cache.
    fs::last_write_time(m_Ogg, fs::last_write_time(m_Ogg) - std::chrono::hours(30));
    ASSERT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    // The rewritten cache matches the new time.
    SpoilOggKeepingItsTime();
    EXPECT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
}

TEST_F(SoundCacheTest, DamagedCacheFileIsDecodedAgain)
{
    fs::create_directories(m_CacheFile.parent_path());
    for (Bytes const& damage :
        { Bytes(64, 0xEE), MakeRiffWave({ FormatChunk(3, 1, 44100, 32), Samples16({ 1, 2 }) }) }) {
        // The first damage is no RIFF file at all; the second is well formed but announces 32-bit
        // float samples.
        WriteFile(m_CacheFile, damage);
        DSoundManager manager(SoundOutput::Device);
        ASSERT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
        SpoilOggKeepingItsTime();
        // This passes only if the load before it replaced the damaged file with a good one.
        EXPECT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
        // The Ogg file was spoiled in this round, so the next round needs a working one again.
        fs::copy_file(GameDataFolder() / "sounds" / "button_click.ogg", m_Ogg, fs::copy_options::overwrite_existing);
    }
}

TEST_F(SoundCacheTest, WavFilesAndNamesThatAreNotRelativeAreNotCached)
{
    WriteFile(m_DataFolder / "sounds" / "plain.wav", MakeSteadyWav(22050, 100));
    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.LoadSound(1, "sounds\\plain"));
    EXPECT_FALSE(fs::exists(m_UserFolder / "cached" / "sounds" / "plain.wav"));

    fs::path const absolute = m_DataFolder / "sounds" / "menu" / "click";
    ASSERT_TRUE(manager.LoadSound(2, absolute.string()));
    // The sound was loaded from the same Ogg file, but an absolute name gets no cache file.
    EXPECT_FALSE(fs::exists(m_CacheFile));
    EXPECT_EQ(Engine::GetSoundCachePath(absolute.string()), "");
    EXPECT_EQ(Engine::GetSoundCachePath("C:\\sounds\\click"), "");
    EXPECT_EQ(Engine::GetSoundCachePath("\\sounds\\click"), "");
    // Two characters are too short for a cache path, three are enough.
    EXPECT_EQ(Engine::GetSoundCachePath("ab"), "");
    // The user's folder is used as it stands, with no separator added before "cached".
    EXPECT_EQ(Engine::GetSoundCachePath("abc"), m_UserFolder.string() + "cached\\abc.wav");
}

TEST_F(SoundCacheTest, NothingIsWrittenWithoutAPerUserFolder)
{
    Engine::SetAppDataFolder("");
    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    // Without a user folder the cache does not fall back to the data folder; the sound is simply
    // decoded.
    EXPECT_FALSE(fs::exists(m_DataFolder / "cached"));
    EXPECT_FALSE(fs::exists(m_UserFolder / "cached"));
}

TEST_F(SoundCacheTest, UnwritableCacheOnlyLosesTheCache)
{
    fs::create_directories(m_CacheFile.parent_path());
    // Without write permission on the folder no file can be created in it.
    fs::permissions(m_CacheFile.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    DSoundManager manager(SoundOutput::Device);
    EXPECT_TRUE(manager.LoadSound(1, "sounds\\menu\\click"));
    // The permissions are given back so that the folder can be cleared away after the test.
    fs::permissions(m_CacheFile.parent_path(), fs::perms::owner_all);
    // Root is not bound by the permission bits and may have written the file after all.
    if (geteuid() != 0) {
        EXPECT_FALSE(fs::exists(m_CacheFile));
    }
}

}
