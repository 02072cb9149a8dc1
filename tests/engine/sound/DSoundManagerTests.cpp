/*
 * Checks how the sound manager gives out its 256 sound ids and 32 playing channels, and what it
 * does when either runs out. A test loads small WAV files into ids, asks for instances until the
 * manager returns null, and then frees channels by ending, stopping or releasing sounds. Two kinds
 * of time are involved: sounds on the device end in real time, while the platform clock is a fake
 * that stands still until a test moves it. A silent manager, which has no device, is covered too.
 */
#include "engine/sound/DSoundManager.h"

#include "SoundTestFiles.h"
#include "engine/sound/SoundInstance.h"
#include "platform/AudioBuffer.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Engine::Testing;

namespace {

using Engine::DSoundManager;
using Engine::SoundInstance;
using Engine::SoundOutput;

// A clock the test moves by hand.
class FakeClock : public plat::ClockSource {
public:
    int64_t NowNanoseconds() override { return m_Now; }
    // Sleeping moves the clock instead of blocking, so code that waits for a later time sees it at
    // once.
    void SleepNanoseconds(int64_t duration) override { m_Now += duration; }
    void AdvanceMilliseconds(int64_t milliseconds) { m_Now += milliseconds * 1000000; }

private:
    int64_t m_Now = 5000000000;
};

// Replaces the platform's clock source for the length of one test and puts the former one back
// afterwards.
class DSoundManagerTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        // One second of sound, and one of a twentieth of a second.
        WriteFile(m_DataFolder / "sounds" / "long.wav", MakeSteadyWav(22050, 22050));
        WriteFile(m_DataFolder / "sounds" / "short.wav", MakeSteadyWav(22050, 1100));
        // The platform is given a pointer to a member of this fixture, so it must not be used
        // after the fixture is gone. The previous source is kept for TearDown.
        m_PreviousClock = plat::SetClockSource(&m_Clock);
    }
    void TearDown() override
    {
        plat::SetClockSource(m_PreviousClock);
        SoundFolderTest::TearDown();
    }

    // Plays instances of the id until the manager refuses; how many it gave.
    static int PlayUntilRefused(DSoundManager& manager, unsigned int id, bool looping, bool autoRelease)
    {
        int count = 0;
        // This loop ends only by refusal. The callers pass looping as true, because a sound that
        // ended during the count could free its channel and spoil the number.
        while (SoundInstance* instance = manager.GetSoundInstance(id)) {
            instance->Play(looping, autoRelease);
            ++count;
        }
        return count;
    }

    FakeClock m_Clock;
    plat::ClockSource* m_PreviousClock = nullptr;
};

TEST_F(DSoundManagerTest, IdsAboveTheRangeGiveNothing)
{
    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.Initialized());
    ASSERT_TRUE(manager.LoadSound(3, "sounds\\long"));
    // 256 is the first id past the end. The cast of -1 below gives the largest unsigned value, so
    // the same upper bound also refuses negative ids.
    EXPECT_EQ(manager.GetSoundInstance(256), nullptr);
    EXPECT_EQ(manager.GetSoundInstance(static_cast<unsigned int>(-1)), nullptr);
    EXPECT_FALSE(manager.LoadSound(256, "sounds\\long"));
    EXPECT_FALSE(manager.SetBaseVolume(256, 0.5));
    EXPECT_FALSE(manager.SetBasePan(300, 100));
    // The base volume belongs to the id, so it can be set before a sound is loaded there.
    EXPECT_TRUE(manager.SetBaseVolume(255, 0.5));
    // An id that holds no sound has no instance either.
    EXPECT_EQ(manager.GetSoundInstance(4), nullptr);
    EXPECT_NE(manager.GetSoundInstance(3), nullptr);
}

TEST_F(DSoundManagerTest, ThirtyThirdSoundIsRefusedUntilOneHasFinished)
{
    DSoundManager manager(SoundOutput::Device);
    int const longId = manager.LoadSound("sounds\\long");
    int const shortId = manager.LoadSound("sounds\\short");
    ASSERT_GE(longId, 0);
    ASSERT_GE(shortId, 0);

    SoundInstance* shortSound = manager.GetSoundInstance(shortId);
    ASSERT_NE(shortSound, nullptr);
    EXPECT_TRUE(shortSound->Play(false, true));
    // The short sound holds one of the 32 channels, which leaves 31.
    EXPECT_EQ(PlayUntilRefused(manager, longId, true, true), 31);
    EXPECT_EQ(manager.GetSoundInstance(longId), nullptr);

    // The device plays in real time: the short sound ends after 50 ms.
    WaitUntil([&] { return !shortSound->IsPlaying(); });
    EXPECT_NE(manager.GetSoundInstance(longId), nullptr);
    // The instance just given was never played, yet it holds its channel, so the manager is full
    // again.
    EXPECT_EQ(manager.GetSoundInstance(longId), nullptr);
}

TEST_F(DSoundManagerTest, StopAllSoundsLetsTheSweepReclaimAutoReleaseChannels)
{
    DSoundManager manager(SoundOutput::Device);
    int const id = manager.LoadSound("sounds\\long");
    for (int i = 0; i < 16; ++i) {
        // Sixteen rounds of two sounds fill all 32 channels, half with auto-release and half
        // without.
        manager.GetSoundInstance(id)->Play(true, true);
        manager.GetSoundInstance(id)->Play(true, false);
    }
    EXPECT_EQ(manager.GetSoundInstance(id), nullptr);
    manager.StopAllSounds();
    // The fake clock does not move by itself, so the second that has to pass is added by hand.
    m_Clock.AdvanceMilliseconds(1001);
    // Only the 16 auto-release channels come back. The other 16 are stopped too, but stay with
    // their owner until Release is called.
    EXPECT_EQ(PlayUntilRefused(manager, id, true, false), 16);
}

TEST_F(DSoundManagerTest, ReleasedInstanceFreesItsChannel)
{
    DSoundManager manager(SoundOutput::Device);
    int const id = manager.LoadSound("sounds\\long");
    SoundInstance* first = manager.GetSoundInstance(id);
    first->Play(true, false);
    EXPECT_EQ(PlayUntilRefused(manager, id, true, false), 31);
    // Release both stops the looping sound and gives up its channel; no time has to pass. The
    // pointer must not be kept for further playing, as the channel can go to another sound.
    first->Release();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_NE(manager.GetSoundInstance(id), nullptr);
}

TEST_F(DSoundManagerTest, FileNamesFindTheirIds)
{
    DSoundManager manager(SoundOutput::Device);
    int const id = manager.LoadSound("sounds\\long");
    // Loading by name alone takes the highest free id first.
    EXPECT_EQ(id, 255);
    EXPECT_EQ(manager.LoadSound("sounds\\long"), id);
    EXPECT_EQ(manager.GetNumSounds(), 1);
    // Names are compared exactly.
    EXPECT_EQ(manager.LoadSound("SOUNDS\\long"), 254);
    // GetFreeSoundId searches from the other end and gives the lowest free id, so ids picked by
    // number and ids picked by name meet only when the table is nearly full.
    EXPECT_EQ(manager.GetFreeSoundId(), 0);
    // The empty name matches the first id without a name, and loads nothing.
    EXPECT_EQ(manager.LoadSound(""), 0);
    // Ids 255 and 254 now hold the same file. The file lookup ignored the case of the folder name,
    // while the comparison of names did not.
    EXPECT_EQ(manager.GetNumSounds(), 2);

    manager.ReleaseSound(254);
    EXPECT_EQ(manager.GetNumSounds(), 1);
    // Releasing a single sound also frees its name, so 254 is once more the highest free id.
    EXPECT_EQ(manager.LoadSound("sounds\\short"), 254);

    // Releasing every sound keeps the names: the old id comes back, empty.
    manager.ReleaseSounds();
    // The kept name matches, so the id is returned without loading the file again. An id of 0 or
    // more is therefore no proof that a sound is there.
    EXPECT_EQ(manager.LoadSound("sounds\\long"), id);
    EXPECT_EQ(manager.GetNumSounds(), 0);
    EXPECT_EQ(manager.GetSoundInstance(id), nullptr);
}

TEST_F(DSoundManagerTest, NoIdLeft)
{
    DSoundManager manager(SoundOutput::Device);
    for (unsigned int id = 0; id < DSoundManager::kMaxSounds; ++id)
        ASSERT_TRUE(manager.LoadSound(id, "sounds\\short"));
    EXPECT_EQ(manager.GetNumSounds(), 256);
    EXPECT_EQ(manager.GetFreeSoundId(), -1);
    // With every id taken, a new name gets -1, which callers must check before using the result as
    // an id.
    EXPECT_EQ(manager.LoadSound("sounds\\long"), -1);
}

TEST_F(DSoundManagerTest, AFailedLoadLeavesTheIdEmpty)
{
    // Ends one sample short of what its header says.
    Bytes truncated = MakeSteadyWav(22050, 100);
    truncated.pop_back();
    WriteFile(m_DataFolder / "sounds" / "truncated.wav", truncated);

    DSoundManager manager(SoundOutput::Device);
    ASSERT_TRUE(manager.LoadSound(7, "sounds\\long"));
    // The failed load also drops the long sound that id 7 held before, so the count below is 0 and
    // not 1.
    EXPECT_FALSE(manager.LoadSound(7, "sounds\\truncated"));
    EXPECT_FALSE(manager.LoadSound(8, "sounds\\missing"));
    EXPECT_EQ(manager.GetNumSounds(), 0);
    EXPECT_EQ(manager.GetSoundInstance(7), nullptr);
    // The id keeps the name it was asked to load.
    EXPECT_EQ(manager.LoadSound("sounds\\truncated"), 7);
}

TEST_F(DSoundManagerTest, NoFreeVoiceMeansTheSoundIsNotPlayed)
{
    DSoundManager manager(SoundOutput::Device);
    int const id = manager.LoadSound("sounds\\long");

    // Take every voice the mixer has left.
    std::shared_ptr<plat::AudioDevice> device = plat::AudioDevice::Acquire();
    auto sound = std::make_shared<plat::AudioData>();
    // The buffers are never played, so a sound of two bytes is enough: creating a buffer already
    // takes a voice.
    sound->m_Bytes.resize(2);
    std::vector<std::unique_ptr<plat::AudioBuffer>> taken;
    while (auto buffer = plat::AudioBuffer::Create(device->GetMixer(), sound))
        taken.push_back(std::move(buffer));

    // All the manager's channels are free here, but an instance also needs a voice of the shared
    // mixer.
    EXPECT_EQ(manager.GetSoundInstance(id), nullptr);
    // Destroying one buffer gives its voice back.
    taken.pop_back();
    SoundInstance* instance = manager.GetSoundInstance(id);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->Play(false, true));
}

TEST_F(DSoundManagerTest, SilentManagerTakesEveryCallAndPlaysNothing)
{
    DSoundManager manager(SoundOutput::Silent);
    EXPECT_FALSE(manager.Initialized());
    EXPECT_TRUE(manager.LoadSound(5, "sounds\\long"));
    // Without a device nothing is read, so even a missing file counts as loaded, while the number
    // of sounds stays 0.
    EXPECT_TRUE(manager.LoadSound(6, "sounds\\missing"));
    EXPECT_EQ(manager.GetNumSounds(), 0);
    // 100 is well above the 32 channels: a silent manager never refuses an instance, so its
    // callers need no special case.
    for (int i = 0; i < 100; ++i) {
        SoundInstance* instance = manager.GetSoundInstance(5);
        ASSERT_NE(instance, nullptr);
        instance->SetPan(-500);
        instance->SetVolume(0.5);
        instance->AdjustPitch(3);
        EXPECT_FALSE(instance->Play(false, true));
        EXPECT_FALSE(instance->IsPlaying());
        EXPECT_EQ(instance->GetVolume(), 0.5);
    }
    manager.SetVolume(0.3);
    manager.StopAllSounds();
    manager.SetCooperativeWindow(true);
    manager.ReleaseChannels();
}

TEST_F(DSoundManagerTest, MasterVolumeIsTheWholeOutputs)
{
    DSoundManager manager(SoundOutput::Device);
    manager.SetMasterVolume(0.25);
    EXPECT_EQ(manager.GetMasterVolume(), 0.25);
    manager.SetMasterVolume(7.0);
    // Values above 1 are held at 1.
    EXPECT_EQ(manager.GetMasterVolume(), 1.0);
}

}
