/*
 * Builds AU files in memory with MakeAu and passes them through ReadAuSound, checking the format
 * and bytes it produces or that it refuses the file. Accepted sounds come out either as 16-bit
 * little-endian samples, from mu-law, or as unsigned 8-bit ones.
 */
#include "engine/sound/AuReader.h"

#include "MemoryAudioFile.h"
#include "SoundTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A claimedSize of -1 writes the true sample size; other values let the header disagree with the
// data.
Bytes MakeAu(uint32_t encoding, uint32_t rate, uint32_t channels, Bytes const& samples, uint32_t offset = 24,
    int64_t claimedSize = -1)
{
    Bytes file;
    AppendTag(file, ".snd");
    AppendBigEndianU32(file, offset);
    AppendBigEndianU32(file, static_cast<uint32_t>(claimedSize >= 0 ? claimedSize : samples.size()));
    AppendBigEndianU32(file, encoding);
    AppendBigEndianU32(file, rate);
    AppendBigEndianU32(file, channels);
    // The six header fields take 24 bytes. A larger offset is padded with zeros, while a smaller
    // one keeps the header whole and so points into it.
    file.resize(std::max<uint32_t>(offset, 24), 0);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

bool Read(Bytes const& file, plat::AudioData& sound)
{
    MemoryAudioFile memory(file);
    return Engine::ReadAuSound(memory, sound);
}

TEST(AuReaderTest, MuLawExpansion)
{
    // Bytes 128 apart have opposite signs: 240 gives 120 and 112 gives -120.
    std::pair<int, int> const cases[] = { { 255, 0 }, { 240, 120 }, { 224, 368 }, { 176, 3840 }, { 160, 7808 },
        { 129, 30592 }, { 128, 1020 }, { 127, 0 }, { 112, -120 }, { 0, -1020 } };
    for (auto const& [byte, sample] : cases)
        EXPECT_EQ(Engine::ExpandMuLaw(static_cast<uint8_t>(byte)), sample) << "byte " << byte;
}

TEST(AuReaderTest, MuLawBecomesSixteenBits)
{
    plat::AudioData sound;
    ASSERT_TRUE(Read(MakeAu(1, 8000, 2, { 240, 112 }, 32), sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 2, 8000, 16 }));
    // 120 is stored as 78 00 and -120, or 0xFF88, as 88 FF.
    EXPECT_EQ(sound.m_Bytes, (Bytes{ 120, 0, 0x88, 0xFF }));
}

TEST(AuReaderTest, SignedEightBitsBecomeUnsigned)
{
    plat::AudioData sound;
    ASSERT_TRUE(Read(MakeAu(2, 11025, 1, { 0x00, 0x7F, 0x80, 0xFF }), sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 1, 11025, 8 }));
    // Each sample moves up by 0x80, wrapping at 256: 0xFF, which is -1, becomes 0x7F.
    EXPECT_EQ(sound.m_Bytes, (Bytes{ 0x80, 0xFF, 0x00, 0x7F }));
}

TEST(AuReaderTest, RefusesWhatItCannotPlayOrWhatIsNotThere)
{
    Bytes wrongMagic = MakeAu(1, 8000, 1, { 1 });
    wrongMagic[1] = 'S';
    Bytes const refused[] = {
        wrongMagic,
        MakeAu(3, 8000, 1, { 1, 2 }), // 16-bit linear: no such encoding here
        MakeAu(1, 8000, 3, { 1, 2, 3 }), // three channels
        MakeAu(1, 8000, 1, { 1, 2 }, 24, 3), // more data than the file holds
        MakeAu(1, 8000, 1, { 1 }, 24, 0xFFFFFFFF), // size "unknown"
        MakeAu(1, 8000, 1, { 1, 2 }, 16), // data inside the header
        Bytes{ '.', 's', 'n', 'd', 0, 0 },
    };
    for (Bytes const& file : refused) {
        plat::AudioData sound;
        EXPECT_FALSE(Read(file, sound));
        EXPECT_TRUE(sound.m_Bytes.empty());
    }
    // A data offset past the end of the file.
    Bytes offsetPastEnd = MakeAu(1, 8000, 1, {});
    // Byte 7 is the low byte of the big-endian offset, which goes from 24 to 200 in a file of 24
    // bytes.
    offsetPastEnd[7] = 200;
    plat::AudioData sound;
    EXPECT_FALSE(Read(offsetPastEnd, sound));
}

}
