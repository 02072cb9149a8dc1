// Plays the game's own data through the real sound device with SDL's disk
// driver, which writes the mix (16-bit stereo at 44,100 Hz) to a file, and
// measures what was written.
#include "engine/sound/BassMusicInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/SoundInstance.h"

#include "SoundTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <regex>
#include <thread>

using namespace Engine::Testing;

namespace {

namespace fs = std::filesystem;

class AudioCaptureTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        m_Capture = m_Root / "mix.raw";
        // Before the device opens: these win over the test runner's dummy driver.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_Capture.c_str(), 1);
        WorkIn(GameDataFolder());
    }

    // The captured left and right samples, once the device has closed.
    std::vector<int16_t> CapturedSamples() const
    {
        Bytes const bytes = ReadFileBytes(m_Capture);
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    static double Rms(std::vector<int16_t> const& samples, size_t first, size_t count)
    {
        double sum = 0.0;
        for (size_t i = first; i < first + count && i < samples.size(); ++i)
            sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / count);
    }

    fs::path m_Capture;
};

// The path the resource manifest gives a sound identifier.
std::string ManifestSoundPath(std::string const& id)
{
    Bytes const manifest = ReadFileBytes(GameDataFolder() / "properties" / "resources.xml");
    std::string const text(manifest.begin(), manifest.end());
    std::smatch match;
    std::regex const entry("<Sound id=\"" + id + "\" path=\"([^\"]+)\"");
    return std::regex_search(text, match, entry) ? match[1].str() : std::string();
}

TEST_F(AudioCaptureTest, ButtonClickIsHeard)
{
    std::string const path = ManifestSoundPath("SOUND_BUTTON_CLICK");
    ASSERT_FALSE(path.empty());
    {
        Engine::DSoundManager manager(Engine::SoundOutput::Device);
        ASSERT_TRUE(manager.Initialized());
        int const id = manager.LoadSound(path);
        ASSERT_GE(id, 0);
        Engine::SoundInstance* click = manager.GetSoundInstance(static_cast<unsigned int>(id));
        ASSERT_NE(click, nullptr);
        ASSERT_TRUE(click->Play(false, true));
        WaitUntil([&] { return !click->IsPlaying(); });
        EXPECT_FALSE(click->IsPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::vector<int16_t> const samples = CapturedSamples();
    ASSERT_GT(samples.size(), 2205u * 2);
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_GT(peak, 8000);
    EXPECT_GT(Rms(samples, 0, samples.size()), 50.0);
}

TEST_F(AudioCaptureTest, MusicFadeInGrowsLouder)
{
    {
        Engine::BassMusicInterface music;
        ASSERT_TRUE(music.LoadMusic(0, "music\\mainmenu.ogg"));
        // From silence to full volume in a second, an update every 10 ms.
        music.FadeIn(0, 0, 0.01, false);
        for (int update = 0; update < 150; ++update) {
            music.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<int16_t> const samples = CapturedSamples();
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0)
        ++first;
    // A fifth of a second, in samples of both channels.
    size_t const window = 44100 / 5 * 2;
    ASSERT_GT(samples.size(), first + 7 * window);
    double const start = Rms(samples, first, window);
    double const end = Rms(samples, first + 6 * window, window);
    EXPECT_GT(end, 2000.0);
    EXPECT_LT(start, 0.5 * end);
}

}
