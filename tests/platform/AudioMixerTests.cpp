/*
 * Plays small sounds built in memory through a local mixer and compares the 16-bit samples that
 * come out. Each sound becomes a buffer or a stream attached to the mixer, is started, and then
 * advances only by the frames that a call to Mix asks for, so no sound device or clock is
 * involved. Successive Mix calls continue where the last one ended, which makes their order and
 * frame counts part of each expectation. The output is interleaved stereo at 44100 frames a
 * second. Tests declare the mixer before what plays on it, so it is destroyed last.
 */
#include "platform/AudioBuffer.h"
#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using plat::AudioBuffer;
using plat::AudioData;
using plat::AudioMixer;
using plat::AudioStream;
using plat::SaturateMix;

// Copies the samples into the byte layout of a 16-bit sound. With two channels the samples are
// interleaved, left first, so four samples make two frames.
std::shared_ptr<AudioData const> Sound16(std::vector<int16_t> const& samples, int channels = 1, int rate = 44100)
{
    auto data = std::make_shared<AudioData>();
    data->m_Format = { channels, rate, 16 };
    data->m_Bytes.resize(samples.size() * 2);
    std::memcpy(data->m_Bytes.data(), samples.data(), data->m_Bytes.size());
    return data;
}

// The remainder keeps values within 16 bits. The ramps used here stay below 30000 (6000 frames in
// steps of 4 end at 23996), so they rise without a wrap.
std::vector<int16_t> Ramp(int frames, int step)
{
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>((i * step) % 30000);
    return samples;
}

// Output frames as (left, right) pairs.
std::vector<int16_t> MixFrames(AudioMixer& mixer, int frames, double masterGain = 1.0)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames, masterGain);
    return out;
}

// Volume and pan settings with the output expected on each side for a constant input of 16384.
struct GainCase {
    int m_Volume;
    int m_Pan;
    int m_Left;
    int m_Right;
};

// GoogleTest finds this by argument-dependent lookup to name a failing case, so it must stay in
// the namespace of GainCase.
void PrintTo(GainCase const& c, std::ostream* out)
{
    *out << "volume " << c.m_Volume << " pan " << c.m_Pan;
}

class BufferGainTest : public ::testing::TestWithParam<GainCase> { };

// Volume in hundredths of a decibel; the pan lowers the other side by its value.
TEST_P(BufferGainTest, VolumeAndPanScaleTheChannels)
{
    GainCase const& c = GetParam();
    AudioMixer mixer;
    auto buffer = AudioBuffer::Create(mixer, Sound16(std::vector<int16_t>(64, 16384)));
    ASSERT_TRUE(buffer);
    buffer->SetVolume(c.m_Volume);
    buffer->SetPan(c.m_Pan);
    buffer->Play(false);
    std::vector<int16_t> const out = MixFrames(mixer, 8);
    // One step of tolerance leaves the rounding of the gain open.
    EXPECT_NEAR(out[0], c.m_Left, 1);
    EXPECT_NEAR(out[1], c.m_Right, 1);
}

// The gain is 10^(value / 2000): -600 gives 0.501, and 16384 becomes 8211. A positive pan lowers
// the left side, so pan 2000 gives 1638 on the left and leaves 16384 on the right. Volume 0 is the
// loudest, hence 500 plays like 0.
INSTANTIATE_TEST_SUITE_P(Table, BufferGainTest,
    ::testing::Values(GainCase{ 0, 0, 16384, 16384 }, GainCase{ -600, 0, 8211, 8211 }, GainCase{ -2000, 0, 1638, 1638 },
        GainCase{ -10000, 0, 0, 0 }, GainCase{ 0, 2000, 1638, 16384 }, GainCase{ 0, -600, 16384, 8211 },
        GainCase{ 0, -10000, 16384, 0 }, GainCase{ 0, 10000, 0, 16384 },
        // Out of range: clamped.
        GainCase{ 500, 0, 16384, 16384 }, GainCase{ 0, 25000, 0, 16384 }, GainCase{ -20000, 0, 0, 0 }));

TEST(AudioMixerTest, HalfTheFrequencyInterpolatesBetweenFrames)
{
    AudioMixer mixer;
    // At 22050 each output frame moves half a source frame, so 500 is the midpoint of 0 and 1000.
    // Four source frames last eight output frames, and the last two of the ten mixed are silent.
    auto buffer = AudioBuffer::Create(mixer, Sound16({ 0, 1000, 2000, 3000 }, 1, 22050));
    ASSERT_TRUE(buffer);
    buffer->Play(false);
    std::vector<int16_t> const out = MixFrames(mixer, 10);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    // The last frame is held, then the buffer stops.
    EXPECT_EQ(left, (std::vector<int16_t>{ 0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0 }));
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(AudioMixerTest, FrequencyChangesHowLongASoundPlays)
{
    AudioMixer mixer;
    auto buffer = AudioBuffer::Create(mixer, Sound16(std::vector<int16_t>(1000, 8000), 1, 22050));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetFrequency(), 22050u);
    // At 44100 the 1000 frames last 1000 output frames. Had the setting been ignored they would
    // last 2000, and the buffer would still be playing after the 999 + 2 mixed below.
    buffer->SetFrequency(44100);
    buffer->Play(false);
    MixFrames(mixer, 999);
    EXPECT_TRUE(buffer->IsPlaying());
    MixFrames(mixer, 2);
    EXPECT_FALSE(buffer->IsPlaying());

    // Frequencies below 100 are raised to 100.
    buffer->SetFrequency(1);
    EXPECT_EQ(buffer->GetFrequency(), 100u);
}

TEST(AudioMixerTest, LoopingBufferGoesOnUntilStopped)
{
    AudioMixer mixer;
    auto buffer = AudioBuffer::Create(mixer, Sound16({ 100, 200, 300 }));
    ASSERT_TRUE(buffer);
    buffer->Play(true);
    std::vector<int16_t> const out = MixFrames(mixer, 7);
    // Index 12 is the left sample of output frame 6, and 6 % 3 = 0 brings the loop back to the
    // first sample.
    EXPECT_EQ(out[12], 100);
    EXPECT_TRUE(buffer->IsPlaying());
    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(MixFrames(mixer, 2)[0], 0);
}

TEST(AudioMixerTest, LayoutsOfEightBitsAndStereo)
{
    AudioMixer mixer;
    auto eightBit = std::make_shared<AudioData>();
    eightBit->m_Format = { 1, 44100, 8 };
    // Eight-bit samples are unsigned around 128: (192 - 128) * 256 = 16384, and 64 gives -16384.
    eightBit->m_Bytes = { 192, 192, 64, 64 };
    auto mono8 = AudioBuffer::Create(mixer, eightBit);
    auto stereo = AudioBuffer::Create(mixer, Sound16({ 1000, -2000, 1000, -2000 }, 2));
    ASSERT_TRUE(mono8 && stereo);
    mono8->Play(false);
    stereo->Play(false);
    std::vector<int16_t> const out = MixFrames(mixer, 3);
    EXPECT_EQ(out[0], 16384 + 1000);
    EXPECT_EQ(out[1], 16384 - 2000);
    EXPECT_EQ(out[2], 16384 + 1000);
    // The stereo sound has only two frames, so the third output frame carries the mono sound
    // alone.
    EXPECT_EQ(out[4], -16384);
}

TEST(AudioMixerTest, MixIsSaturatedAndScaledByTheMasterGain)
{
    AudioMixer mixer;
    auto loud = AudioBuffer::Create(mixer, Sound16(std::vector<int16_t>(16, 30000)));
    auto alsoLoud = loud->Duplicate();
    ASSERT_TRUE(alsoLoud);
    loud->Play(false);
    alsoLoud->Play(false);
    EXPECT_EQ(MixFrames(mixer, 1)[0], SaturateMix(60000));
    // The gain applies to the sum before it is saturated: 60000 * 0.25 = 15000. Saturating first
    // would leave less than 8192.
    EXPECT_EQ(MixFrames(mixer, 1, 0.25)[0], 15000);
    EXPECT_EQ(MixFrames(mixer, 1, 0.0)[0], 0);
}

TEST(AudioMixerTest, DuplicateSharesSamplesButPlaysOnItsOwn)
{
    AudioMixer mixer;
    auto original = AudioBuffer::Create(mixer, Sound16({ 10, 20, 30, 40 }));
    original->SetVolume(-600);
    original->SetFrequency(22050);
    auto copy = original->Duplicate();
    ASSERT_TRUE(copy);
    // Comparing addresses shows that both buffers refer to one data object, not to equal copies.
    EXPECT_EQ(&copy->GetData(), &original->GetData());
    EXPECT_EQ(copy->GetFrequency(), 22050u);
    copy->SetVolume(0);
    copy->SetFrequency(44100);
    // The position is in bytes: 4 bytes of 16-bit mono is frame 2, whose sample is 30.
    copy->SetCurrentPosition(4);
    copy->Play(false);
    EXPECT_FALSE(original->IsPlaying());
    std::vector<int16_t> const out = MixFrames(mixer, 2);
    EXPECT_EQ(out[0], 30);
    EXPECT_EQ(out[2], 40);
}

TEST(AudioMixerTest, NoBufferOnceEveryVoiceIsTaken)
{
    AudioMixer mixer;
    auto const sound = Sound16({ 1, 2 });
    std::vector<std::unique_ptr<AudioBuffer>> buffers;
    // A buffer takes its voice when it is created, even if it never plays, and gives it back when
    // destroyed. Create and Duplicate return null while none is free.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        buffers.push_back(AudioBuffer::Create(mixer, sound));
        ASSERT_TRUE(buffers.back());
    }
    EXPECT_FALSE(AudioBuffer::Create(mixer, sound));
    EXPECT_FALSE(buffers.front()->Duplicate());
    buffers.pop_back();
    EXPECT_TRUE(buffers.front()->Duplicate());
}

TEST(AudioMixerTest, UnplayableLayoutsAreRefused)
{
    AudioMixer mixer;
    for (plat::AudioFormat const format : { plat::AudioFormat{ 3, 44100, 16 }, plat::AudioFormat{ 1, 44100, 24 },
             plat::AudioFormat{ 1, 50, 16 }, plat::AudioFormat{ 0, 44100, 16 } }) {
        auto data = std::make_shared<AudioData>();
        data->m_Format = format;
        // Twelve bytes hold whole frames in each layout that has a frame size (6, 3 or 2 bytes),
        // so a leftover partial frame can't be the reason for the refusal.
        data->m_Bytes.resize(12);
        EXPECT_FALSE(AudioBuffer::Create(mixer, data));
    }
}

// The stream takes over the source, and the source keeps a share of the data, so callers may pass
// a temporary sound.
std::unique_ptr<AudioStream> MemoryStream(AudioMixer& mixer, std::shared_ptr<AudioData const> data)
{
    return AudioStream::Create(mixer, std::make_unique<plat::AudioMemorySource>(std::move(data)));
}

std::vector<int16_t> LeftChannel(std::vector<int16_t> const& frames)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < frames.size(); i += 2)
        left.push_back(frames[i]);
    return left;
}

TEST(AudioStreamTest, PlaysItsSourceAcrossDecodedBlocks)
{
    AudioMixer mixer;
    std::vector<int16_t> const samples = Ramp(5000, 3);
    auto stream = MemoryStream(mixer, Sound16(samples));
    ASSERT_TRUE(stream);
    stream->Play(true);
    // Every frame but the final one plays.
    std::vector<int16_t> const left = LeftChannel(MixFrames(mixer, 4999));
    EXPECT_TRUE(std::equal(left.begin(), left.end(), samples.begin()));
    EXPECT_EQ(stream->GetActivity(), AudioStream::Activity::Playing);
    // The stream counts as playing after 4999 of 5000 frames and stops when one more is asked for.
    MixFrames(mixer, 1);
    EXPECT_EQ(stream->GetActivity(), AudioStream::Activity::Stopped);
}

TEST(AudioStreamTest, ResamplesSmoothlyAcrossDecodedBlocks)
{
    AudioMixer mixer;
    // Steps of 4 at half the output rate must come out as steps of 2. A frame dropped or repeated
    // between blocks would break that. The 11000 output frames use about 5500 of the 6000 source
    // frames, so the end isn't reached.
    auto stream = MemoryStream(mixer, Sound16(Ramp(6000, 4), 1, 22050));
    stream->Play(true);
    std::vector<int16_t> const left = LeftChannel(MixFrames(mixer, 11000));
    for (size_t i = 1; i < left.size(); ++i)
        ASSERT_EQ(left[i] - left[i - 1], 2) << "at " << i;
}

TEST(AudioStreamTest, LoopsBackToItsLoopStart)
{
    AudioMixer mixer;
    auto stream = MemoryStream(mixer, Sound16({ 1, 2, 3, 4, 5 }));
    stream->SetLooping(true);
    // The loop start counts frames: 2 is the sample 3. The first pass still begins at frame 0, and
    // later passes run 3, 4, 5.
    stream->SetLoopStart(2);
    stream->Play(true);
    std::vector<int16_t> const left = LeftChannel(MixFrames(mixer, 10));
    EXPECT_EQ(left, (std::vector<int16_t>{ 1, 2, 3, 4, 5, 3, 4, 5, 3, 4 }));
}

TEST(AudioStreamTest, StopKeepsThePositionAndRestartGoesBack)
{
    AudioMixer mixer;
    auto stream = MemoryStream(mixer, Sound16(Ramp(100, 1)));
    stream->Play(true);
    MixFrames(mixer, 10);
    stream->Stop();
    EXPECT_EQ(stream->GetActivity(), AudioStream::Activity::Stopped);
    // Mixing while stopped gives silence and doesn't move the position: ten frames were played, so
    // Play(false) resumes at sample 10. Play(true) rewinds instead.
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0);
    stream->Play(false);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 10);
    stream->Pause();
    EXPECT_EQ(stream->GetActivity(), AudioStream::Activity::Paused);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0);
    stream->Play(false);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 11);
    stream->Play(true);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0);
    // Byte 40 of 16-bit mono frames is frame 20.
    EXPECT_TRUE(stream->SetPosition(40));
    EXPECT_EQ(MixFrames(mixer, 1)[0], 20);
}

TEST(AudioStreamTest, PlayAfterTheEndStartsOver)
{
    AudioMixer mixer;
    auto stream = MemoryStream(mixer, Sound16({ 7, 8, 9 }));
    stream->Play(true);
    MixFrames(mixer, 5);
    ASSERT_EQ(stream->GetActivity(), AudioStream::Activity::Stopped);
    // Pausing a stream that has ended must not turn it into a paused one. Play(false) then starts
    // from the first sample, as there is nothing left to resume.
    stream->Pause();
    EXPECT_EQ(stream->GetActivity(), AudioStream::Activity::Stopped);
    stream->Play(false);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 7);
}

TEST(AudioStreamTest, GainAndLength)
{
    AudioMixer mixer;
    // 44100 samples in two channels are 22050 frames, which last one second at 22050.
    auto stream = MemoryStream(mixer, Sound16(std::vector<int16_t>(44100, 20000), 2, 22050));
    EXPECT_DOUBLE_EQ(stream->GetLengthSeconds(), 1.0);
    stream->SetGain(0.5);
    stream->Play(true);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 10000);
    // Gains above one are clamped to one.
    stream->SetGain(3.0);
    EXPECT_EQ(stream->GetGain(), 1.0);
}

}
