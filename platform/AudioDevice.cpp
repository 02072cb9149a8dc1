#include "platform/AudioDevice.h"

#include "platform/DebugOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace plat {

namespace {

    std::atomic<double> gMasterGain{ 1.0 };

    std::mutex gDeviceLock;
    std::weak_ptr<AudioDevice> gDevice;

    // ALSA's library writes every step of a failed open to standard error
    // (a dozen lines for a machine without a sound card) through a handler
    // that can be replaced. SDL loads the library itself when it tries ALSA;
    // the same library is loaded here, if it is installed, and told to keep
    // quiet: why there is no sound is said once, in the line below.
    using AlsaErrorHandler
        = void (*)(char const* file, int line, char const* function, int error, char const* format, ...);

    void QuietAlsaError(char const*, int, char const*, int, char const*, ...)
    {
    }

    void QuietAlsa()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return;
            using SetHandler = int (*)(AlsaErrorHandler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
                set(QuietAlsaError);
            // The library stays loaded: SDL's own load finds it with the handler set.
        });
    }

    // One line for the process: the game goes on silent, and says why.
    void ReportNoSound(std::string const& reason)
    {
        static std::atomic<bool> reported{ false };
        if (!reported.exchange(true))
            OutputDebugString(("Sound is off: " + reason + "\n").c_str());
    }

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
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoSound(std::string("no audio driver could start (") + SDL_GetError() + ")");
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
        ReportNoSound(std::string("no audio device could be opened (") + SDL_GetError() + ")");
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
