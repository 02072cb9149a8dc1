#include "platform/AudioDevice.h"

#include "platform/DebugOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace plat {

namespace {

    std::atomic<double> gMasterGain{ 1.0 };

    std::mutex gDeviceLock;
    std::weak_ptr<AudioDevice> gDevice;

    void FillAudio(void* mixer, Uint8* stream, int length)
    {
        int const frames = length / static_cast<int>(kAudioOutputChannels * sizeof(int16_t));
        static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), frames, gMasterGain.load());
    }

}

std::shared_ptr<AudioDevice> AudioDevice::Acquire()
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    std::shared_ptr<AudioDevice> device = gDevice.lock();
    if (!device) {
        device.reset(new AudioDevice);
        gDevice = device;
    }
    return device;
}

AudioDevice::AudioDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        OutputDebugString((std::string("No sound: ") + SDL_GetError() + "\n").c_str());
        return;
    }
    m_SubsystemStarted = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kAudioOutputRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = kAudioOutputChannels;
    wanted.samples = 1024;
    wanted.callback = FillAudio;
    wanted.userdata = &m_Mixer;
    SDL_AudioSpec obtained{};
    // SDL converts when the hardware wants another layout, so the mixer always
    // sees the one it writes.
    m_DeviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_DeviceId == 0) {
        OutputDebugString((std::string("No sound device: ") + SDL_GetError() + "\n").c_str());
        return;
    }
    SDL_PauseAudioDevice(m_DeviceId, 0);
}

AudioDevice::~AudioDevice()
{
    if (m_DeviceId != 0)
        SDL_CloseAudioDevice(m_DeviceId);
    if (m_SubsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SetAudioMasterGain(double gain)
{
    gMasterGain.store(std::clamp(gain, 0.0, 1.0));
}

double GetAudioMasterGain()
{
    return gMasterGain.load();
}

}
