/*
 * Decodes a short sound from the game's data with the Ogg reader and checks its format, length and
 * loudness, then feeds it input that must be refused.
 */
#include "engine/sound/OggReader.h"

#include "MemoryAudioFile.h"
#include "SoundTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Engine::Testing;

namespace {

TEST(OggReaderTest, DecodesTheWholeSound)
{
    Bytes const file = ReadFileBytes(GameDataFolder() / "sounds" / "button_click.ogg");
    ASSERT_FALSE(file.empty());
    plat::AudioData sound;
    ASSERT_TRUE(Engine::ReadOggSound(std::make_unique<MemoryAudioFile>(file), sound));
    EXPECT_EQ(sound.m_Format, (plat::AudioFormat{ 1, 44100, 16 }));
    // 0.05 seconds.
    EXPECT_EQ(sound.FrameCount(), 2205);
    int peak = 0;
    for (int64_t i = 0; i < sound.FrameCount(); ++i) {
        int16_t sample = 0;
        // The samples are held as raw bytes, so each is copied out instead of being read through a
        // cast pointer. The offset 2 * i holds because the sound is 16-bit mono.
        std::memcpy(&sample, sound.m_Bytes.data() + 2 * i, 2);
        peak = std::max(peak, std::abs(int(sample)));
    }
    // A decoder that gave silence of the right length would pass the checks above, but not this
    // one.
    EXPECT_GT(peak, 10000);
}

TEST(OggReaderTest, RefusesWhatIsNoOggVorbis)
{
    Bytes const wav = MakeSteadyWav(44100, 100);
    Bytes damaged = ReadFileBytes(GameDataFolder() / "sounds" / "button_click.ogg");
    // Past the first page the header packets are overwritten.
    std::fill(damaged.begin() + 60, damaged.end(), 0x5A);
    for (Bytes const& file : { wav, damaged, Bytes{} }) {
        plat::AudioData sound;
        EXPECT_FALSE(Engine::ReadOggSound(std::make_unique<MemoryAudioFile>(file), sound));
        // A failed read must leave no half-decoded sound behind.
        EXPECT_TRUE(sound.m_Bytes.empty());
    }
    plat::AudioData sound;
    // A null file is refused as well.
    EXPECT_FALSE(Engine::ReadOggSound(nullptr, sound));
}

}
