// A machine without a sound card: the game goes on silent and says so in one
// line, without the sound library's own reports of every step that failed.
#include "platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace plat;

namespace {

TEST(AudioDeviceTest, WithoutADeviceOneLineSaysThatSoundIsOffAndWhy)
{
    // ALSA is the driver that reports loudest when there is no card.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    std::shared_ptr<AudioDevice> device = AudioDevice::Acquire();
    bool open = device->IsOpen();
    device.reset();
    // A second user tries again and says nothing more.
    device = AudioDevice::Acquire();
    device.reset();
    std::string said = testing::internal::GetCapturedStderr();
    if (open)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(said.rfind("Sound is off: no audio ", 0), 0u) << said;
    EXPECT_NE(said.find('('), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

}
