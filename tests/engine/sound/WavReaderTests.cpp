/*
 * Builds WAV files in memory from chunks and runs them through Engine::ReadWavSound, then checks
 * the format and sample bytes it hands back. Accepted files have a test each, while the refused
 * ones sit in a table that drives a single parameterized test. Most refused files are one step
 * away from a readable one, so each row points at one check in the reader.
 */
#include "engine/sound/WavReader.h"

#include "MemoryAudioFile.h"
#include "SoundTestFiles.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

bool Read(Bytes const& file, plat::AudioData& sound)
{
    MemoryAudioFile memory(file);
    return Engine::ReadWavSound(memory, sound);
}

// Lays out the name's length in 16 bits, the name without a terminator, then the time as two
// 32-bit halves, low half first. For "sounds\\gone.ogg" that is 2 + 15 + 8 = 25 bytes, an odd
// size, so MakeRiffWave pads it.
Chunk DependencyChunk(std::string const& name, uint64_t fileTime)
{
    Bytes bytes;
    AppendU16(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    AppendU32(bytes, static_cast<uint32_t>(fileTime));
    AppendU32(bytes, static_cast<uint32_t>(fileTime >> 32));
    return { "dep ", bytes };
}

TEST(WavReaderTest, ReadsTheLayoutAndTheSamples)
{
    plat::AudioData sound;
    // Samples are stored low byte first: -2 is 0xFFFE and comes out as FE FF.
    ASSERT_TRUE(Read(MakeRiffWave({ FormatChunk(1, 2, 11025, 16), Samples16({ 1, -2, 3, -4 }) }), sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 2, 11025, 16 }));
    EXPECT_EQ(sound.m_Bytes, (Bytes{ 1, 0, 0xFE, 0xFF, 3, 0, 0xFC, 0xFF }));
}

TEST(WavReaderTest, AFormatAfterTheSamplesIsNotSeen)
{
    plat::AudioData sound;
    // The samples come first, so the sound keeps the layout used without a format chunk, one
    // channel of 16 bits at 22050 Hz.
    ASSERT_TRUE(Read(MakeRiffWave({ Samples16({ 5, 6 }), FormatChunk(1, 2, 44100, 8) }), sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 1, 22050, 16 }));
}

TEST(WavReaderTest, PadByteAfterAnOddChunkIsSkipped)
{
    plat::AudioData sound;
    // Three bytes are followed by a pad byte that the chunk's size leaves out. A reader that moved
    // on by three would take the pad for the first letter of the next id.
    Chunk const odd{ "LIST", Bytes{ 'a', 'b', 'c' } };
    ASSERT_TRUE(Read(MakeRiffWave({ odd, FormatChunk(1, 1, 8000, 8), { "data", Bytes{ 0x80, 0x90, 0xA0 } } }), sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 1, 8000, 8 }));
    EXPECT_EQ(sound.m_Bytes, (Bytes{ 0x80, 0x90, 0xA0 }));
}

TEST(WavReaderTest, ScrambledSamplesAreRestored)
{
    plat::AudioData sound;
    Bytes samples{ 1 ^ 0x55, 0 ^ 0x55, 2 ^ 0x55, 0 ^ 0x55 };
    ASSERT_TRUE(
        Read(MakeRiffWave({ FormatChunk(1, 1, 44100, 16), { "xor ", Bytes{ 0x55 } }, { "data", samples } }), sound));
    EXPECT_EQ(sound.m_Bytes, (Bytes{ 1, 0, 2, 0 }));
}

struct RefusedCase {
    char const* m_What;
    Bytes m_File;
};

// googletest finds this overload through the type's namespace and prints the case's name instead
// of its raw bytes.
void PrintTo(RefusedCase const& c, std::ostream* out)
{
    *out << c.m_What;
}

class RefusedWavTest : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedWavTest, LeavesTheSoundAlone)
{
    plat::AudioData sound;
    // The marker byte shows that a refusal leaves the caller's old samples in place.
    sound.m_Bytes = { 42 };
    EXPECT_FALSE(Read(GetParam().m_File, sound));
    EXPECT_EQ(sound.m_Bytes, Bytes{ 42 });
}

Bytes Replace(Bytes file, size_t at, char const* tag)
{
    std::copy(tag, tag + 4, file.begin() + static_cast<long>(at));
    return file;
}

// The sizes inside the headers stay as they were, so they now claim more than the file holds. The
// cut must not exceed the file's size, since the subtraction is unsigned.
Bytes Truncated(Bytes file, size_t cut)
{
    file.resize(file.size() - cut);
    return file;
}

Bytes const kGood = MakeRiffWave({ FormatChunk(1, 1, 22050, 16), Samples16({ 1, 2, 3, 4 }) });

// Cutting 20 bytes from the 36-byte file without samples leaves 16: the 12-byte RIFF header and
// the id "fmt " with no size after it.
INSTANTIATE_TEST_SUITE_P(Table, RefusedWavTest,
    ::testing::Values(RefusedCase{ "no RIFF", Replace(kGood, 0, "RIFX") },
        RefusedCase{ "no WAVE", Replace(kGood, 8, "AVI ") },
        RefusedCase{ "float samples", MakeRiffWave({ FormatChunk(3, 1, 22050, 32), Samples16({ 1, 2 }) }) },
        RefusedCase{ "three channels", MakeRiffWave({ FormatChunk(1, 3, 22050, 16), Samples16({ 1, 2, 3 }) }) },
        RefusedCase{ "24 bits", MakeRiffWave({ FormatChunk(1, 1, 22050, 24), Samples16({ 1, 2, 3 }) }) },
        RefusedCase{ "no data chunk", MakeRiffWave({ FormatChunk(1, 1, 22050, 16) }) },
        RefusedCase{ "data longer than the file", Truncated(kGood, 2) },
        RefusedCase{ "data size beyond 2 GB",
            MakeRiffWave({ FormatChunk(1, 1, 22050, 16), { "data", Bytes{ 1, 2 }, 0xFFFFFFF0 } }) },
        RefusedCase{ "header cut short", Bytes{ 'R', 'I', 'F', 'F', 4, 0, 0, 0 } },
        RefusedCase{ "chunk header cut short", Truncated(MakeRiffWave({ FormatChunk(1, 1, 22050, 16) }), 20) },
        RefusedCase{ "source of a cache file gone",
            MakeRiffWave({ FormatChunk(1, 1, 22050, 16), DependencyChunk("sounds\\gone.ogg", 130000000000000000),
                Samples16({ 1 }) }) }));

TEST(WavReaderTest, CacheFileOfASourceOnlyInTheArchiveStaysValid)
{
    // No plain file has the name: its time reads as 0, which is what was stored.
    plat::AudioData sound;
    EXPECT_TRUE(
        Read(MakeRiffWave({ FormatChunk(1, 1, 22050, 16), DependencyChunk("sounds\\packed.ogg", 0), Samples16({ 1 }) }),
            sound));
}

}
