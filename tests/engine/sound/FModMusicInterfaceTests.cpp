/*
 * Checks the second music player, which handles streamed songs and also samples that are decoded
 * once and kept as WAV files in the user's cache folder. The tests drive it through the same
 * wrapper as the first player and show where the two differ: fading out a silent track, resuming a
 * stopped one, and calls that have no effect here. Fades again advance only by Update.
 */
#include "engine/sound/FModMusicInterface.h"

#include "SoundTestFiles.h"
#include "tests/support/MusicTestPlayer.h"

#include <gtest/gtest.h>

using namespace Engine::Testing;

namespace {

using Activity = plat::AudioStream::Activity;
using Player = MusicTestPlayer<Engine::FModMusicInterface>;
namespace fs = std::filesystem;

// SetUp copies the music but loads nothing, so each test loads its tracks itself.
class FModMusicInterfaceTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        fs::copy(GameDataFolder() / "music", m_DataFolder / "music");
    }

    Player m_Player;
};

TEST_F(FModMusicInterfaceTest, FadeOutAllFadesEveryTrackAndStopsIt)
{
    char const* const files[] = { "music\\mainmenu.ogg", "music\\bonus.ogg", "music\\music2day.ogg" };
    for (int id = 0; id < 3; ++id) {
        ASSERT_TRUE(m_Player.LoadMusic(id, files[id]));
        m_Player.PlayMusic(id, 0, false);
    }
    m_Player.FadeOutAll(true, 0.1);
    for (int update = 0; update < 9; ++update)
        m_Player.Update();
    for (int id = 0; id < 3; ++id) {
        // Nine steps of 0.1 leave 0.1, but 0.1 is not exact in binary, so the sum is compared with
        // a tolerance.
        EXPECT_NEAR(m_Player.Volume(id), 0.1, 1e-9);
        EXPECT_TRUE(m_Player.IsPlaying(id));
    }
    // Ten steps would do on paper. Rounding can leave a tiny rest after the tenth, so an eleventh
    // update may be needed to reach 0, and the stop itself takes another.
    for (int update = 0; update < 3; ++update)
        m_Player.Update();
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(m_Player.Volume(id), 0.0);
        EXPECT_EQ(m_Player.Activity(id), Activity::Stopped);
    }
}

TEST_F(FModMusicInterfaceTest, PlayerVolumeScalesSongsAndSamples)
{
    ASSERT_TRUE(m_Player.LoadMusic(0, "music\\mainmenu.ogg"));
    ASSERT_TRUE(m_Player.LoadSample(1, "music\\bonus", true));
    m_Player.PlayMusic(0, 0, false);
    m_Player.PlayMusic(1, 0, false);
    m_Player.SetSongVolume(1, 0.8);
    m_Player.SetVolume(0.5);
    EXPECT_EQ(m_Player.Gain(0), 0.5);
    // Samples scale like songs: 0.8 * 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(m_Player.Gain(1), 0.4);
}

TEST_F(FModMusicInterfaceTest, SampleTrackNeverReadsAsPlaying)
{
    ASSERT_TRUE(m_Player.LoadSample(1, "music\\bonus", true));
    m_Player.PlayMusic(1, 0, false);
    EXPECT_EQ(m_Player.Activity(1), Activity::Playing);
    // The stream is active, but IsPlaying answers false for a sample track. Code that waits for a
    // sample's end cannot rely on it.
    EXPECT_FALSE(m_Player.IsPlaying(1));
}

TEST_F(FModMusicInterfaceTest, FadeOutOfASilentTrackStopsItAtTheNextUpdate)
{
    ASSERT_TRUE(m_Player.LoadMusic(0, "music\\mainmenu.ogg"));
    m_Player.PlayMusic(0, 0, false);
    m_Player.SetSongVolume(0, 0.0);
    m_Player.FadeOut(0, true, 0.01);
    // The first player ignores this fade and plays on; this one stops the silent track at the next
    // update, whatever the step.
    m_Player.Update();
    EXPECT_FALSE(m_Player.IsPlaying(0));
}

TEST_F(FModMusicInterfaceTest, SampleIsCachedOnceAndReadFromTheCacheAfterwards)
{
    // The cache name leaves out the music folder: "music\\bonus" becomes cached/bonus.wav.
    fs::path const cacheFile = m_UserFolder / "cached" / "bonus.wav";
    ASSERT_TRUE(m_Player.LoadSample(1, "music\\bonus", false));
    ASSERT_TRUE(fs::exists(cacheFile));
    // A plain WAV file: no source is named, nothing is scrambled.
    Bytes const cached = ReadFileBytes(cacheFile);
    // The RIFF header takes 12 bytes and a plain 16-byte format chunk takes 24 with its own
    // header, so the data chunk must begin at byte 36.
    EXPECT_EQ(std::string(cached.begin() + 36, cached.begin() + 40), "data");

    // A newer (here: broken) Ogg file does not matter once the cache exists.
    WriteFile(m_DataFolder / "music" / "bonus.ogg", Bytes(64, 1));
    // Decoding the overwritten file would fail, so success means that the cache was read without
    // comparing it with its source.
    EXPECT_TRUE(m_Player.LoadSample(2, "music\\bonus", false));
    EXPECT_FALSE(m_Player.LoadSample(3, "music\\missing", false));
}

TEST_F(FModMusicInterfaceTest, IntroAndLoopPartAreJoined)
{
    // The parts are put straight into the cache, so no Ogg files of these names are needed.
    WriteFile(m_UserFolder / "cached" / "intro.wav", MakeSteadyWav(22050, 11025));
    WriteFile(m_UserFolder / "cached" / "loop.wav", MakeSteadyWav(22050, 22050));
    WriteFile(m_UserFolder / "cached" / "other.wav", MakeSteadyWav(44100, 100));
    ASSERT_TRUE(m_Player.LoadSampleWithIntro(1, "music\\intro", "music\\loop", true));
    // 11025 and 22050 samples make 33075, which last 1.5 seconds at 22050 Hz.
    EXPECT_DOUBLE_EQ(m_Player.Track(1).m_Stream->GetLengthSeconds(), 1.5);
    // The intro has 22050 Hz and this part 44100 Hz; parts of different formats are not joined.
    EXPECT_FALSE(m_Player.LoadSampleWithIntro(2, "music\\intro", "music\\other", true));
    EXPECT_FALSE(m_Player.LoadSampleWithIntro(3, "music\\intro", "music\\missing", true));
}

TEST_F(FModMusicInterfaceTest, SongPlayedWithoutLoopStopsAtItsEnd)
{
    WriteFile(m_DataFolder / "music" / "blip.wav", MakeSteadyWav(22050, 1100));
    ASSERT_TRUE(m_Player.LoadMusic(1, "music\\blip.wav"));
    m_Player.PlayMusic(1, 0, true);
    WaitUntil([&] { return !m_Player.IsPlaying(1); });
    EXPECT_EQ(m_Player.Activity(1), Activity::Stopped);
}

TEST_F(FModMusicInterfaceTest, ResumeOnlyResumesAPausedTrack)
{
    ASSERT_TRUE(m_Player.LoadMusic(0, "music\\mainmenu.ogg"));
    // A track that was never played is not started by resuming, unlike in the first player.
    m_Player.ResumeMusic(0);
    EXPECT_FALSE(m_Player.IsPlaying(0));
    m_Player.PlayMusic(0, 0, false);
    m_Player.PauseMusic(0);
    m_Player.PauseAllMusic();
    // Pausing a track twice leaves it paused, and a single resume is enough.
    EXPECT_EQ(m_Player.Activity(0), Activity::Paused);
    m_Player.ResumeMusic(0);
    EXPECT_TRUE(m_Player.IsPlaying(0));
    // These calls are not offered by this player.
    m_Player.SetSongMaxVolume(0, 0.2);
    m_Player.SetFadeSpeed(0, 0.5);
    m_Player.UnloadMusic(0);
    // The three calls changed nothing: the cap and step keep their defaults, and the track is
    // still loaded and playing.
    EXPECT_EQ(m_Player.Track(0).m_VolumeCap, 1.0);
    EXPECT_EQ(m_Player.Track(0).m_VolumeStep, 0.0);
    EXPECT_TRUE(m_Player.IsPlaying(0));
}

}
