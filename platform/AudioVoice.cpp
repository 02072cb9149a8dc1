/*
 * Resamples one voice to the output rate and adds it, with its gains applied, to the mixer's
 * stereo accumulator. Mix sends a playing voice down the memory or the stream path, and both pass
 * runs of frames to MixRun, which moves the 32.32 position forward. Interpolation needs the frame
 * after the current one, so a run stops before its last frame. Memory voices bridge that edge with
 * a two-frame tail, streams by carrying a frame into the next block.
 */
#include "platform/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

    // A stream's block holds this many frames, its carried-over frame included.
    constexpr int64_t kBlockFrames = 2048;
    constexpr uint64_t kOneFrame = uint64_t(1) << 32;

    inline int32_t SampleValue(int16_t sample)
    {
        return sample;
    }

    inline int32_t SampleValue(uint8_t sample)
    {
        // 128 is the silent level: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        return (int32_t(sample) - 128) * 256;
    }

    // Mixes output frames from frames[0..last] while the play position lies before
    // frame last, so that every frame read and the one after it exist. Each output
    // frame interpolates linearly between two source frames. Returns the number of
    // output frames added.
    template <typename Sample, int Channels>
    int MixRun(Sample const* frames, int64_t last, uint64_t& position, uint64_t step, int32_t* out, int outFrames,
        int32_t gainLeft, int32_t gainRight)
    {
        uint64_t const limit = uint64_t(last) << 32;
        if (position >= limit)
            return 0;
        // Rounds up: with 1.5 frames left and a step of one, the outputs at 0 and 1 both fit, so
        // 2. The step must not be zero.
        uint64_t const available = (limit - position + step - 1) / step;
        int const count = static_cast<int>(std::min<uint64_t>(available, static_cast<uint64_t>(outFrames)));

        uint64_t pos = position;
        if (step == kOneFrame && (pos & 0xFFFFFFFFu) == 0) {
            // At the output rate and on a whole frame: every output frame is a source frame.
            Sample const* in = frames + (pos >> 32) * Channels;
            for (int i = 0; i < count; ++i, in += Channels) {
                int32_t const left = SampleValue(in[0]);
                int32_t const right = Channels == 2 ? SampleValue(in[1]) : left;
                // A gain of 65536 is the most this product bears: -32768 * 65536 is exactly the
                // lowest 32-bit value.
                out[2 * i] += (left * gainLeft) >> 16;
                out[2 * i + 1] += (right * gainRight) >> 16;
            }
            position = pos + uint64_t(count) * step;
            return count;
        }

        for (int i = 0; i < count; ++i) {
            Sample const* a = frames + (pos >> 32) * Channels;
            Sample const* b = a + Channels;
            // The top 15 bits of the fraction, so half a frame is 16384. The largest product
            // below, 65535 * 32767, just fits a signed 32-bit integer; a 16-bit fraction would
            // overflow it.
            int32_t const fraction = static_cast<int32_t>((pos >> 17) & 0x7FFF);
            int32_t const leftA = SampleValue(a[0]);
            int32_t const left = leftA + (((SampleValue(b[0]) - leftA) * fraction) >> 15);
            int32_t right = left;
            if (Channels == 2) {
                int32_t const rightA = SampleValue(a[1]);
                right = rightA + (((SampleValue(b[1]) - rightA) * fraction) >> 15);
            }
            out[2 * i] += (left * gainLeft) >> 16;
            out[2 * i + 1] += (right * gainRight) >> 16;
            pos += step;
        }
        position = pos;
        return count;
    }

    // Picks sample width and channel count once per run, outside the inner loop. For 16-bit
    // formats the bytes must be aligned for int16_t.
    int MixRunOfFormat(uint8_t const* bytes, AudioFormat const& format, int64_t last, uint64_t& position, uint64_t step,
        int32_t* out, int outFrames, int32_t gainLeft, int32_t gainRight)
    {
        if (format.m_BitsPerSample == 8) {
            if (format.m_Channels == 1)
                return MixRun<uint8_t, 1>(bytes, last, position, step, out, outFrames, gainLeft, gainRight);
            return MixRun<uint8_t, 2>(bytes, last, position, step, out, outFrames, gainLeft, gainRight);
        }
        int16_t const* samples = reinterpret_cast<int16_t const*>(bytes);
        if (format.m_Channels == 1)
            return MixRun<int16_t, 1>(samples, last, position, step, out, outFrames, gainLeft, gainRight);
        return MixRun<int16_t, 2>(samples, last, position, step, out, outFrames, gainLeft, gainRight);
    }

    int32_t ToFixedGain(double gain)
    {
        return static_cast<int32_t>(gain * 65536.0 + 0.5);
    }

    // -600 gives about 0.501; -10000 and below mean full silence, not 0.00001.
    double DecibelsToGain(int hundredths)
    {
        return hundredths <= -10000 ? 0.0 : std::pow(10.0, hundredths / 2000.0);
    }

}

// Mix reads just the two fixed-point factors, so a new volume, pan or gain is not heard until this
// runs. At full volume and gain, a pan of 600 keeps the right at 65536 and lowers the left to
// 32846.
void AudioVoice::UpdateGains()
{
    double const gain = DecibelsToGain(m_Volume) * std::clamp(m_Gain, 0.0, 1.0);
    // The pan lowers the opposite channel by its value in hundredths of a decibel.
    double const left = m_Pan > 0 ? gain * DecibelsToGain(-m_Pan) : gain;
    double const right = m_Pan < 0 ? gain * DecibelsToGain(m_Pan) : gain;
    m_GainLeft = ToFixedGain(left);
    m_GainRight = ToFixedGain(right);
}

void AudioVoice::Mix(int32_t* accumulator, int frames)
{
    if (m_State != State::Playing)
        return;
    if (m_Data)
        MixMemory(accumulator, frames);
    else if (m_Source)
        MixStream(accumulator, frames);
}

void AudioVoice::ResetBlock()
{
    m_BlockFrames = 0;
    m_Position = 0;
}

void AudioVoice::MixMemory(int32_t* accumulator, int frames)
{
    int64_t const count = m_Data->FrameCount();
    uint8_t const* bytes = m_Data->m_Bytes.data();
    int const blockAlign = m_Format.BlockAlign();
    // 22,050 Hz gives a step of half a frame, so each source frame spans two output frames.
    uint64_t const step = (uint64_t(m_Frequency) << 32) / kAudioOutputRate;

    int done = 0;
    while (done < frames) {
        int64_t const index = static_cast<int64_t>(m_Position >> 32);
        if (index + 1 < count) {
            done += MixRunOfFormat(bytes, m_Format, count - 1, m_Position, step, accumulator + 2 * done, frames - done,
                m_GainLeft, m_GainRight);
        } else if (index < count) {
            // The final frame leads to the first one when looping and is held otherwise.
            alignas(4) uint8_t tail[8];
            std::memcpy(tail, bytes + (count - 1) * blockAlign, blockAlign);
            std::memcpy(tail + blockAlign, bytes + (m_Looping ? 0 : count - 1) * blockAlign, blockAlign);
            // The tail counts from the last frame, so the position is shifted and shifted back: at
            // 99.25 of 100 frames, local is 0.25.
            uint64_t const base = uint64_t(count - 1) << 32;
            uint64_t local = m_Position - base;
            done += MixRunOfFormat(
                tail, m_Format, 1, local, step, accumulator + 2 * done, frames - done, m_GainLeft, m_GainRight);
            m_Position = local + base;
        } else if (m_Looping && count > 0) {
            // Keeps the overshoot so that the loop stays in time: 100.25 of 100 frames becomes
            // 0.25.
            m_Position -= uint64_t(count) << 32;
        } else {
            m_State = State::Stopped;
            m_Position = 0;
            return;
        }
    }
}

void AudioVoice::MixStream(int32_t* accumulator, int frames)
{
    uint64_t const step = (uint64_t(m_Format.m_SampleRate) << 32) / kAudioOutputRate;
    int done = 0;
    while (done < frames) {
        if (m_BlockFrames >= 2 && static_cast<int64_t>(m_Position >> 32) < m_BlockFrames - 1) {
            uint8_t const* block = reinterpret_cast<uint8_t const*>(m_Block.data());
            done += MixRunOfFormat(block, m_Format, m_BlockFrames - 1, m_Position, step, accumulator + 2 * done,
                frames - done, m_GainLeft, m_GainRight);
        } else if (!RefillBlock()) {
            m_State = State::Stopped;
            m_Ended = true;
            return;
        }
    }
}

bool AudioVoice::RefillBlock()
{
    int const channels = m_Format.m_Channels;
    int64_t kept = 0;
    if (m_BlockFrames > 0) {
        std::copy_n(m_Block.data() + (m_BlockFrames - 1) * channels, channels, m_Block.data());
        // The carried frame was number m_BlockFrames - 1 and is now 0, so 2047.3 in a full block
        // becomes 0.3. The position must have reached that frame already, or the subtraction would
        // wrap.
        m_Position -= uint64_t(m_BlockFrames - 1) << 32;
        kept = 1;
    }
    m_Block.resize(static_cast<size_t>(kBlockFrames * channels));

    int64_t got = 0;
    bool seekedWithoutData = false;
    while (kept + got < kBlockFrames) {
        // A source may give fewer frames than asked. Reading on until the block is full also puts
        // the loop start's frames right behind the last ones, without a break.
        int64_t const read = m_Source->Read(m_Block.data() + (kept + got) * channels, kBlockFrames - kept - got);
        if (read > 0) {
            got += read;
            seekedWithoutData = false;
            continue;
        }
        // At the end (or a decoding error) a looping stream goes back to its loop
        // start, unless that gave nothing either.
        if (read < 0 || !m_Looping || seekedWithoutData || !m_Source->Seek(m_LoopStart))
            break;
        // A loop start at the very end reads nothing again; this flag then ends the loop, which
        // would otherwise spin while the mixer's lock is held.
        seekedWithoutData = true;
    }
    m_BlockFrames = kept + got;
    // The carried frame alone does not count, so MixStream stops the voice. Frames that came
    // before a decoding error are still played.
    return got > 0;
}

}
