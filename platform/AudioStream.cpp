/*
 * Controls one mixer voice that is fed by a decoder the stream owns. Create reserves the voice and
 * gives it a plain pointer to the source; from then on the audio thread reads that source while it
 * mixes. The controls therefore change the voice and seek the source under the mixer's lock, and
 * the destructor gives the voice back before the source goes.
 */
#include "platform/AudioStream.h"

#include "platform/AudioMixer.h"

#include <algorithm>

namespace plat {

std::unique_ptr<AudioStream> AudioStream::Create(AudioMixer& mixer, std::unique_ptr<AudioStreamSource> source)
{
    if (!source)
        return nullptr;
    AudioFormat const format = source->GetFormat();
    if (!format.IsPlayable() || format.m_BitsPerSample != 16)
        return nullptr;
    // The voice starts out stopped, so the mixer does not touch the source before Play.
    int const voice = mixer.AllocateVoice(nullptr, source.get(), format);
    if (voice < 0)
        return nullptr;
    return std::unique_ptr<AudioStream>(new AudioStream(mixer, std::move(source), voice));
}

AudioStream::AudioStream(AudioMixer& mixer, std::unique_ptr<AudioStreamSource> source, int voice)
    : m_Mixer(mixer)
    , m_Source(std::move(source))
    , m_Voice(voice)
{
}

AudioStream::~AudioStream()
{
    // Must come before m_Source is destroyed: once the voice is free, the audio thread no longer
    // holds a pointer to the decoder.
    m_Mixer.FreeVoice(m_Voice);
}

void AudioStream::Play(bool restart)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    // A stream that ran out has its decoder at the end, so playing on from there would give
    // nothing.
    if (restart || voice.m_Ended)
        MoveTo(0);
    voice.m_State = AudioVoice::State::Playing;
}

void AudioStream::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    // Position and decoded block stay, so Play(false) goes on from the same frame.
    m_Mixer.m_Voices[m_Voice].m_State = AudioVoice::State::Stopped;
}

void AudioStream::Pause()
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    if (voice.m_State == AudioVoice::State::Playing)
        voice.m_State = AudioVoice::State::Paused;
}

AudioStream::Activity AudioStream::GetActivity() const
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    switch (m_Mixer.m_Voices[m_Voice].m_State) {
    case AudioVoice::State::Playing: return Activity::Playing;
    case AudioVoice::State::Paused: return Activity::Paused;
    case AudioVoice::State::Stopped: break;
    }
    return Activity::Stopped;
}

void AudioStream::SetLooping(bool looping)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    m_Mixer.m_Voices[m_Voice].m_Looping = looping;
}

void AudioStream::SetLoopStart(int64_t frame)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    // A loop start equal to the length is allowed; it yields no frames, and RefillBlock then ends
    // the stream.
    m_Mixer.m_Voices[m_Voice].m_LoopStart = std::clamp<int64_t>(frame, 0, m_Source->GetLengthFrames());
}

bool AudioStream::SetPosition(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    uint64_t const frame = bytes / static_cast<uint64_t>(m_Mixer.m_Voices[m_Voice].m_Format.BlockAlign());
    // In 16-bit stereo, byte 10 lies in frame 2. The bound is applied while still unsigned, so a
    // huge offset cannot turn negative in the cast.
    return MoveTo(static_cast<int64_t>(std::min<uint64_t>(frame, static_cast<uint64_t>(m_Source->GetLengthFrames()))));
}

bool AudioStream::MoveTo(int64_t frame)
{
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    // The decoder runs ahead of what is heard, so the block's old frames must go too. They are
    // gone even when the seek fails.
    voice.ResetBlock();
    voice.m_Ended = false;
    return m_Source->Seek(frame);
}

void AudioStream::SetGain(double gain)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    voice.m_Gain = std::clamp(gain, 0.0, 1.0);
    voice.UpdateGains();
}

double AudioStream::GetGain() const
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    return m_Mixer.m_Voices[m_Voice].m_Gain;
}

double AudioStream::GetLengthSeconds() const
{
    // Takes no lock, as format and length do not change. Create accepts rates from 100 up, so the
    // divisor is not zero.
    return static_cast<double>(m_Source->GetLengthFrames()) / m_Source->GetFormat().m_SampleRate;
}

}
