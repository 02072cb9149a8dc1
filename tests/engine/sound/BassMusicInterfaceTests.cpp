/*
 * Checks the fades, caps, volumes, loading and playback of the music player through a wrapper that
 * exposes each track's volume, gain and stream activity. The fixture copies the game's music into
 * the test's data folder and loads one song as track 0 without playing it, so a test decides
 * itself when sound starts. Fades advance by one step per Update call, so the tests count updates
 * instead of waiting. Only the test of a track's natural end waits on the device, which runs in
 * real time.
 */
#include "engine/sound/BassMusicInterface.h"

#include "SoundTestFiles.h"
#include "tests/support/MusicTestPlayer.h"

#include <gtest/gtest.h>

using namespace Engine::Testing;

namespace {

using Activity = plat::AudioStream::Activity;
using Player = MusicTestPlayer<Engine::BassMusicInterface>;

// The player is a member, so each test gets its own set of tracks. SetUp leaves track 0 loaded and
// stopped.
class BassMusicInterfaceTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        // Without the recursive option, copy creates the target folder and takes the files
        // directly inside the source, but no nested folders. It throws if one of the files is
        // already there.
        std::filesystem::copy(GameDataFolder() / "music", m_DataFolder / "music");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use track
        // 0 without checking it.
        ASSERT_TRUE(m_Player.LoadMusic(0, "music\\mainmenu.ogg"));
    }

    // The volumes after each of a number of updates.
    std::vector<double> VolumesOverUpdates(int songId, int updates)
    {
        std::vector<double> volumes;
        for (int i = 0; i < updates; ++i) {
            // The update comes before the reading, so the first entry is already one step away
            // from the starting volume.
            m_Player.Update();
            volumes.push_back(m_Player.Volume(songId));
        }
        return volumes;
    }

    Player m_Player;
};

TEST_F(BassMusicInterfaceTest, FadeInStepsUpToTheCap)
{
    m_Player.FadeIn(0, 0, 0.25, false);
    EXPECT_EQ(m_Player.Activity(0), Activity::Playing);
    // The fade starts from 0, so the first update gives 0.25, and the fifth stays at the cap of
    // 1.0. Multiples of 0.25 are exact in binary, which is why the doubles can be compared with
    // plain equality.
    EXPECT_EQ(VolumesOverUpdates(0, 5), (std::vector<double>{ 0.25, 0.5, 0.75, 1.0, 1.0 }));
    // Reaching the cap clears the step, so later updates leave the volume alone.
    EXPECT_EQ(m_Player.Track(0).m_VolumeStep, 0.0);
    EXPECT_EQ(m_Player.Gain(0), 1.0);
}

TEST_F(BassMusicInterfaceTest, FadeOutStepsDownAndStops)
{
    m_Player.PlayMusic(0, 0, false);
    EXPECT_EQ(m_Player.Volume(0), 1.0);
    m_Player.FadeOut(0, true, 0.25);
    // From 1.0, four steps of 0.25 reach 0 exactly. Arriving there does not stop the track yet.
    EXPECT_EQ(VolumesOverUpdates(0, 4), (std::vector<double>{ 0.75, 0.5, 0.25, 0.0 }));
    EXPECT_EQ(m_Player.Activity(0), Activity::Playing);
    // The stop takes one more update: this one finds the volume at 0 with the stop flag set,
    // clears the step and stops the stream.
    m_Player.Update();
    EXPECT_EQ(m_Player.Volume(0), 0.0);
    EXPECT_EQ(m_Player.Track(0).m_VolumeStep, 0.0);
    EXPECT_EQ(m_Player.Activity(0), Activity::Stopped);
    EXPECT_FALSE(m_Player.IsPlaying(0));
}

TEST_F(BassMusicInterfaceTest, FadeOutOfASilentTrackOnlyTakesTheStopFlag)
{
    m_Player.PlayMusic(0, 0, false);
    m_Player.SetSongVolume(0, 0.0);
    m_Player.FadeOut(0, true, 0.25);
    EXPECT_TRUE(m_Player.Track(0).m_StopWhenFaded);
    // Called only for its three updates; the volumes are dropped. With the volume already at 0 no
    // fade begins, so the stop flag alone never stops the track here.
    VolumesOverUpdates(0, 3);
    EXPECT_TRUE(m_Player.IsPlaying(0));
}

TEST_F(BassMusicInterfaceTest, LowerCapLowersALouderTrack)
{
    ASSERT_TRUE(m_Player.LoadMusic(1, "music\\bonus.ogg"));
    m_Player.SetSongVolume(0, 0.8);
    m_Player.SetSongVolume(1, 0.3);
    // The new cap takes effect at once, without an update: track 0 falls from 0.8 to 0.5, while
    // track 1 at 0.3 is already below its cap and keeps its volume.
    m_Player.SetSongMaxVolume(0, 0.5);
    m_Player.SetSongMaxVolume(1, 0.5);
    EXPECT_EQ(m_Player.Volume(0), 0.5);
    EXPECT_EQ(m_Player.Volume(1), 0.3);
    EXPECT_EQ(m_Player.Track(1).m_VolumeCap, 0.5);
    // Playing starts at the cap.
    m_Player.PlayMusic(1, -1, true);
    // Play replaces the earlier song volume: 0.3 becomes 0.5, the cap set above, not 1.0.
    EXPECT_EQ(m_Player.Volume(1), 0.5);
}

TEST_F(BassMusicInterfaceTest, PlayerVolumeScalesEveryTrack)
{
    m_Player.PlayMusic(0, 0, false);
    m_Player.SetVolume(0.5);
    // The gain is the song's volume times the player's: 1.0 * 0.5 here, then 0.8 * 0.5 = 0.4. The
    // song's own volume is not changed by SetVolume.
    EXPECT_EQ(m_Player.Gain(0), 0.5);
    m_Player.SetSongVolume(0, 0.8);
    EXPECT_DOUBLE_EQ(m_Player.Gain(0), 0.4);
    // The game sets 100 once; above 1 counts as 1.
    m_Player.SetVolume(100.0);
    EXPECT_DOUBLE_EQ(m_Player.Gain(0), 0.8);
}

TEST_F(BassMusicInterfaceTest, StreamsByExtensionInAnyCase)
{
    std::filesystem::copy_file(m_DataFolder / "music" / "bonus.ogg", m_DataFolder / "music" / "LOUD.OGG");
    WriteFile(m_DataFolder / "music" / "short.WaV", MakeSteadyWav(22050, 22050));
    EXPECT_TRUE(m_Player.LoadMusic(1, "music\\LOUD.OGG"));
    EXPECT_TRUE(m_Player.LoadMusic(2, "music\\short.WaV"));
    // 22050 samples at 22050 Hz last exactly one second.
    EXPECT_DOUBLE_EQ(m_Player.Track(2).m_Stream->GetLengthSeconds(), 1.0);

    // No decoder for mp3 files or tracker modules, and no file at all: nothing loads.
    WriteFile(m_DataFolder / "music" / "song.mp3", Bytes{ 'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0 });
    WriteFile(m_DataFolder / "music" / "song.mod", Bytes(2000, 0));
    // The content is a valid Ogg file, so the refusal below comes from the extension alone.
    std::filesystem::copy_file(m_DataFolder / "music" / "bonus.ogg", m_DataFolder / "music" / "bonus.xm");
    EXPECT_FALSE(m_Player.LoadMusic(3, "music\\song.mp3"));
    EXPECT_FALSE(m_Player.LoadMusic(4, "music\\song.mod"));
    EXPECT_FALSE(m_Player.LoadMusic(5, "music\\bonus.xm"));
    EXPECT_FALSE(m_Player.LoadMusic(6, "music\\missing.ogg"));
    // Failed loads leave no empty entries behind: only tracks 0, 1 and 2 exist.
    EXPECT_EQ(m_Player.TrackCount(), 3u);
}

TEST_F(BassMusicInterfaceTest, SecondLoadIntoAnIdKeepsTheFirstTrack)
{
    WriteFile(m_DataFolder / "music" / "voice.wav", MakeSteadyWav(22050, 11025));
    double const length = m_Player.Track(0).m_Stream->GetLengthSeconds();
    // The new file lasts 11025 / 22050 = 0.5 seconds. If the first song had the same length, the
    // check below could not tell which one the track holds.
    ASSERT_NE(length, 0.5);
    m_Player.PlayMusic(0, 0, false);
    // Loading into a used id reports success although nothing is replaced, and it does not
    // interrupt the playing track. To change the song, the id has to be unloaded first.
    ASSERT_TRUE(m_Player.LoadMusic(0, "music\\voice.wav"));
    EXPECT_DOUBLE_EQ(m_Player.Track(0).m_Stream->GetLengthSeconds(), length);
    EXPECT_EQ(m_Player.Activity(0), Activity::Playing);
    EXPECT_EQ(m_Player.TrackCount(), 1u);
}

TEST_F(BassMusicInterfaceTest, PauseAndResumeAll)
{
    ASSERT_TRUE(m_Player.LoadMusic(1, "music\\bonus.ogg"));
    ASSERT_TRUE(m_Player.LoadMusic(2, "music\\music1day.ogg"));
    m_Player.PlayMusic(0, 0, false);
    m_Player.PlayMusic(1, 0, false);
    m_Player.PauseAllMusic();
    EXPECT_EQ(m_Player.Activity(0), Activity::Paused);
    EXPECT_EQ(m_Player.Activity(1), Activity::Paused);
    // Pausing touches only playing tracks. Track 2 was never started, so it stays stopped and
    // ResumeAllMusic does not start it.
    EXPECT_EQ(m_Player.Activity(2), Activity::Stopped);
    EXPECT_FALSE(m_Player.IsPlaying(0));
    m_Player.ResumeAllMusic();
    EXPECT_TRUE(m_Player.IsPlaying(0));
    EXPECT_TRUE(m_Player.IsPlaying(1));
    EXPECT_FALSE(m_Player.IsPlaying(2));

    // Resuming one track also starts a stopped one.
    m_Player.ResumeMusic(2);
    EXPECT_TRUE(m_Player.IsPlaying(2));
    m_Player.StopAllMusic();
    EXPECT_FALSE(m_Player.IsPlaying(1));
    // Stopping also sets the song's volume to 0.
    EXPECT_EQ(m_Player.Volume(1), 0.0);
}

TEST_F(BassMusicInterfaceTest, UnloadedAndUnknownIdsDoNothing)
{
    m_Player.PlayMusic(0, 0, false);
    m_Player.UnloadMusic(0);
    EXPECT_EQ(m_Player.TrackCount(), 0u);
    // Id 0 was loaded and then unloaded, id 9 never existed; both must be ignored by every call
    // below without creating a track.
    for (int id : { 0, 9 }) {
        m_Player.PlayMusic(id, 0, false);
        m_Player.FadeIn(id, -1, 0.1, false);
        m_Player.FadeOut(id, true, 0.1);
        m_Player.SetSongVolume(id, 0.5);
        m_Player.SetSongMaxVolume(id, 0.5);
        m_Player.SetFadeSpeed(id, 0.1);
        m_Player.SetMusicAmplify(id, 2.0);
        m_Player.PauseMusic(id);
        m_Player.ResumeMusic(id);
        m_Player.StopMusic(id);
        EXPECT_FALSE(m_Player.IsPlaying(id));
    }
    m_Player.Update();
    // An unloaded id can be loaded again.
    ASSERT_TRUE(m_Player.LoadMusic(0, "music\\mainmenu.ogg"));
    m_Player.UnloadAllMusic();
    EXPECT_EQ(m_Player.TrackCount(), 0u);
}

TEST_F(BassMusicInterfaceTest, TrackWithoutLoopStopsAtItsEnd)
{
    // 1100 samples at 22050 Hz are about 50 ms, short enough to wait for.
    WriteFile(m_DataFolder / "music" / "blip.wav", MakeSteadyWav(22050, 1100));
    ASSERT_TRUE(m_Player.LoadMusic(1, "music\\blip.wav"));
    m_Player.PlayMusic(1, 0, true);
    // The device plays in real time: a twentieth of a second.
    WaitUntil([&] { return !m_Player.IsPlaying(1); });
    EXPECT_EQ(m_Player.Activity(1), Activity::Stopped);
    // Played again after its end, it starts over.
    m_Player.FadeIn(1, -1, 0.1, true);
    EXPECT_TRUE(m_Player.IsPlaying(1));
}

TEST_F(BassMusicInterfaceTest, SetFadeSpeedIsTheStepItself)
{
    m_Player.SetSongVolume(0, 0.5);
    m_Player.SetFadeSpeed(0, -0.125);
    // The step is signed and added as it is: 0.5 - 0.125 = 0.375, then 0.25. The track was not
    // played, so updates move the volume of stopped tracks too.
    EXPECT_EQ(VolumesOverUpdates(0, 2), (std::vector<double>{ 0.375, 0.25 }));
    // Faded to 0 without the stop flag: the track stays where it was.
    m_Player.PlayMusic(0, 0, false);
    m_Player.SetSongVolume(0, 0.1);
    m_Player.SetFadeSpeed(0, -0.25);
    // 0.1 - 0.25 would be -0.15; the volume is held at 0.
    m_Player.Update();
    EXPECT_EQ(m_Player.Volume(0), 0.0);
    EXPECT_TRUE(m_Player.IsPlaying(0));
}

}

namespace {

TEST_F(BassMusicInterfaceTest, TellsItsTracksTheirCapsAndDecodedLengths)
{
    m_Player.SetSongMaxVolume(0, 0.4);
    EXPECT_EQ(m_Player.GetTrackCount(), 1);
    EXPECT_DOUBLE_EQ(m_Player.GetTrackVolumeCap(0), 0.4);
    // An unknown id answers with neutral values, a cap of 1.0 and a length of 0, instead of
    // failing.
    EXPECT_DOUBLE_EQ(m_Player.GetTrackVolumeCap(6), 1.0);
    EXPECT_NEAR(m_Player.GetTrackLengthSeconds(0), 4.0, 0.01);
    EXPECT_EQ(m_Player.GetTrackLengthSeconds(6), 0.0);
}

}
