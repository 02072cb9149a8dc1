/*
 * Builds a whole WAV file in memory and hands it to the platform layer in one write. Both public
 * writers share one routine: given a source path, it also stores that path, the source's file time
 * and a key byte, and scrambles the samples. ReadWavHeader and ReadWavSound in WavReader.cpp take
 * the same layout apart, so a change to the chunks here needs a matching change there.
 */
#include "engine/sound/SoundCache.h"

#include "engine/support/PathHelpers.h"
#include "platform/AudioCacheFile.h"

#include <vector>

namespace Engine {

namespace {

    // The key that scrambles the samples of the cache files this program writes.
    constexpr uint8_t kScrambleKey = 0x6B;

    // Collects little-endian chunks in one growing byte vector. Chunks may nest, but an inner one
    // must be ended before the one around it, since EndChunk measures up to the current end of the
    // vector.
    class ChunkWriter {
    public:
        void Tag(char const* tag) { m_Bytes.insert(m_Bytes.end(), tag, tag + 4); }
        void U16(uint32_t value)
        {
            m_Bytes.push_back(static_cast<uint8_t>(value));
            m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
        }
        void U32(uint32_t value)
        {
            U16(value & 0xFFFF);
            U16(value >> 16);
        }
        void Bytes(void const* bytes, size_t size)
        {
            auto const* first = static_cast<uint8_t const*>(bytes);
            m_Bytes.insert(m_Bytes.end(), first, first + size);
        }
        // Starts a chunk; EndChunk fills in its size and adds the pad byte after an odd size.
        size_t BeginChunk(char const* tag)
        {
            Tag(tag);
            U32(0);
            // The offset just past the size field; EndChunk finds the field 4 bytes before it.
            return m_Bytes.size();
        }
        void EndChunk(size_t start)
        {
            // The size is taken before the pad byte goes in: a 1-byte chunk records 1 but occupies
            // 2 bytes.
            PatchU32(start - 4, static_cast<uint32_t>(m_Bytes.size() - start));
            if ((m_Bytes.size() - start) & 1)
                m_Bytes.push_back(0);
        }
        void PatchU32(size_t at, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                m_Bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        std::vector<uint8_t>& Data() { return m_Bytes; }

    private:
        std::vector<uint8_t> m_Bytes;
    };

    bool WriteWav(std::string const& path, plat::AudioData const& sound, std::string const* sourcePath)
    {
        plat::AudioFormat const& format = sound.m_Format;
        ChunkWriter out;
        size_t const riff = out.BeginChunk("RIFF");
        out.Tag("WAVE");

        size_t const fmt = out.BeginChunk("fmt ");
        // Format tag 1 is PCM, the one value ReadFormatChunk accepts.
        out.U16(1);
        out.U16(static_cast<uint32_t>(format.m_Channels));
        out.U32(static_cast<uint32_t>(format.m_SampleRate));
        out.U32(static_cast<uint32_t>(format.BlockAlign() * format.m_SampleRate));
        out.U16(static_cast<uint32_t>(format.BlockAlign()));
        out.U16(static_cast<uint32_t>(format.m_BitsPerSample));
        out.EndChunk(fmt);

        // XOR with 0 changes nothing, so a plain WAV file can go through the same loop below.
        uint8_t key = 0;
        if (sourcePath) {
            uint64_t fileTime = 0;
            // The result is not tested: without a plain source file the time is 0, and the
            // reader's lookup gives 0 again while there is still no such file, so the cache counts
            // as fresh.
            GetTheFileTime(*sourcePath, fileTime);
            size_t const dep = out.BeginChunk("dep ");
            out.U16(static_cast<uint32_t>(sourcePath->size()));
            out.Bytes(sourcePath->data(), sourcePath->size());
            out.U32(static_cast<uint32_t>(fileTime));
            out.U32(static_cast<uint32_t>(fileTime >> 32));
            out.EndChunk(dep);

            key = kScrambleKey;
            // Has to come before the data chunk, because ReadWavHeader stops looking once it
            // reaches the samples.
            size_t const scramble = out.BeginChunk("xor ");
            out.Bytes(&key, 1);
            out.EndChunk(scramble);
        }

        size_t const data = out.BeginChunk("data");
        size_t const samplesAt = out.Data().size();
        out.Bytes(sound.m_Bytes.data(), sound.m_Bytes.size());
        for (size_t i = samplesAt; i < out.Data().size(); ++i)
            out.Data()[i] ^= key;
        out.EndChunk(data);
        // Closed last so that its size covers everything after the size field. A plain file with
        // 100 sample bytes gets 4 + 24 + 108 = 136.
        out.EndChunk(riff);

        return plat::WriteSoundCacheFile(path, out.Data().data(), out.Data().size());
    }

    bool IsRelativeName(std::string const& name)
    {
        // The length test comes first, so both characters exist when they are read.
        return name.size() > 2 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
    }

}

std::string GetSoundCachePath(std::string const& fileName)
{
    std::string const folder = GetAppDataFolder();
    if (folder.empty() || !IsRelativeName(fileName))
        return std::string();
    // The folder is joined without a separator, so it must already end in one.
    return folder + "cached\\" + fileName + ".wav";
}

bool GetTheFileTime(std::string const& path, uint64_t& fileTime)
{
    return plat::GetSourceFileTime(path, fileTime);
}

bool WriteSoundCacheFile(std::string const& cachePath, plat::AudioData const& sound, std::string const& sourcePath)
{
    return WriteWav(cachePath, sound, &sourcePath);
}

bool WritePlainWavFile(std::string const& path, plat::AudioData const& sound)
{
    return WriteWav(path, sound, nullptr);
}

}
