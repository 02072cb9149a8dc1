// Once the crash handler has silenced the streams, the music is left out of
// every mix and the sounds go on. The flag holds for the rest of the process,
// so this program tests nothing else.
#include "platform/AudioBuffer.h"
#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"
#include "platform/AudioStreamSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<plat::AudioData const> Constant(int16_t value, int frames)
{
    auto data = std::make_shared<plat::AudioData>();
    data->m_Format = { 1, 44100, 16 };
    std::vector<int16_t> samples(static_cast<size_t>(frames), value);
    data->m_Bytes.resize(samples.size() * 2);
    std::memcpy(data->m_Bytes.data(), samples.data(), data->m_Bytes.size());
    return data;
}

}

TEST(StreamSilence, SilencedStreamsLeaveOnlyTheSoundsInTheMix)
{
    plat::AudioMixer mixer;
    auto music = plat::AudioStream::Create(mixer, std::make_unique<plat::AudioMemorySource>(Constant(1000, 8000)));
    auto sound = plat::AudioBuffer::Create(mixer, Constant(300, 8000));
    ASSERT_TRUE(music && sound);
    music->Play(true);
    sound->Play(true);
    std::vector<int16_t> out(16);
    mixer.Mix(out.data(), 8, 1.0);
    EXPECT_EQ(out[0], 1300);
    plat::SilenceStreams();
    mixer.Mix(out.data(), 8, 1.0);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[15], 300);
}
