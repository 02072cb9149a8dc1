// Several effects at once sum past full scale: the mix bends toward it and is
// never cut flat there.
#include "platform/AudioBuffer.h"
#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace plat;

namespace {

TEST(SaturateMixTest, QuietSumsPassLoudOnesBendBelowFullScale)
{
    struct Case {
        int64_t m_Sum;
        int m_Low, m_High;
    };
    Case const cases[] = {
        { 0, 0, 0 },
        { 16384, 16384, 16384 },
        { 24576, 24576, 24576 },
        { -24576, -24576, -24576 },
        // Just past the knee the slope is still one.
        { 24676, 24675, 24676 },
        { 30000, 29200, 29400 },
        // Twice full scale, and far past it: close to full scale, not at it.
        { 65534, 32700, 32766 },
        { 1 << 24, 32700, 32766 },
        { -65534, -32766, -32700 },
    };
    for (Case const& c : cases) {
        int const shown = SaturateMix(c.m_Sum);
        EXPECT_GE(shown, c.m_Low) << c.m_Sum;
        EXPECT_LE(shown, c.m_High) << c.m_Sum;
    }
    // Monotonic and odd over the whole range a loud mix reaches.
    int previous = SaturateMix(-200000);
    for (int64_t sum = -200000; sum <= 200000; sum += 37) {
        int const shown = SaturateMix(sum);
        ASSERT_GE(shown, previous) << sum;
        ASSERT_EQ(shown, -SaturateMix(-sum)) << sum;
        previous = shown;
    }
}

TEST(SaturateMixTest, EightLoudEffectsAtOnceNeverReachFullScale)
{
    // A second of eight sines near full scale, of different pitches, all
    // playing together.
    AudioMixer mixer;
    std::vector<std::shared_ptr<AudioBuffer>> effects;
    for (int effect = 0; effect < 8; ++effect) {
        auto data = std::make_shared<AudioData>();
        data->m_Format = { 1, 44100, 16 };
        std::vector<int16_t> samples(44100);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(30000 * std::sin(i * (0.01 + 0.013 * effect)));
        data->m_Bytes.resize(samples.size() * 2);
        std::memcpy(data->m_Bytes.data(), samples.data(), data->m_Bytes.size());
        effects.push_back(AudioBuffer::Create(mixer, data));
        effects.back()->Play(false);
    }
    std::vector<int16_t> out(44100 * 2);
    mixer.Mix(out.data(), 44100, 1.0);
    int atFullScale = 0;
    int loud = 0;
    for (int16_t sample : out) {
        atFullScale += sample >= 32767 || sample <= -32767;
        loud += sample > 30000 || sample < -30000;
    }
    EXPECT_EQ(atFullScale, 0);
    // The sum did go far past full scale.
    EXPECT_GT(loud, 1000);
}

}
