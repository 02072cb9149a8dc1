// What mixing costs: 32 looping sound effects (each with its own volume and pan)
// and music streams decoded while they play, as CPU time per second of audio
// (the share of one core it takes), for our mixer and for SDL_mixer mixing the
// same sounds. Both run behind SDL's disk audio driver writing to /dev/null
// without pauses, so the audio thread mixes as fast as it can and the whole
// process's CPU time is what the mixing costs. The two mixers take turns, one
// second of audio each, every turn with a device of its own (an open device
// goes on writing silence, which would count against the other), and each
// pair gives a ratio. Their mixes are not compared: each mixer has its own
// volume law and resampler, so the samples differ by design.
//
// SDL_mixer plays one music stream only: with two, its second track is a looping
// sound decoded at load time, which is cheaper than a stream.
#include "bench/RatioReporter.h"

#include "platform/AudioBuffer.h"
#include "platform/AudioMixer.h"
#include "platform/AudioOggFile.h"
#include "platform/AudioStream.h"
#include "tests/engine/sound/MemoryAudioFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kEffectChannels = 32;
constexpr int kFramesPerSecond = 44100;
char const* const kEffects[] = { "sounds/button_click.ogg", "sounds/window_open.ogg", "sounds/window_close.ogg" };
char const* const kMusic[] = { "music/mainmenu.ogg", "music/bonus.ogg" };

std::string DataFile(char const* name)
{
    return (std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data" / name).string();
}

std::unique_ptr<plat::OggVorbisFile> OpenOgg(char const* name)
{
    std::ifstream file(DataFile(name), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return plat::OggVorbisFile::Open(std::make_unique<MemoryAudioFile>(std::move(bytes)));
}

// Volume (hundredths of a decibel) and pan of effect channel i, and the same as
// SDL_mixer's 0..128 volume and 0..255 channel levels.
int EffectVolume(int i)
{
    return -100 * (i % 8);
}
int EffectPan(int i)
{
    return (i % 5 - 2) * 2000;
}

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

void UseDiskDriver()
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
}

// Lets the audio thread mix one second of audio; the process's CPU time for it.
double MeasureSecondOfAudio(std::atomic<int64_t> const& framesMixed)
{
    int64_t const target = framesMixed.load() + kFramesPerSecond;
    double const start = ProcessSeconds();
    while (framesMixed.load() < target)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return ProcessSeconds() - start;
}

struct OurMix {
    plat::AudioMixer m_Mixer;
    std::atomic<int64_t> m_Frames{ 0 };
};

void FillOurs(void* user, Uint8* stream, int length)
{
    auto* mix = static_cast<OurMix*>(user);
    int const frames = length / 4;
    mix->m_Mixer.Mix(reinterpret_cast<int16_t*>(stream), frames, 1.0);
    mix->m_Frames += frames;
}

// Our mixer on one second of audio: its CPU time, or -1 when it cannot play.
double OursOneSecond(int streams)
{
    OurMix mix;
    std::vector<std::unique_ptr<plat::AudioBuffer>> sounds;
    for (char const* name : kEffects) {
        auto data = std::make_shared<plat::AudioData>();
        std::unique_ptr<plat::OggVorbisFile> ogg = OpenOgg(name);
        if (!ogg || !plat::DecodeWholeSource(*ogg, *data))
            return -1;
        sounds.push_back(plat::AudioBuffer::Create(mix.m_Mixer, data));
    }
    std::vector<std::unique_ptr<plat::AudioBuffer>> channels;
    for (int i = 0; i < kEffectChannels; ++i) {
        channels.push_back(sounds[i % 3]->Duplicate());
        channels.back()->SetVolume(EffectVolume(i));
        channels.back()->SetPan(EffectPan(i));
        channels.back()->Play(true);
    }
    std::vector<std::unique_ptr<plat::AudioStream>> music;
    for (int i = 0; i < streams; ++i) {
        music.push_back(plat::AudioStream::Create(mix.m_Mixer, OpenOgg(kMusic[i])));
        music.back()->SetLooping(true);
        music.back()->SetGain(0.7);
        music.back()->Play(true);
    }

    UseDiskDriver();
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioSpec wanted{};
    wanted.freq = kFramesPerSecond;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = FillOurs;
    wanted.userdata = &mix;
    SDL_AudioDeviceID const device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    SDL_PauseAudioDevice(device, 0);
    double cpu = MeasureSecondOfAudio(mix.m_Frames);
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return cpu;
}

std::atomic<int64_t> gSdlMixerFrames{ 0 };

void CountSdlMixerFrames(void*, Uint8*, int length)
{
    gSdlMixerFrames += length / 4;
}

// SDL_mixer on the same sounds: its CPU time for one second, or -1.
double SdlMixerOneSecond(int streams)
{
    UseDiskDriver();
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFramesPerSecond, AUDIO_S16LSB, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    Mix_AllocateChannels(kEffectChannels + 1);
    std::vector<Mix_Chunk*> sounds;
    for (char const* name : kEffects)
        sounds.push_back(Mix_LoadWAV(DataFile(name).c_str()));
    for (int i = 0; i < kEffectChannels; ++i) {
        Mix_PlayChannel(i, sounds[i % 3], -1);
        // Our volume in hundredths of a decibel as a linear 0..128, our pan as the
        // levels of the two sides.
        Mix_Volume(i, static_cast<int>(128 * std::pow(10.0, EffectVolume(i) / 2000.0)));
        int const pan = EffectPan(i);
        auto const level
            = [](int attenuation) { return static_cast<Uint8>(255 * std::pow(10.0, -attenuation / 2000.0)); };
        Mix_SetPanning(i, pan > 0 ? level(pan) : 255, pan < 0 ? level(-pan) : 255);
    }
    Mix_Music* music = Mix_LoadMUS(DataFile(kMusic[0]).c_str());
    Mix_Chunk* secondTrack = streams > 1 ? Mix_LoadWAV(DataFile(kMusic[1]).c_str()) : nullptr;
    if (music) {
        Mix_VolumeMusic(90);
        Mix_PlayMusic(music, -1);
    }
    if (secondTrack)
        Mix_PlayChannel(kEffectChannels, secondTrack, -1);
    Mix_SetPostMix(CountSdlMixerFrames, nullptr);

    double cpu = -1;
    if (music && sounds[0] != nullptr)
        cpu = MeasureSecondOfAudio(gSdlMixerFrames);

    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    for (Mix_Chunk* chunk : sounds)
        Mix_FreeChunk(chunk);
    Mix_FreeChunk(secondTrack);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return cpu;
}

void BM_Mixing(benchmark::State& state)
{
    int const streams = static_cast<int>(state.range(0));
    std::string const operation = "mix/32_effects_" + std::to_string(streams) + "_streams";
    Bench::Unchecked(operation, "sdl_mixer", "each mixer's own volume law and resampler");
    bool failed = false;
    auto side = [&](double (*oneSecond)(int)) {
        double cpu = oneSecond(streams);
        failed = failed || cpu < 0;
        return std::max(cpu, 0.0);
    };
    Bench::RunMeasuredPairs(
        state, operation, "sdl_mixer", [&] { return side(OursOneSecond); }, [&] { return side(SdlMixerOneSecond); },
        "ms_cpu/s", 1e3);
    if (failed)
        state.SkipWithError("a mixer cannot play the sounds");
}

}

BENCHMARK(BM_Mixing)->Arg(1)->Arg(2)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
